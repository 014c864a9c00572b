#include "Game/gameui/buttonview.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/soundeffects.h"

#include <algorithm>

namespace {
constexpr float hoverSoundRecent = 0.1f; // seconds a playing hover sound counts as new
}

ButtonView::ButtonView() : mouse(InputDevicePool::Instance()->GetMouse())
{
    Reset();
}

void ButtonView::Reset()
{
    alpha = 1;
    state = stateNormal;
    hover = held = clicked = false;
    enabled = true;
    for (std::int32_t i = 1; i < elementCount; ++i)
        elements[i].sprite.SetAlpha(0, 0);
}

void ButtonView::SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    rect = Rect{x, y, width, height};
}

void ButtonView::SetOffset(float x, float y)
{
    offsetX = x;
    offsetY = y;
}

void ButtonView::SetElementImageRect(std::int32_t element, ITexture* image, std::int32_t x, std::int32_t y,
                                     std::int32_t width, std::int32_t height, std::int32_t blendPreset)
{
    if (rect.width == 0 || rect.height == 0)
        rect = Rect{0, 0, width, height};
    Element& target = elements[element];
    target.sprite.SetImageRect(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                               static_cast<float>(height));
    target.sprite.SetBlend(0, blendPreset);
    target.hasImage = true;
}

void ButtonView::SetElementOffset(std::int32_t element, float x, float y)
{
    elements[element].offsetX = x;
    elements[element].offsetY = y;
}

void ButtonView::SetEnabled(bool on)
{
    if (!on && enabled) {
        state = stateDisabled;
        elements[stateOver].sprite.SetAlpha(0, 0);
        elements[stateDown].sprite.SetAlpha(0, 0);
        elements[stateDisabled].sprite.SetAlpha(0, 1);
    } else if (on && !enabled) {
        state = stateNormal;
        hover = false;
    }
    enabled = on;
}

void ButtonView::Update()
{
    const bool wasHover = hover;
    hover = clicked = false;
    if (!enabled) {
        state = stateDisabled;
        return;
    }
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const FRect area{static_cast<float>(rect.x) + offsetX, static_cast<float>(rect.y) + offsetY,
                     static_cast<float>(rect.width), static_cast<float>(rect.height)};
    const bool downNow = mouse->buttons[MouseDevice::buttonLeft] != 0;
    const bool downBefore = mouse->previousButtons[MouseDevice::buttonLeft] != 0;
    if (area.Contains(x, y)) {
        hover = true;
        mouse->SetCursor(hoverCursor, depth);
        if (!wasHover && (held || !downNow) && CountPlayingSample(hoverSound.data, hoverSoundRecent) == 0)
            PlaySfx(hoverSound.data, 0);
        if (!downNow) {
            state = stateOver;
            if (downBefore && held) {
                clicked = true;
                PlaySfx(clickSound.data, 0);
            }
        } else if (!downBefore) {
            state = stateDown;
            held = true;
        }
    } else {
        mouse->ClearUnsetCursor();
        if (!held)
            state = stateNormal;
    }
    if (!downNow)
        held = false;
}

void ButtonView::Layout(float seconds)
{
    for (std::int32_t i = 0; i < elementCount; ++i) {
        Element& element = elements[i];
        if (!element.hasImage)
            continue;
        Sprite& sprite = element.sprite;
        if (i == 0)
            sprite.SetAlpha(0, alpha);
        else if (i == state)
            sprite.SetAlpha(0, std::min(sprite.GetAlpha(0) + fadeRate * seconds, alpha));
        else if (i > state)
            sprite.SetAlpha(0, std::max(sprite.GetAlpha(0) - fadeRate * seconds, 0.0f));
        sprite.SetPosition(offsetX + element.offsetX, offsetY + element.offsetY, 0);
        sprite.Commit();
    }
}

void ButtonView::Render()
{
    for (Element& element : elements)
        if (element.hasImage)
            element.sprite.Render();
}
