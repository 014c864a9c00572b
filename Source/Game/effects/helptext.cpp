#include "Game/effects/helptext.h"

#include "Engine/Win32/gameprocess.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>

HelpText::HelpText()
{
    box.SetFlags(textAlignLeft | textMultiLine);
}

void HelpText::Show(const FRect& anchorZone, const char16_t* text, std::int32_t showTag)
{
    box.SetFont(dynamic_cast<Font*>(ResourceLoader::Instance()->Find("font_talking")));
    box.SetRect(0, 0, wrapWidth, GameProcess::GetScreenHeight());
    box.SetText(text);
    anchor = anchorZone;
    anchorImage = nullptr;
    bounds.Set(0, 0, static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()));
    tag = showTag;
    state = 0;
}

void HelpText::SetAnchorImage(MaskResource* image, float x, float y)
{
    anchorImage = image;
    anchorImageX = x;
    anchorImageY = y;
    anchor.Set(x, y, 0, 0);
}

void HelpText::UpdateHover(float x, float y)
{
    if (state < 0)
        return;
    const bool over = anchorImage ? anchorImage->HitTest(x, y, anchorImageX, anchorImageY, 1.0f, 0.0f)
                                  : anchor.Contains(x, y);
    if (!over) {
        Stop();
        return;
    }
    const float width = static_cast<float>(box.GetMaxLineWidth());
    const float height = static_cast<float>(box.GetTextHeight());
    const float left = std::max(bounds.x, std::min(x + pointerOffsetX, bounds.x + bounds.width - width));
    const float top = std::max(bounds.y, std::min(y + pointerOffsetY, bounds.y + bounds.height - height));
    box.SetPosition(left, top);
}

// The text's quads are written here, while the frame's vertex buffers are open.
void HelpText::Update(float)
{
    if (state >= 0)
        box.Commit();
}

void HelpText::Stop()
{
    state = -1;
}

void HelpText::Render()
{
    if (state >= 0)
        box.Render();
}
