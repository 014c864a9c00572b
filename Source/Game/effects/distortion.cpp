/*
 * Draws a picture as a grid whose points wander, giving water, waterfalls and curtains. Setup,
 * SetupAuto or Load resets the settings and builds the grid; each Update then moves the points by
 * their random phases and writes the displaced vertices into the shared vertex space, and Render
 * draws them row by row, with an optional tinted overlay on top. The written vertices count only
 * for the batch generation they were reserved in, so Update must run again after a flush before
 * anything is drawn. In low detail a flat sprite stands in for the grid.
 */
#include "Game/effects/distortion.h"

#include "Engine/spritevertex.h"
#include "Game/core/players.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

constexpr float fullTurns = 4 * pi; // a phase wraps after two turns
// Radians per second: the first two bound rateA, which turns a point's direction, and the last two
// bound rateB, which swells its amplitude.
constexpr float waterSpeeds[4] = {0.7f * pi, pi, 2 * pi, 4 * pi};
constexpr float waterfallSpeeds[4] = {2 * pi, 4.2f * pi, 2.5f * pi, 6 * pi};
constexpr float autoCellLarge = 48;
constexpr float loadCellLarge = 32;
constexpr float cellSmall = 16;
constexpr float largeSide = 256;
constexpr std::int32_t curtainRows = 3; // of a curtain; columns of one lying down
constexpr std::int32_t curtainStillRows = 4; // rows that sway less near the rail

// The default cell of a side: large cells on a side longer than 256 pixels.
float DefaultCell(float side, float large) { return side > largeSide ? large : cellSmall; }

std::int32_t ReadType(const char16_t* text)
{
    const std::u16string_view name(text);
    if (name == u"waterfall")
        return Distortion::typeWaterfall;
    if (name == u"curtain")
        return Distortion::typeCurtain;
    if (name == u"curtain_horizontal")
        return Distortion::typeCurtainHorizontal;
    return Distortion::typeWater; // "water" and anything else
}

// The colour with an alpha byte given as 0..255, clamped to that range.
std::uint32_t WithClampedAlphaByte(std::uint32_t colour, float alpha)
{
    const float byte = alpha > 0 ? std::min(alpha, 255.0f) : 0; // a NaN fade reads as clear
    return Color::WithAlphaByte(colour, static_cast<std::uint32_t>(byte));
}

// A grid is drawn as one strip of 2 (columns + 1) vertices a row, out of the shared
// vertex space: a grid the space cannot hold would never be drawn, so it is not built.
bool GridFits(std::int32_t columns, std::int32_t rows)
{
    // Counted in 64 bits so that a huge grid cannot overflow the test. 16 columns need 34 vertices
    // a row, which must fit in one buffer, while all rows together must fit in the whole space.
    const std::int64_t strip = 2 * (static_cast<std::int64_t>(columns) + 1);
    return strip <= sharedVerticesPerBuffer &&
           strip * rows <= static_cast<std::int64_t>(sharedVerticesPerBuffer) * sharedVertexBuffers;
}

// Whole cells along a side: 0 when the side is no number, or holds more cells than a
// grid that can be drawn.
std::int32_t CellCount(float side, float cell)
{
    // The range is tested before the cast, since converting a NaN or an oversized float to an
    // integer is undefined. An empty curtain divides 0 by 0 here, and the NaN fails the first
    // comparison.
    const float count = side / cell;
    return count >= 1 && count <= sharedVerticesPerBuffer ? static_cast<std::int32_t>(count) : 0;
}

} // namespace

// Resets what Setup and Load share without starting the effect: state stays -1 until BuildGrid
// succeeds. The callers fill waveSpeeds before BuildGrid, which draws the points' rates from them.
void Distortion::Begin(TextureGrid* grid, const FRect& rect, std::int32_t newType)
{
    shader = ShaderManager::Instance();
    texture = grid;
    source = rect;
    type = newType;
    time = 0;
    fade = 1;
    zoom = 1;
    blend = defaultBlend;
    amplitude = 1;
    displacementScaleX = displacementScaleY = 1;
    main = overlay = VertexReservation{};
    targetScaleX = targetScaleY = 1;
    overlayBlend = passOff;
    overlayAlpha = 0;
    overlayColour = 0xFF000000;
}

// Needs source, texture and waveSpeeds in place. A refused grid stops the effect; a good one
// replaces all points and starts it.
bool Distortion::BuildGrid(std::int32_t newColumns, std::int32_t newRows)
{
    if (newColumns < 1 || newRows < 1 || !GridFits(newColumns, newRows)) {
        Stop();
        return false;
    }
    columns = newColumns;
    rows = newRows;
    // The cells stretch to fill the source exactly: a side of 100 with cells of 16 gives 6 whole
    // cells, each widened to 16.67.
    cellWidth = source.width / static_cast<float>(columns);
    cellHeight = source.height / static_cast<float>(rows);
    points.Clear();
    // Points sit on the cell corners, stored row by row, so there is one more than the cells each
    // way: 16 x 8 cells have 17 x 9 = 153 points. Random phases keep neighbours out of step.
    for (std::int32_t i = 0; i < (columns + 1) * (rows + 1); ++i) {
        DistortionItem& point = *points.AddZeroed();
        point.alpha = 1;
        point.phaseA = globalRng.RandomFloat(0, twoPi);
        point.phaseB = globalRng.RandomFloat(0, twoPi);
        DrawRates(point);
        point.phaseC = globalRng.RandomFloat(0, twoPi);
        point.phaseD = globalRng.RandomFloat(0, twoPi);
    }
    sprite.SetImageRectF(texture, &source);
    state = 0;
    return true;
}

void Distortion::DrawRates(DistortionItem& point) const
{
    point.rateA = globalRng.RandomFloat(waveSpeeds[0], waveSpeeds[1]);
    point.rateB = globalRng.RandomFloat(waveSpeeds[2], waveSpeeds[3]);
}

// Puts the grid at the origin, so the position has to be set after this call. The water speeds are
// used whatever the type; only Load picks the waterfall ones. A null or unsuitable picture fails
// the cast and leaves the effect idle.
void Distortion::Setup(ITexture* picture, const FRect& rect, std::int32_t newType, std::int32_t newColumns,
                       std::int32_t newRows)
{
    Stop();
    auto* grid = dynamic_cast<TextureGrid*>(picture);
    if (!grid || newColumns < 1 || newRows < 1)
        return;
    Begin(grid, rect, newType);
    position.x = position.y = 0;
    std::copy(std::begin(waterSpeeds), std::end(waterSpeeds), waveSpeeds);
    BuildGrid(newColumns, newRows);
}

// A water source of 512 x 200 takes cells of 48 across and 16 down: 10 columns by 12 rows. A
// curtain always asks for a third of its height instead, whatever its size.
void Distortion::SetupAuto(ITexture* picture, const FRect& rect, std::int32_t newType)
{
    float cellW = DefaultCell(rect.width, autoCellLarge);
    float cellH = DefaultCell(rect.height, autoCellLarge);
    if (newType == typeCurtain)
        cellH = rect.height / curtainRows;
    if (newType == typeCurtainHorizontal)
        cellW = rect.width / curtainRows;
    Setup(picture, rect, newType, CellCount(rect.width, cellW), CellCount(rect.height, cellH));
}

void Distortion::Load(const XmlNode* element)
{
    Stop();
    auto* grid = dynamic_cast<TextureGrid*>(ResourceLoader::Instance()->FindPictureByWideName(
        AttributeText(element, u"texture")));
    if (!grid)
        return;
    FRect rect;
    rect.Set(0, 0, AttributeFloat(element, u"width", static_cast<float>(grid->GetWidth())),
             AttributeFloat(element, u"height", static_cast<float>(grid->GetHeight())));
    const std::int32_t newType = ReadType(AttributeText(element, u"type"));
    // Begin overwrites fade, blend and the displacement scales, so it has to come before the
    // attributes are read into them.
    Begin(grid, rect, newType);
    position.x = AttributeFloat(element, u"x", 0);
    position.y = AttributeFloat(element, u"y", 0);
    // The common scale is only the default for each axis: scale 4 with scaleX 2 gives 2 across and
    // 4 down.
    const float scale = AttributeFloat(element, u"scale", 1);
    displacementScaleX = AttributeFloat(element, u"scaleX", scale);
    displacementScaleY = AttributeFloat(element, u"scaleY", scale);
    shimmer = AttributeFloat(element, u"shimmer", 0);
    shimmerSpeed = 1;
    const float speed = AttributeFloat(element, u"speed", 1);
    const float* speeds = newType == typeWaterfall ? waterfallSpeeds : waterSpeeds;
    // These must be set before BuildGrid draws the rates. A water speed of 2 gives rateA a range
    // of 1.4 pi to 2 pi.
    for (std::int32_t i = 0; i < 4; ++i)
        waveSpeeds[i] = speed * speeds[i];
    fade = AttributeFloat(element, u"fade", 1);
    if (std::u16string_view(AttributeText(element, u"blend")) == u"dodge")
        blend = dodgeBlend;

    // A grid size of 0 or less would divide by nothing: it takes the default.
    const float gridSize = AttributeFloat(element, u"gridSize", 0);
    float cellW = gridSize > 0 ? gridSize : DefaultCell(rect.width, loadCellLarge);
    float cellH = gridSize > 0 ? gridSize : DefaultCell(rect.height, loadCellLarge);
    if (newType == typeCurtain)
        cellH = rect.height / curtainRows;
    if (newType == typeCurtainHorizontal)
        cellW = rect.width / curtainRows;
    if (!BuildGrid(CellCount(rect.width, cellW), CellCount(rect.height, cellH))) {
        DebugPrint("Distortion \"%s\": a source of %g x %g pixels in cells of %g x %g makes no grid that can "
                   "be drawn; the effect stays idle\n",
                   grid->GetName(), static_cast<double>(rect.width), static_cast<double>(rect.height),
                   static_cast<double>(cellW), static_cast<double>(cellH));
        return;
    }
    // Set only after the grid was built: a source side of 0 makes no cells, so the divisions
    // inside cannot be by zero here.
    SetTargetSize(AttributeFloat(element, u"targetWidth", rect.width),
                  AttributeFloat(element, u"targetHeight", rect.height));
}

// The factor applies to the water table, not to the current speeds, so repeated calls do not add
// up. Phases are left alone, so the points change pace without jumping.
void Distortion::SetSpeed(float speed)
{
    for (std::int32_t i = 0; i < 4; ++i)
        waveSpeeds[i] = speed * waterSpeeds[i];
    for (std::int32_t i = 0; i < points.count; ++i)
        DrawRates(points[i]);
}

// A target of 512 for a source of 256 gives a scale of 2, which enlarges the points' displacements
// as well as the cells. Needs a source with sides other than 0.
void Distortion::SetTargetSize(float width, float height)
{
    targetScaleX = width / source.width;
    targetScaleY = height / source.height;
}

// A preset of 0 turns the overlay off. Begin clears all three values, so this belongs after Setup
// or Load.
void Distortion::SetOverlay(std::uint32_t colour, float alpha, std::int32_t preset)
{
    overlayColour = colour;
    overlayAlpha = alpha;
    overlayBlend = preset;
}

// The points and settings stay in memory; the state alone keeps Update and Render from doing
// anything.
void Distortion::Stop()
{
    state = -1;
    time = 0;
}

void Distortion::Update(float seconds)
{
    if (state < 0)
        return;
    time += seconds;
    // The points move in low detail too, so the waves are up to date if the detail is raised while
    // the effect runs.
    MovePoints(seconds);
    if (IsLowDetail())
        UpdateSprite();
    else
        WriteVertices();
}

void Distortion::MovePoints(float seconds)
{
    float flow = 1;
    if (type == typeCurtain || type == typeCurtainHorizontal) {
        // The swell runs from 1 down to 0.6 and back in 10 s. Squared, it slows rateB to as little
        // as 0.36 of its pace, so a curtain seems to calm and stir again.
        const float swell = 0.8f + 0.2f * std::cos(0.2f * pi * time);
        flow = swell * swell;
    }
    const std::int32_t stride = columns + 1;
    for (std::int32_t row = 0; row <= rows; ++row) {
        for (std::int32_t column = 0; column <= columns; ++column) {
            DistortionItem& point = points[row * stride + column];
            point.age += seconds;
            point.phaseA += point.rateA * seconds;
            // Taking off whole turns leaves the sines and cosines below unchanged, so this is a
            // moment when a new random rate can start without a jump.
            if (point.phaseA > fullTurns) {
                point.phaseA -= fullTurns;
                point.rateA = globalRng.RandomFloat(waveSpeeds[0], waveSpeeds[1]);
            }
            point.phaseB += point.rateB * flow * seconds;
            if (point.phaseB > fullTurns) {
                point.phaseB -= fullTurns;
                point.rateB = globalRng.RandomFloat(waveSpeeds[2], waveSpeeds[3]);
            }
            point.amplitude = std::sin(point.phaseD + point.phaseB) * amplitude;

            const float a = point.amplitude;
            switch (type) {
            case typeWater:
            case typeWaterfall:
                // Each point circles its resting place on an ellipse whose size swings through
                // zero with the amplitude. With a scale of 3, an amplitude of 0.5 and an angle of
                // 0, dx is 1.5 and dy 0.
                point.dx = std::cos(point.phaseC + point.phaseA) * displacementScaleX * a;
                point.dy = -std::sin(point.phaseC + point.phaseA) * displacementScaleY * a;
                break;
            case typeCurtain: {
                // Whole columns sway with their top point, still at the rail.
                const DistortionItem& top = points[column];
                float k = 1;
                if (row < curtainStillRows) {
                    // Rows 0 to 3 get k = 0, 0.4375, 0.75 and 0.9375, so the cloth hangs fixed at
                    // the rail and loosens quickly below it.
                    const float below = 1 - static_cast<float>(row) / curtainStillRows;
                    k = 1 - below * below;
                }
                // Row 0 comes first in this pass, so top already holds this frame's phases and
                // amplitude.
                const float swing = k * top.amplitude;
                point.dx = std::cos(top.phaseC + top.phaseA) * displacementScaleX * swing;
                point.dy = -std::sin(point.phaseC + point.phaseA) * displacementScaleY * swing * 0.2f;
                break;
            }
            case typeCurtainHorizontal:
                // Whole rows rise and fall with their first point.
                point.dx = std::cos(point.phaseC + point.phaseA) * displacementScaleX * a * 0.2f;
                // Column 0 is worked out first and the rest of the row copies it, so the columns
                // must be walked from left to right.
                point.dy = column == 0 ? -std::sin(point.phaseC + point.phaseA) * displacementScaleY * a
                                       : points[row * stride].dy;
                break;
            default:
                break; // a still grid keeps what it was given
            }
            // A shimmer of 0 leaves every point fully opaque; phaseC shifts the cycle so that the
            // points do not dim together.
            point.alpha = 1 - shimmer * RaisedCosine(2 * shimmerSpeed * point.phaseA + point.phaseC);
        }
    }
}

// Shows the picture without displacement or shimmer. Instance 0 is the picture and instance 1 the
// overlay, the same numbers Render selects.
void Distortion::UpdateSprite()
{
    sprite.SelectInstance(0);
    sprite.SetBlend(0, blend);
    sprite.SetColor(0xFFFFFFFF);
    sprite.SetAlpha(0, fade);
    sprite.SetPosition(position.x, position.y, 0);
    sprite.SetScale(targetScaleX * zoom, targetScaleY * zoom);
    sprite.Commit();
    if (overlayBlend == 0)
        return;
    sprite.SelectInstance(1);
    sprite.SetBlend(0, overlayBlend);
    sprite.SetColor(overlayColour);
    sprite.SetAlpha(0, overlayAlpha * fade);
    sprite.Commit();
}

// Keeps a range as long as its batch generation lasts and asks for a new one afterwards. The
// generation is read after the request, so that if the request itself starts a new batch, the new
// number is the one recorded.
bool Distortion::Reserve(VertexReservation& reservation)
{
    if (reservation.first < 0 || reservation.generation != shader->GetBatchGeneration()) {
        reservation.first = shader->RequestVertices(sharedVertexKey, VerticesPerRow() * rows, VerticesPerRow());
        reservation.generation = shader->GetBatchGeneration();
    }
    return reservation.first >= 0;
}

void Distortion::WriteVertices()
{
    if (!Reserve(main))
        return;
    // An overlay alpha below 1/255 truncates to 0 and costs no vertices: 0.003 * 255 is 0.765.
    const bool tinted = static_cast<std::int32_t>(overlayAlpha * 255) > 0 && overlayBlend != 0;
    // Clearing the range keeps Render from drawing an old overlay; the picture itself is still
    // written if only the overlay found no room.
    if (!tinted || !Reserve(overlay))
        overlay = VertexReservation{};

    const float drawnWidth = DrawnCellWidth();
    const float drawnHeight = DrawnCellHeight();
    const float textureWidth = static_cast<float>(texture->GetWidth());
    const float textureHeight = static_cast<float>(texture->GetHeight());
    const std::int32_t stride = columns + 1;
    std::int32_t index = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c <= columns; ++c) {
            // Lower point, then upper, column by column, is the zigzag a triangle strip needs.
            // DrawStrips counts on this order and on rows following one another without gaps.
            for (const std::int32_t row : {r + 1, r}) {
                const DistortionItem& point = points[row * stride + c];
                SpriteVertex vertex;
                // Only the position is displaced. The texture coordinates below keep to the
                // resting grid, and this mismatch is what bends the picture.
                vertex.x = position.x + static_cast<float>(c) * drawnWidth + targetScaleX * point.dx;
                vertex.y = position.y + static_cast<float>(row) * drawnHeight + targetScaleY * point.dy;
                vertex.z = position.z;
                // With source.x 64, cells 16 wide and a texture 256 wide, column 2 reads u = (32 +
                // 64) / 256 = 0.375.
                vertex.u = (static_cast<float>(c) * cellWidth + source.x) / textureWidth;
                vertex.v = (static_cast<float>(row) * cellHeight + source.y) / textureHeight;
                vertex.colour = WithClampedAlphaByte(0xFFFFFF, point.alpha * 255 * fade);
                shader->SetVertex(sharedVertexKey, main.first + index, &vertex);
                if (overlay.first >= 0) {
                    // The point's alpha and the fade apply here as well, so the tint shimmers and
                    // fades along with the picture.
                    vertex.colour = WithClampedAlphaByte(overlayColour, overlayAlpha * 255 * point.alpha * fade);
                    shader->SetVertex(sharedVertexKey, overlay.first + index, &vertex);
                }
                ++index;
            }
        }
    }
}

void Distortion::Render()
{
    if (state < 0)
        return;
    if (IsLowDetail()) {
        sprite.SelectInstance(0);
        sprite.Render();
        if (overlayBlend != 0) {
            sprite.SelectInstance(1);
            sprite.Render();
        }
        return;
    }
    // A range from before the last flush holds someone else's vertices now.
    if (main.first < 0 || main.generation != shader->GetBatchGeneration() || IsNearZero(fade))
        return;
    // The picture goes first because the overlay is blended over it.
    DrawStrips(main, blend);
    if (overlay.first >= 0)
        DrawStrips(overlay, overlayBlend);
}

void Distortion::DrawStrips(const VertexReservation& reservation, std::int32_t preset)
{
    shader->SetFFState(preset);
    shader->SelectVertexBuffer(sharedVertexKey, reservation.first);
    shader->SetTexture(texture->GetSliceCount() > 0 ? texture->GetSlice(0).texture : nullptr);
    // Each row is a strip of its own, so no triangles join the end of one row to the start of the
    // next. 16 columns give 34 vertices and 32 triangles.
    for (std::int32_t r = 0; r < rows; ++r)
        shader->DrawPrimitive(ShaderManager::triangleStrip, reservation.first + r * VerticesPerRow(), 2 * columns);
}

// Replaces all displacements with a pull toward the targets, which share the coordinates of
// position, so the position and target size must be set first. The result lasts only with a type
// MovePoints leaves still; the moving types overwrite it at the next Update.
void Distortion::WarpTowardPoints(const MemPodPool<Vector2>& targets, float radius)
{
    // A grid that never set up (no picture) has no points to bend.
    if (targets.count == 0 || points.count == 0)
        return;
    const float drawnWidth = DrawnCellWidth();
    const float drawnHeight = DrawnCellHeight();
    const std::int32_t stride = columns + 1;
    for (std::int32_t i = 0; i <= rows; ++i) {
        for (std::int32_t j = 0; j <= columns; ++j) {
            DistortionItem& point = points[i * stride + j];
            const float px = position.x + static_cast<float>(j) * drawnWidth;
            const float py = position.y + static_cast<float>(i) * drawnHeight;
            float sumX = 0, sumY = 0;
            float nearest = -1;
            bool onTarget = false;
            for (std::int32_t k = 0; k < targets.count && !onTarget; ++k) {
                const float ox = targets[k].x - px;
                const float oy = targets[k].y - py;
                const float squared = ox * ox + oy * oy;
                // Within a pixel of a target the point stays at rest, which also keeps the
                // divisions by d below away from zero.
                if (squared <= 1) {
                    onTarget = true;
                    break;
                }
                const float d = std::sqrt(squared);
                // The weight falls with distance, 0.25 at 1 pixel and 0.09 at 9, so near targets
                // decide the direction.
                const float weight = d / ((d + 1) * (d + 1));
                sumX += weight * ox / d;
                sumY += weight * oy / d;
                if (nearest < 0 || d < nearest)
                    nearest = d;
            }
            point.dx = point.dy = 0;
            if (onTarget)
                continue;
            const float length = std::sqrt(sumX * sumX + sumY * sumY);
            // Equal targets on opposite sides cancel out; the sum then stays 0 and the point does
            // not move.
            if (length > 0) {
                sumX /= length;
                sumY /= length;
            }
            // The summed direction was reduced to length 1, so distance alone sets the pull:
            // nearest 100 and radius 20 give 60 pixels. Points inside the radius stay put.
            if (radius < nearest) {
                const float pull = 0.75f * (nearest - radius);
                // Divided by the target scale because WriteVertices multiplies by it again, which
                // keeps the pull in screen pixels.
                point.dx = pull * sumX / targetScaleX;
                point.dy = pull * sumY / targetScaleY;
            }
        }
    }
}
