#pragma once
// The pictures a frame's draws show, each known by its texture's name (a test picture's
// texture takes its picture's name): the order they were drawn in, and where their quads
// lie and how opaque they are.
#include "Engine/spritevertex.h"
#include "Strevan/Common/vector.h"
#include "support/recordingshadermanager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Draws = std::vector<RecordingShaderManager::Draw>;

// One row of a draw-order table: how to reach the stage and the pictures it draws, in order.
struct DrawOrderCase {
    const char* what;
    std::function<void()> reach;
    std::vector<std::string> order;
};

// The picture the draw shows; "" when it has none or an unnamed one.
inline std::string PictureOf(const RecordingShaderManager::Draw& draw)
{
    const char* name = draw.texture ? draw.texture->GetName() : nullptr;
    return name ? name : "";
}

// The pictures among those wanted (of every draw when none are given) in the order drawn,
// a run of draws of one picture named once.
inline std::vector<std::string> DrawnPictures(const Draws& draws, const std::vector<std::string>& wanted = {})
{
    std::vector<std::string> order;
    for (const RecordingShaderManager::Draw& draw : draws) {
        const std::string name = PictureOf(draw);
        const bool kept = wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
        if (kept && (order.empty() || order.back() != name))
            order.push_back(name);
    }
    return order;
}

// The pictures among those wanted in the order of their first draws.
inline std::vector<std::string> FirstDrawnPictures(const Draws& draws, const std::vector<std::string>& wanted)
{
    std::vector<std::string> firsts;
    for (const std::string& name : DrawnPictures(draws, wanted))
        if (std::find(firsts.begin(), firsts.end(), name) == firsts.end())
            firsts.push_back(name);
    return firsts;
}

// Where a vertex of the draw lands on a screen of that size, through the draw's view
// (transform 0) and projection (transform 1).
inline Vector2 ProjectedPoint(const RecordingShaderManager::Draw& draw, const SpriteVertex& v, float width, float height)
{
    const Matrix4& a = draw.view;
    const float x = v.x * a.m11 + v.y * a.m21 + v.z * a.m31 + a.m41;
    const float y = v.x * a.m12 + v.y * a.m22 + v.z * a.m32 + a.m42;
    const float z = v.x * a.m13 + v.y * a.m23 + v.z * a.m33 + a.m43;
    const Matrix4& p = draw.projection;
    const float cx = x * p.m11 + y * p.m21 + z * p.m31 + p.m41;
    const float cy = x * p.m12 + y * p.m22 + z * p.m32 + p.m42;
    const float w = x * p.m14 + y * p.m24 + z * p.m34 + p.m44;
    return {(cx / w + 1) / 2 * width, (1 - cy / w) / 2 * height};
}

// The box round a drawn quad's corners, on the screen or in its texture.
struct QuadBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;

    void Take(float x, float y)
    {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

// A drawn quad: the index of its draw among the draws, its middle, the boxes round its
// corners on the screen and in its texture (0 to 1), and the alphas of its corners, in
// vertex order.
struct DrawnQuad {
    std::size_t draw = 0;
    float x = 0, y = 0;
    QuadBox screen, texture;
    float alphas[4] = {};

    float Brightest() const { return *std::max_element(alphas, alphas + 4); }
    float Mean() const { return (alphas[0] + alphas[1] + alphas[2] + alphas[3]) / 4; }
};

// The quads of the picture's draws, in the order drawn.
inline std::vector<DrawnQuad> DrawnQuads(const RecordingShaderManager& shader, const Draws& draws,
                                         const std::string& picture)
{
    std::vector<DrawnQuad> quads;
    for (std::size_t d = 0; d < draws.size(); ++d) {
        const RecordingShaderManager::Draw& draw = draws[d];
        if (PictureOf(draw) != picture)
            continue;
        for (std::int32_t first = 0; first + 4 <= draw.primitiveCount + 2; first += 4) {
            DrawnQuad quad;
            quad.draw = d;
            for (std::int32_t i = 0; i < 4; ++i) {
                const SpriteVertex v = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + first + i);
                quad.x += v.x / 4;
                quad.y += v.y / 4;
                quad.screen.Take(v.x, v.y);
                quad.texture.Take(v.u, v.v);
                quad.alphas[i] = static_cast<float>(v.colour >> 24) / 255;
            }
            quads.push_back(quad);
        }
    }
    return quads;
}

// The most opaque corner of the picture's quads; 0 when it was not drawn.
inline float BrightestAlpha(const RecordingShaderManager& shader, const Draws& draws, const std::string& picture)
{
    float brightest = 0;
    for (const DrawnQuad& quad : DrawnQuads(shader, draws, picture))
        brightest = std::max(brightest, quad.Brightest());
    return brightest;
}

// The alpha of the first corner of the picture's first quad; 0 when it was not drawn.
inline float FirstAlpha(const RecordingShaderManager& shader, const Draws& draws, const std::string& picture)
{
    const std::vector<DrawnQuad> quads = DrawnQuads(shader, draws, picture);
    return quads.empty() ? 0 : quads.front().alphas[0];
}
