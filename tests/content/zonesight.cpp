#include "content/zonesight.h"

#include "support/drawnpictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

namespace {

// A channel this far from another's makes a colour a player tells apart.
constexpr int apart = 24;
// A texel the draw shows at least this opaque is a part of its picture's thing.
constexpr double solidTexel = 0.5;

// A zone's own pictures show a thing when they change at least this share of the zone (of
// the pictures' solid pixels, for a zone that is their mask) from the place drawn without
// them: a thing a tenth of its zone is still one a player aims at, a zone on bare ground
// changes nothing.
constexpr double shownShare = 0.1;
// And at least this share of what they show lies in the zone, or of the zone on them (a
// part of a larger thing), so that a click on the thing is a click in the zone, not beside it.
constexpr double insideShare = 0.5;

// Something drawn above the own pictures hides a pixel of them when it keeps less than this
// share of the difference they make there, and less than a difference a player tells apart:
// a cover does; light added over them, a wash that dims the whole place (the dark foyer
// keeps a third) or a haze over a thing that stands out well keeps more.
constexpr double keptShare = 0.25;
// A zone is covered when everything drawn above its own pictures, summed, hides more than
// this share of what they show: a leaf, a flake or a beating wing passing over hides less.
constexpr double coveredShare = 0.15;

// A thing painted into the backdrop is seen against the ground this far round the zone, or,
// where the thing is larger than its zone (a doorway round a way), this far,
constexpr int ringWidth = 12;
constexpr int wideRingWidth = 48;
// whose every channel keeps near its middle value (its median) by its middle deviation;
// a pixel stands out from it when a channel lies further than this many deviations (about
// two of a normal spread, which shading and texture keep within) and apart from it,
constexpr double groundSpread = 3;
// or when its colour, give or take a step of this many levels a channel, covers less than
// this share of the ground: a thing stands out so where the ground is of two colours (a
// shelf's frame and its back) whose middle lies between them;
constexpr int colourStep = 16;
constexpr double groundShare = 0.2;
// and it shows a thing when this share of the zone stands out, as for a picture of its own.
constexpr double paintedShare = shownShare;

int ChannelValue(std::uint32_t colour, int channel) { return static_cast<int>(colour >> (16 - 8 * channel) & 0xFF); }

int ChannelGap(std::uint32_t a, std::uint32_t b)
{
    int gap = 0;
    for (int c = 0; c < 3; ++c)
        gap = std::max(gap, std::abs(ChannelValue(a, c) - ChannelValue(b, c)));
    return gap;
}

// The value at the middle of a histogram of channel values.
int MiddleOf(const std::array<int, 256>& counts, std::size_t total)
{
    std::size_t seen = 0;
    for (int value = 0; value < 256; ++value)
        if ((seen += static_cast<std::size_t>(counts[static_cast<std::size_t>(value)])) * 2 >= total)
            return value;
    return 255;
}

// The colours round a zone: each channel's middle and spread, and how much of them lies
// near each colour, counted in steps of colourStep levels a channel.
class Ground {
public:
    static constexpr int steps = 256 / colourStep;

    explicit Ground(const std::vector<std::uint32_t>& round)
    {
        std::vector<int> counts(steps * steps * steps, 0);
        std::array<std::array<int, 256>, 3> values{};
        for (const std::uint32_t colour : round) {
            ++counts[StepOf(colour)];
            for (std::size_t c = 0; c < 3; ++c)
                ++values[c][static_cast<std::size_t>(ChannelValue(colour, static_cast<int>(c)))];
        }
        for (std::size_t c = 0; c < 3; ++c) {
            middle[c] = MiddleOf(values[c], round.size());
            std::array<int, 256> deviations{};
            for (int value = 0; value < 256; ++value)
                deviations[static_cast<std::size_t>(std::abs(value - middle[c]))] += values[c][static_cast<std::size_t>(value)];
            reach[c] = std::max<double>(apart, groundSpread * MiddleOf(deviations, round.size()));
        }
        near.assign(counts.size(), 0);
        for (int r = 0; r < steps; ++r)
            for (int g = 0; g < steps; ++g)
                for (int b = 0; b < steps; ++b)
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dg = -1; dg <= 1; ++dg)
                            for (int db = -1; db <= 1; ++db)
                                if (InRange(r + dr) && InRange(g + dg) && InRange(b + db))
                                    near[Index(r, g, b)] += counts[Index(r + dr, g + dg, b + db)];
        enough = groundShare * static_cast<double>(round.size());
    }

    // The ground's middle colour.
    std::uint32_t Colour() const
    {
        return static_cast<std::uint32_t>(middle[0] << 16 | middle[1] << 8 | middle[2]);
    }

    bool StandsOut(std::uint32_t pixel) const
    {
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(ChannelValue(pixel, static_cast<int>(c)) - middle[c]) > reach[c])
                return true;
        return near[StepOf(pixel)] < enough;
    }

private:
    static bool InRange(int step) { return step >= 0 && step < steps; }
    static std::size_t Index(int r, int g, int b) { return static_cast<std::size_t>((r * steps + g) * steps + b); }
    static std::size_t StepOf(std::uint32_t pixel)
    {
        return Index(ChannelValue(pixel, 0) / colourStep, ChannelValue(pixel, 1) / colourStep, ChannelValue(pixel, 2) / colourStep);
    }

    std::array<int, 3> middle{};
    std::array<double, 3> reach{};
    std::vector<int> near;
    double enough = 0;
};

bool Inside(const PixelBox& box, int x, int y) { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; }

Ground GroundRound(const ComposedScreen& screen, const PixelBox& zone, int width)
{
    std::vector<std::uint32_t> round;
    const PixelBox ring = Overlap(Grown(zone, width), screen.Area());
    for (int y = ring.top; y < ring.bottom; ++y)
        for (int x = ring.left; x < ring.right; ++x)
            if (!Inside(zone, x, y))
                round.push_back(screen.ColourAt(x, y));
    return Ground(round);
}

// How much of the own draws' solid texels lie in the zone, of all of them.
std::pair<int, int> SolidTexelsIn(const RecordingShaderManager& shader, const std::string& group,
                                  const PixelBox& zone, const std::vector<std::size_t>& own)
{
    int inside = 0, all = 0;
    for (const std::size_t d : own) {
        const RecordingShaderManager::Draw& draw = shader.draws[d];
        ForEachDrawnTexel(shader, draw, DrawnPictureInGroup(draw, group), [&](const DrawnTexel& texel) {
            if (texel.alpha * (texel.texel ? texel.texel[3] / 255.0 : 1) < solidTexel)
                return;
            ++all;
            inside += Inside(zone, texel.x, texel.y) ? 1 : 0;
        });
    }
    return {inside, all};
}

std::string Described(const PixelBox& box)
{
    return std::to_string(box.left) + "," + std::to_string(box.top) + " " + std::to_string(box.right - box.left) +
           "x" + std::to_string(box.bottom - box.top);
}

// The screen's colours over the box, row by row.
std::vector<std::uint32_t> ColoursIn(const ComposedScreen& screen, const PixelBox& box)
{
    std::vector<std::uint32_t> colours;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            colours.push_back(screen.ColourAt(x, y));
    return colours;
}

// How a thing painted into the backdrop stands out in the zone: how many of its pixels
// do against the ring round it, and the zone without it, those pixels the ground's colour.
struct PaintedThing {
    int standing = -1;
    std::vector<std::uint32_t> without;
};

PaintedThing StandingInBackdrop(const ComposedScreen& backdrop, const PixelBox& box, int width)
{
    const Ground ground = GroundRound(backdrop, box, width);
    PaintedThing thing{0, ColoursIn(backdrop, box)};
    for (std::uint32_t& colour : thing.without)
        if (ground.StandsOut(colour)) {
            ++thing.standing;
            colour = ground.Colour();
        }
    return thing;
}

} // namespace

const char* NameOf(ZoneFault fault)
{
    switch (fault) {
    case ZoneFault::offScreen:
        return "off the screen";
    case ZoneFault::notDrawn:
        return "not drawn";
    case ZoneFault::showsNothing:
        return "shows nothing";
    case ZoneFault::offItsThing:
        return "off its thing";
    case ZoneFault::covered:
        return "covered";
    }
    return "?";
}

int Area(const PixelBox& box) { return std::max(box.right - box.left, 0) * std::max(box.bottom - box.top, 0); }

PixelBox Overlap(const PixelBox& a, const PixelBox& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

PixelBox Grown(const PixelBox& box, int by)
{
    return Overlap({box.left - by, box.top - by, box.right + by, box.bottom + by}, ComposedScreen::wholeScreen);
}

std::vector<ZoneFinding> LookAtZone(const RecordingShaderManager& shader, const std::string& group,
                                    const PixelBox& zone, const OwnDraws& own)
{
    const PixelBox box = Overlap(zone, ComposedScreen::wholeScreen);
    if (Area(box) == 0)
        return {{ZoneFault::offScreen, "lies off the screen"}};
    if (own.draws.empty())
        return {{ZoneFault::notDrawn, "has nothing of its own drawn on it"}};

    const int area = Area(box);
    const std::size_t last = *std::max_element(own.draws.begin(), own.draws.end());
    const auto isOwn = [&own](std::size_t d) { return std::find(own.draws.begin(), own.draws.end(), d) != own.draws.end(); };
    const std::vector<RecordingShaderManager::Draw>& draws = shader.draws;
    const auto onPointer = [&own](std::size_t d) {
        return std::find(own.pointer.begin(), own.pointer.end(), d) != own.pointer.end();
    };
    const auto upToOwn = [&](std::size_t d) { return d <= last && !onPointer(d); };
    std::vector<ZoneFinding> findings;

    // What the own pictures show, and what lies there without them: the place drawn
    // without them, or, for a backdrop, the ground round its thing, seen farther round it
    // when it does not stand out from the near ring.
    std::optional<ComposedScreen> withOwn;
    std::vector<std::uint32_t> without;
    if (own.backdrop) {
        PaintedThing painted;
        for (const int width : {ringWidth, wideRingWidth})
            if (painted.standing < paintedShare * area) {
                withOwn.emplace(shader, draws, group, Grown(box, width), upToOwn);
                if (PaintedThing seen = StandingInBackdrop(*withOwn, box, width); seen.standing > painted.standing)
                    painted = std::move(seen);
            }
        if (painted.standing < paintedShare * area)
            findings.push_back({ZoneFault::showsNothing, "shows nothing in the backdrop that stands out from the "
                                                         "ground round it: " +
                                                             std::to_string(painted.standing) + " of its " +
                                                             std::to_string(area) + " pixels"});
        without = std::move(painted.without);
    } else {
        withOwn.emplace(shader, draws, group, box, upToOwn);
        without = ColoursIn(
            ComposedScreen(shader, draws, group, box, [&](std::size_t d) { return upToOwn(d) && !isOwn(d); }), box);
    }

    // The same under everything drawn above the own pictures.
    const std::vector<std::uint32_t> with = ColoursIn(*withOwn, box);
    const auto above = [&](std::size_t d) { return d > last && !onPointer(d); };
    const ComposedScreen all(shader, draws, group, box, above, &with);
    const ComposedScreen allButOwn(shader, draws, group, box, above, &without);

    int shown = 0, hidden = 0;
    std::map<std::string, int> hiders;
    std::size_t at = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x, ++at) {
            const int difference = ChannelGap(with[at], without[at]);
            if (difference <= apart)
                continue;
            ++shown;
            const int kept = ChannelGap(all.ColourAt(x, y), allButOwn.ColourAt(x, y));
            if (kept < keptShare * difference && kept < apart) {
                ++hidden;
                const std::int32_t top = all.TopDrawAt(x, y);
                ++hiders[top == ComposedScreen::nothing ? "light or a wash" : PictureOf(all.DrawAt(top))];
            }
        }

    if (!own.backdrop) {
        const auto [inside, solid] = SolidTexelsIn(shader, group, box, own.draws);
        const int aimedAt = own.maskZone ? inside : area;
        if (shown < shownShare * aimedAt)
            findings.push_back({ZoneFault::showsNothing, "shows little of its own pictures: they change " +
                                                             std::to_string(shown) + " of its " +
                                                             std::to_string(aimedAt) + " pixels"});
        if (inside < insideShare * solid && inside < insideShare * area)
            findings.push_back({ZoneFault::offItsThing, "lies off its own pictures: " + std::to_string(inside) +
                                                            " of their " + std::to_string(solid) +
                                                            " solid pixels lie in it, on " + std::to_string(inside) +
                                                            " of its " + std::to_string(area) + " pixels"});
    }
    if (shown > 0 && hidden > coveredShare * shown) {
        std::ostringstream text;
        text << "lies under what is drawn above its own pictures: " << hidden << " of their " << shown
             << " pixels hidden, by";
        for (const auto& [picture, pixels] : hiders)
            text << " \"" << picture << "\" " << pixels;
        findings.push_back({ZoneFault::covered, text.str()});
    }
    for (ZoneFinding& finding : findings)
        finding.text = "(" + Described(box) + ") " + finding.text;
    return findings;
}
