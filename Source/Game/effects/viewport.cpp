/*
 * Darkens the screen around a picture with four untextured rectangles that meet its edges. Setup
 * comes first, then the setters, then UpdateFrame, which writes the vertices that Render draws.
 */
#include "Game/effects/viewport.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/itexture.h"

namespace {

constexpr std::uint32_t black = 0xFF000000;

} // namespace

void ViewPort::Setup(IResource* picture)
{
    SetWholeImage(image, dynamic_cast<ITexture*>(picture));
    image.SetBlend(0, tintedBlend);
    image.SetAnchor(0.5f, 0.5f);
    image.SetColor(black);
    image.SetScale(1, 1);
    image.SetAlpha(0, 1);
    image.SetPosition(0, 0, 0);
    for (Sprite& frame : frames) {
        SetWholeImage(frame, nullptr);
        frame.SetAnchor(0, 0);
        frame.SetBlend(0, vertexColourBlend);
        frame.SetColor(black);
        frame.SetVisible(false);
    }
    centreX = centreY = 0;
}

void ViewPort::SetColour(std::uint32_t colour)
{
    image.SetColor(colour);
    for (Sprite& frame : frames)
        frame.SetColor(colour);
}

void ViewPort::SetPosition(float x, float y)
{
    centreX = x;
    centreY = y;
}

void ViewPort::UpdateFrame()
{
    // The horizontal scale serves both axes, as SetScale keeps them equal.
    const float halfWidth = image.scaleX * static_cast<float>(image.image.frameWidth) / 2;
    const float halfHeight = image.scaleX * static_cast<float>(image.image.frameHeight) / 2;
    const float left = centreX - halfWidth, right = centreX + halfWidth;
    const float top = centreY - halfHeight, bottom = centreY + halfHeight;
    const auto screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    const auto screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    // The frames take the picture's alpha too, so fading the picture fades them all.
    const std::uint32_t colour = Color::WithAlpha(image.colour, image.GetAlpha(0));

    // Each frame runs past one corner of the picture and stops at the next, so they cover the
    // surroundings without overlapping, which would darken twice. On a 1000 by 800 screen with the
    // picture from (300, 200) to (500, 400), the first is 500 by 200 and the second, at x 500, is
    // 500 by 400.
    PlaceFrame(frames[0], 0, 0, right, top, colour);
    PlaceFrame(frames[1], right, 0, screenWidth - right, bottom, colour);
    PlaceFrame(frames[2], left, bottom, screenWidth - left, screenHeight - bottom, colour);
    PlaceFrame(frames[3], 0, top, left, screenHeight - top, colour);

    image.SetPosition(centreX, centreY, image.z);
    image.Commit();
}

void ViewPort::PlaceFrame(Sprite& frame, float x, float y, float width, float height, std::uint32_t colour)
{
    // Happens when the picture reaches or passes that edge of the screen.
    if (width <= 0 || height <= 0) {
        frame.SetVisible(false);
        return;
    }
    frame.SetVisible(true);
    // Commit goes before the corners are written, and each vertex is read back first so that only
    // its place and colour change.
    frame.Commit();
    const float corners[4][2] = {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}};
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        frame.GetVertex(0, corner, &vertex);
        vertex.x = corners[corner][0];
        vertex.y = corners[corner][1];
        vertex.colour = colour;
        frame.SetVertex(0, corner, vertex);
    }
}

void ViewPort::Render()
{
    image.Render();
    for (Sprite& frame : frames)
        if (frame.IsVisible())
            frame.Render();
}
