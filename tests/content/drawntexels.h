#pragma once
// Where a recorded draw puts the pixels of the demo's built pictures on the virtual screen.
#include "content/inks.h"
#include "Engine/spritevertex.h"
#include "Strevan/Resources/itexture.h"
#include "support/contentlistings.h"
#include "support/drawnpictures.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

constexpr int drawnScreenWidth = 1280, drawnScreenHeight = 768;

// The media file the content lists for a picture resource, in the group when one is
// given (several groups list a picture under one name); "" when it lists none.
inline std::string MediaFileOf(const std::string& name, const std::string& group = "")
{
    for (const ContentListing& listing : ContentListings())
        if (listing.name == name && (group.empty() || listing.group == group))
            return listing.file;
    return "";
}

// The built picture a draw shows, of the group when one is given; none for a draw without
// a texture. A picture the media cannot read, or the content does not list, has no pixels.
inline const ReferencePicture* DrawnPictureOf(const RecordingShaderManager::Draw& draw, const std::string& group = "")
{
    static std::map<std::pair<std::string, std::string>, const ReferencePicture*> pictures;
    const char* name = draw.texture ? draw.texture->GetName() : nullptr;
    if (!name)
        return nullptr;
    const std::pair<std::string, std::string> key{group, name};
    auto found = pictures.find(key);
    if (found == pictures.end())
        found = pictures.emplace(key, &MediaPicture(MediaFileOf(name, group))).first;
    return found->second;
}

// A screen pixel a drawn quad covers: the quad's vertex alpha there, and the texel of its
// picture (RGBA) that it shows, none for a quad without a picture; and the colour of the
// quad's first corner (ARGB).
struct DrawnTexel {
    int x, y;
    double alpha;
    const std::uint8_t* texel;
    std::uint32_t colour;
};

// A box of screen pixels; right and bottom past its last.
struct PixelBox {
    int left, top, right, bottom;
};

// Follows every pixel of a quad's box.
struct WholeBox {
    PixelBox operator()(const PixelBox& box) const { return box; }
};

// Calls visit with every pixel of the virtual screen whose centre a quad of the draw
// covers (its corners taken through the draw's view and projection), the draw showing
// that picture (none: no texels), within the part of the quad's box of pixels that narrow
// keeps (all of it unless told). A quad is a parallelogram spanned by its first corner and
// the two corners nearest it; its texture coordinates and alphas run straight across it.
template <typename Visit, typename Narrow = WholeBox>
void ForEachDrawnTexel(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw,
                       const ReferencePicture* picture, Visit visit, Narrow narrow = {})
{
    if (picture && picture->rgba.empty()) {
        ADD_FAILURE() << "no built picture for \"" << draw.texture->GetName() << "\"";
        return;
    }
    for (std::int32_t first = 0; first + 4 <= draw.primitiveCount + 2; first += 4) {
        std::array<SpriteVertex, 4> v;
        bool onTheScreen = true; // no corner at or behind the eye
        for (std::int32_t i = 0; i < 4; ++i) {
            v[i] = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + first + i);
            const Vector2 onScreen = ProjectedPoint(draw, v[i], drawnScreenWidth, drawnScreenHeight);
            v[i].x = onScreen.x;
            v[i].y = onScreen.y;
            onTheScreen = onTheScreen && std::isfinite(onScreen.x) && std::isfinite(onScreen.y);
        }
        if (!onTheScreen)
            continue;
        std::array<int, 3> others{1, 2, 3};
        const auto distance = [&v](int i) { return std::hypot(v[i].x - v[0].x, v[i].y - v[0].y); };
        std::sort(others.begin(), others.end(), [&](int a, int b) { return distance(a) < distance(b); });
        const SpriteVertex &a = v[others[0]], &b = v[others[1]];
        const double ax = a.x - v[0].x, ay = a.y - v[0].y, bx = b.x - v[0].x, by = b.y - v[0].y;
        const double det = ax * by - ay * bx;
        if (std::abs(det) < 1e-6)
            continue;
        const auto alphaOf = [](const SpriteVertex& c) { return (c.colour >> 24) / 255.0; };
        float left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
        for (const SpriteVertex& c : v) {
            left = std::min(left, c.x), right = std::max(right, c.x);
            top = std::min(top, c.y), bottom = std::max(bottom, c.y);
        }
        const auto within = [](float at, int size) { return static_cast<int>(std::clamp(at, 0.0f, float(size))); };
        const int firstRow = within(std::floor(top), drawnScreenHeight);
        const int lastRow = within(std::ceil(bottom), drawnScreenHeight);
        const int firstColumn = within(std::floor(left), drawnScreenWidth);
        const int lastColumn = within(std::ceil(right), drawnScreenWidth);
        if (lastRow <= firstRow || lastColumn <= firstColumn)
            continue;
        const PixelBox kept = narrow(PixelBox{firstColumn, firstRow, lastColumn, lastRow});
        if (kept.right <= kept.left || kept.bottom <= kept.top)
            continue;
        // A quad that stands upright, as most do, has each pixel's place along its sides
        // worked out once per column and row.
        const bool aAcross = ay == 0 && bx == 0, aDown = ax == 0 && by == 0;
        std::vector<double> across, down;
        if (aAcross || aDown) {
            for (int x = kept.left; x < kept.right; ++x)
                across.push_back((x + 0.5 - v[0].x) / (aAcross ? ax : bx));
            for (int y = kept.top; y < kept.bottom; ++y)
                down.push_back((y + 0.5 - v[0].y) / (aAcross ? by : ay));
        }
        for (int y = kept.top; y < kept.bottom; ++y)
            for (int x = kept.left; x < kept.right; ++x) {
                double s, t;
                if (aAcross || aDown) {
                    const double h = across[static_cast<std::size_t>(x - kept.left)];
                    const double d = down[static_cast<std::size_t>(y - kept.top)];
                    s = aAcross ? h : d;
                    t = aAcross ? d : h;
                } else { // any other quad: at each pixel
                    const double px = x + 0.5 - v[0].x, py = y + 0.5 - v[0].y;
                    s = (px * by - py * bx) / det;
                    t = (ax * py - ay * px) / det;
                }
                if (s < 0 || s >= 1 || t < 0 || t >= 1)
                    continue;
                const double alpha = alphaOf(v[0]) + s * (alphaOf(a) - alphaOf(v[0])) + t * (alphaOf(b) - alphaOf(v[0]));
                const std::uint8_t* texel = nullptr;
                if (picture) {
                    const double u = v[0].u + s * (a.u - v[0].u) + t * (b.u - v[0].u);
                    const double w = v[0].v + s * (a.v - v[0].v) + t * (b.v - v[0].v);
                    const int tx = std::clamp(static_cast<int>(u * picture->width), 0, picture->width - 1);
                    const int ty = std::clamp(static_cast<int>(w * picture->height), 0, picture->height - 1);
                    texel = &picture->rgba[static_cast<std::size_t>((ty * picture->width + tx) * 4)];
                }
                visit(DrawnTexel{x, y, alpha, texel, v[0].colour});
            }
    }
}

// The same over the built picture the draw's name lists.
template <typename Visit, typename Narrow = WholeBox>
void ForEachDrawnTexel(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw, Visit visit,
                       Narrow narrow = {})
{
    ForEachDrawnTexel(shader, draw, DrawnPictureOf(draw), visit, narrow);
}

// Screen pixels found where they do not belong, and the box round them.
struct Strays {
    int pixels = 0;
    int left = drawnScreenWidth, top = drawnScreenHeight, right = 0, bottom = 0;

    void Take(int x, int y)
    {
        ++pixels;
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
};

inline std::ostream& operator<<(std::ostream& out, const Strays& strays)
{
    return out << strays.pixels << " pixels within (" << strays.left << "," << strays.top << ")-(" << strays.right
               << "," << strays.bottom << ")";
}
