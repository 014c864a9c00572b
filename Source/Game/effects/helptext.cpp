/*
 * Shows a text in a frame that follows the pointer, fades in, holds and fades out. Show lays out
 * the text, builds the frame around it and starts the clock; after that the owner calls
 * UpdateHover to place or remove the box, and Update to set the fade and move the parts. The text
 * position x, y and alphaFactor are the shared state from which Layout derives the rest. Show
 * resets the bounds and the anchor, so custom ones must be set after it, while the pointer offset
 * carries over.
 */
#include "Game/effects/helptext.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/inputblock.h"
#include "Game/core/subtitles.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Resources/imageinfo.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"

#include <algorithm>

namespace {

constexpr float lineSpacing = -5;
constexpr float margin = 8;            // panel size over the text's
constexpr float lineStep = 16;         // panel height per line
constexpr float panelLeft = 4;         // panel to the left of the text
constexpr float panelRaise = 2;        // and above it
constexpr float edgeInset = 8;         // edges start this far into the panel
constexpr float edgeOutset = 2;        // and lie this far outside it
constexpr float cornerOutset = 3;      // corners lie this far outside the panel
constexpr std::int32_t cornerSize = 32; // one frame of the border image
constexpr float boundsMargin = 16;     // from the visible screen's sides
constexpr float panelStrip = 128;      // at the bottom, kept free for the in-game panel

// The resource name of the frame image for the style: style 0 uses the images numbered 1.
ITexture* FrameImage(const char* format, std::int32_t style)
{
    NarrowString name;
    name.Format(format, style + 1);
    return FindTexture(name.data);
}

// Left edge (top edge) where a box of that size at the wanted place stays in the range;
// when it does not fit, the start of the range wins.
float KeepInside(float wanted, float size, float start, float length)
{
    // With a range of 16 to 1016, a box of 200 wanted at 950 moves to 816. A box of 1200 would
    // land at -184, and the maximum brings it back to 16.
    if (wanted + size > start + length)
        wanted = start + length - size;
    return std::max(wanted, start);
}

} // namespace

void HelpText::Show(const FRect& anchor, const char16_t* line, std::int32_t showTag)
{
    Stop();
    x = y = 0;
    tag = showTag;
    anchorRect = anchor;
    anchorImage = nullptr;

    const auto offsetX = static_cast<float>(GameProcess::GetViewOffsetX());
    const auto offsetY = static_cast<float>(GameProcess::GetViewOffsetY());
    const auto screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    const auto screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    // With no view offset, a 1024 x 768 screen gives 16 to 1008 across and 0 to 640 down.
    bounds.Set(offsetX + boundsMargin, offsetY, screenWidth - 2 * offsetX - 2 * boundsMargin,
               screenHeight - offsetY - panelStrip);

    text.SetFont(FindFont("font_talking"));
    text.SetFlags(layoutFlags);
    text.SetLineSpacing(lineSpacing);
    text.SetRect(0, 0, wrapWidth, layoutHeight);
    text.SetPosition(0, 0);
    text.SetText(line);
    text.ClearVisibleRange();
    text.SetAlpha(0);

    // Must follow SetText, because the frame is sized from the laid-out lines.
    BuildFrame(0);
    clock = 0;
    state = 0;
    alphaFactor = 0;
}

void HelpText::ShowFullScreen(const char16_t* line, std::int32_t showTag)
{
    Show(FRect{0, 0, static_cast<float>(GameProcess::GetScreenWidth()),
               static_cast<float>(GameProcess::GetScreenHeight())},
         line, showTag);
}

void HelpText::BuildFrame(std::int32_t style)
{
    // Three lines, the widest 240, give a panel of 248 x 56. UpdateHover and Layout read this size
    // back from the panel's image.
    const float width = static_cast<float>(text.GetMaxLineWidth()) + margin;
    const float height = static_cast<float>(text.GetLineCount()) * lineStep + margin;
    panel.SetImageRect(nullptr, 0, 0, width, height);
    panel.SetBlend(0, vertexColourBlend);
    panel.SetColor(0xFF000000);
    // The parts start transparent; the next Update after the clock passes zero gives them the
    // current fade.
    panel.SetPosition(0, 0, 0);
    panel.SetAlpha(0, 0);

    float edgeLength = width - 2 * edgeInset;
    // A text narrower than 8 would make the length negative and mirror the edge, so a length of 1
    // is used instead.
    if (edgeLength < 0)
        edgeLength = 1;
    ITexture* edge = FrameImage("hint_edge%d", style);
    for (Sprite* sprite : {&topEdge, &bottomEdge}) {
        SetWholeImage(*sprite, edge);
        sprite->SetScale(edgeLength / static_cast<float>(sprite->image.frameWidth), 1);
        sprite->SetAlpha(0, 0);
    }
    // The bottom edge is the top picture flipped, anchored at its lower side so that it grows
    // upwards from the position Layout gives it.
    bottomEdge.SetAnchor(0, 1);
    bottomEdge.SetFlipY(true);

    ImageInfo cornerFrames;
    cornerFrames.Set(FrameImage("hint_border%d", style), 0, 0, cornerSize, cornerSize, 4, 2, 2);
    corners.Clear();
    for (std::int32_t i = 0; i < 4; ++i) {
        Sprite* corner = corners.Add();
        corner->SetImageInfo(&cornerFrames);
        corner->SetFrame(i);
        // Odd frames are on the right and frames 2 and 3 at the bottom. Each is anchored at its
        // own outer corner, and Layout relies on the same numbering.
        corner->SetAnchor(i % 2 == 1 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
        corner->SetAlpha(0, 0);
    }
}

bool HelpText::IsOverAnchor(float pointerX, float pointerY) const
{
    // The hit test is given the image's centre, while anchorRect holds its top left, hence the
    // added halves.
    if (anchorImage)
        return anchorImage->HitTestEx(pointerX, pointerY, anchorRect.x + anchorImage->halfWidth,
                                      anchorRect.y + anchorImage->halfHeight, 1, 1, 0, false, anchorThreshold);
    return anchorRect.Contains(pointerX, pointerY);
}

void HelpText::UpdateHover(float pointerX, float pointerY)
{
    if (!IsOverAnchor(pointerX, pointerY)) {
        Stop();
        return;
    }
    // The panel's size is applied to the text position; Layout then puts the panel 4 further left
    // and 2 higher.
    x = KeepInside(pointerX + pointerOffsetX, static_cast<float>(panel.image.frameWidth), bounds.x, bounds.width);
    y = KeepInside(pointerY + pointerOffsetY, static_cast<float>(panel.image.frameHeight), bounds.y, bounds.height);
}

void HelpText::SetPointerOffset(float dx, float dy)
{
    pointerOffsetX = dx;
    pointerOffsetY = dy;
}

void HelpText::SetAnchorImage(MaskResource* image, float imageX, float imageY)
{
    anchorImage = image;
    anchorRect.Set(imageX, imageY, 0, 0);
}

void HelpText::SetFade(float fade)
{
    // Panel and text take the fade here, edges and corners only in Layout, so a Layout must follow
    // for the frame to match.
    alphaFactor = fade;
    panel.SetAlpha(0, panelAlpha * fade);
    text.SetAlpha(fade);
}

void HelpText::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    if (state == 0 && clock > 0) {
        SetFade(std::min(clock / fadeInSeconds, 1.0f));
        // The hold is counted from the start of the fade-in. Up to 30 characters stay for the
        // minimum of 4 seconds, since 30 gives 3.9; 40 characters stay for 5.2.
        const float hold = std::max(holdPerCharacter * static_cast<float>(text.GetText().count), shortestHold);
        if (clock >= hold) {
            state = 5;
            // Zero keeps the block below from running in this update, so the fade-out begins with
            // the next one.
            clock = 0;
        }
    }
    if (state == 5 && clock > 0) {
        SetFade(std::max(1 - clock / fadeOutSeconds, 0.0f));
        if (clock >= fadeOutSeconds) {
            Stop();
            return;
        }
    }
    // Runs on each active update, since the pointer may have moved the box even when the fade has
    // not changed.
    Layout();
}

void HelpText::Layout()
{
    const auto width = static_cast<float>(panel.image.frameWidth);
    const auto height = static_cast<float>(panel.image.frameHeight);
    const float left = x - panelLeft;
    const float top = y - panelRaise;
    panel.SetPosition(left, top, 0);
    panel.Commit();
    topEdge.SetPosition(left + edgeInset, top - edgeOutset, 0);
    bottomEdge.SetPosition(left + edgeInset, top + height + edgeOutset, 0);
    for (Sprite* edge : {&topEdge, &bottomEdge}) {
        edge->SetAlpha(0, edgeAlpha * alphaFactor);
        edge->Commit();
    }
    for (std::int32_t i = 0; i < corners.count; ++i) {
        Sprite& corner = corners[i];
        corner.SetPosition(i % 2 == 1 ? left + width + cornerOutset : left - cornerOutset,
                           i >= 2 ? top + height + cornerOutset : top - cornerOutset, 0);
        corner.SetAlpha(0, alphaFactor);
        corner.Commit();
    }
    text.SetPosition(x, y);
    text.Commit();
}

void HelpText::Stop()
{
    state = -1;
    clock = 0;
}

void HelpText::Render()
{
    // Hides the box without stopping it: Update does not check either condition, so the hold time
    // keeps running.
    if (state < 0 || IsMenuActive() || IsInputBlocked())
        return;
    // The panel goes first, as the frame and the text lie on top of it.
    panel.Render();
    topEdge.Render();
    bottomEdge.Render();
    for (std::int32_t i = 0; i < corners.count; ++i)
        corners[i].Render();
    text.Render();
}
