/*
 * Swings a picture about a pivot and draws it through a grid of vertex strips. Setup must succeed
 * first; it also resets the anchor, scale, sway and branches, so those are set after it. Update
 * then steps the spring, rewrites the vertices and passes the resulting bend on to the branches,
 * which Render draws after the trunk.
 */
#include "Game/effects/treeanimation.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>

namespace {

// Seconds in one spring step at most; a longer frame is split so that the explicit integration
// does not overshoot.
constexpr float longestStep = 0.01f;

} // namespace

void TreeAnimation::Stop()
{
    state = -1;
    clock = 0;
    // Only the links are dropped; the children themselves are not stopped here.
    branches.Clear();
}

void TreeAnimation::Setup(const char* imageName, const FRect& rect, std::int32_t newColumns, std::int32_t newRows)
{
    // Stopping before the lookup leaves the tree inactive when the image is missing or is no
    // texture grid, so an active tree implies a texture, which the vertex and drawing code use
    // unchecked.
    Stop();
    shader = ShaderManager::Instance();
    texture = dynamic_cast<TextureGrid*>(ResourceLoader::Instance()->FindPicture(imageName));
    if (!texture)
        return;
    source = rect;
    clock = 0;
    columns = newColumns;
    rows = newRows;
    state = 0;
    windTime = 5 * globalRng.NextFloat();
    blend = alphaBlend;
    stepTime = angle = restAngle = velocity = windForce = 0;
    windAmplitude = defaultWind;
    stiffness = defaultStiffness;
    damping = defaultDamping;
    x = y = 0;
    scaleX = scaleY = 1;
    alpha = 1;
    pivotX = 0.5f;
    pivotY = 1;
    bendMode = -1;
    strips.Clear();
}

void TreeAnimation::SetupWhole(const char* imageName, std::int32_t newColumns, std::int32_t newRows)
{
    // Looked up here only for its size; without the image the rect stays unset and Setup, which
    // repeats the lookup, gives up.
    auto* whole = dynamic_cast<TextureGrid*>(ResourceLoader::Instance()->FindPicture(imageName));
    FRect rect;
    if (whole)
        rect.Set(0, 0, static_cast<float>(whole->width), static_cast<float>(whole->height));
    Setup(imageName, rect, newColumns, newRows);
}

void TreeAnimation::SetAnchor(float ax, float ay)
{
    pivotX = ax;
    pivotY = ay;
}

void TreeAnimation::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void TreeAnimation::SetScale(float sx, float sy)
{
    scaleX = sx;
    scaleY = sy;
}

void TreeAnimation::SetSway(float wind, float newDamping, float newStiffness)
{
    windAmplitude = wind;
    damping = newDamping;
    stiffness = newStiffness;
}

void TreeAnimation::SetChildSway(float newDamping, float newStiffness) { SetSway(0, newDamping, newStiffness); }

void TreeAnimation::AttachChild(TreeAnimation* child, float offsetX, float offsetY, float follow)
{
    branches.AddCopy(TreeBranch{child, offsetX, offsetY, follow});
}

// The trunk goes first because a branch needs its new bend: the branch is moved to its turned
// attachment point and given its rest angle before its own Update. With follow 0 it rests at the
// trunk's rest angle, with 1 at the trunk's bend there.
void TreeAnimation::Update(float seconds)
{
    if (!IsActive())
        return;
    Swing(seconds);
    if (!strips.Reserve(*shader, rows, columns))
        return;
    WriteVertices();
    for (std::int32_t i = 0; i < branches.count; ++i) {
        const TreeBranch& branch = branches[i];
        const float p = BendAt(branch.x, branch.y);
        TreeAnimation& child = *branch.child;
        child.SetPosition(x + branch.x * std::cos(p) + branch.y * std::sin(p),
                          y + branch.y * std::cos(p) - branch.x * std::sin(p));
        child.restAngle = restAngle + (p - restAngle) * branch.follow;
        child.Update(seconds);
    }
}

void TreeAnimation::Swing(float seconds)
{
    clock += seconds;
    windTime += seconds;
    stepTime += seconds;
    // A 10 s wave, scaled between 0 and 1 by a 2.5 s one, gives uneven gusts to both sides.
    windForce = windAmplitude * std::sin(0.2f * pi * windTime) * (0.5f + 0.5f * std::cos(0.8f * pi * windTime));
    // The lower bound keeps a zero step out of the loop below, which would never end. A frame of
    // 0.016 s makes one step of 0.01 and leaves 0.006 for the next.
    const float h = seconds >= nearZero && seconds <= longestStep ? seconds : longestStep;
    while (stepTime >= h) {
        stepTime -= h;
        const float d = angle - restAngle;
        const float pull = d / stiffness;
        // Squaring loses the direction, so the sign puts it back. A larger stiffness value means a
        // softer spring: at the default of 2 degrees, a steady wind of 4 degrees (0.07) holds the
        // tree about 0.53 degrees off its rest.
        const float a = windForce - damping * velocity - (d < 0 ? -1.0f : 1.0f) * pull * pull;
        angle += velocity * h + a * h * h / 2;
        velocity += a * h;
    }
}

// The bend grows evenly with distance: in a 300 by 400 source, whose diagonal is 500, a point 250
// pixels away turns by half the angle.
float TreeAnimation::BendAt(float dx, float dy) const
{
    const float diagonal2 = source.width * source.width + source.height * source.height;
    return diagonal2 > 0 ? angle * std::sqrt((dx * dx + dy * dy) / diagonal2) : 0;
}

void TreeAnimation::WriteVertices()
{
    const float cellWidth = source.width / static_cast<float>(columns);
    const float cellHeight = source.height / static_cast<float>(rows);
    const float pivotPixelsX = pivotX * scaleX * source.width;
    const float pivotPixelsY = pivotY * scaleY * source.height;
    const auto textureWidth = static_cast<float>(texture->width);
    const auto textureHeight = static_cast<float>(texture->height);
    const std::uint32_t colour = Color::WithAlpha(0xFFFFFF, alpha);
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c <= columns; ++c)
            for (std::int32_t edge = 0; edge < 2; ++edge) {
                // Edge 0 is the lower side of the strip and edge 1 the upper, so neighbouring
                // strips compute the same points where they meet and leave no gap.
                const std::int32_t row = r + 1 - edge;
                const float localX = static_cast<float>(c) * cellWidth * scaleX;
                const float localY = static_cast<float>(row) * cellHeight * scaleY;
                const float dx = bendMode == 0 ? 0 : localX - pivotPixelsX;
                const float dy = bendMode == 1 ? 0 : localY - pivotPixelsY;
                const float p = BendAt(dx, dy);
                float screenX = x + dx * std::cos(p) + dy * std::sin(p);
                float screenY = y + dy * std::cos(p) - dx * std::sin(p);
                // With one axis left out, all points of a row or column share one angle and move
                // together; their offset along that axis is added unturned.
                if (bendMode == 0)
                    screenX += localX;
                if (bendMode == 1)
                    screenY += localY;
                const float u = (source.x + static_cast<float>(c) * cellWidth) / textureWidth;
                const float v = (source.y + static_cast<float>(row) * cellHeight) / textureHeight;
                strips.SetVertex(*shader, r, c, edge, SpriteVertex{screenX, screenY, 0, colour, u, v});
            }
}

void TreeAnimation::Render()
{
    // The second test covers a tree that is set up but has no vertices yet, since they are
    // reserved in Update.
    if (!IsActive() || strips.firstVertex < 0)
        return;
    strips.Draw(*shader, blend, texture->GetSliceCount() > 0 ? texture->GetSlice(0).texture : nullptr);
    for (std::int32_t i = 0; i < branches.count; ++i)
        branches[i].child->Render();
}
