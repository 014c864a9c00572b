/*
 * Each frame Update turns the mouse position and left button into hover, held, clicked and state;
 * Layout then fades the images towards that state and places images and texts, and Render draws
 * them. Elements are indexed by state number, so one value picks the image, the text and the fade
 * direction. Hit rectangle, images and texts share one offset and move together. The click flag
 * lasts until the next Update, so an owner has to read it before then.
 */
#include "Game/gameui/buttonview.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"

#include <algorithm>

namespace {
constexpr float disabledTextFactor = 0.5f;
}

ButtonViewElement::ButtonViewElement(float factor) : alphaFactor(factor) { sprite.SetAlpha(0, 0); }

ButtonView::ButtonView() : mouse(InputDevicePool::Instance()->GetMouse())
{
    elements.Resize(elementCount);
    for (std::int32_t i = 0; i < elementCount; ++i)
        elements.Add(i == stateDisabled ? disabledTextFactor : 1.0f);
}

// The rectangle, offset, images, texts and selected flag are kept. The loop starts above the
// normal image, whose alpha Layout sets outright.
void ButtonView::Reset()
{
    alpha = 1;
    state = stateNormal;
    hover = held = clicked = false;
    enabled = true;
    for (std::int32_t i = stateOver; i < elementCount; ++i)
        elements[i].sprite.SetAlpha(0, 0);
}

void ButtonView::SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    rect = Rect{x, y, width, height};
}

void ButtonView::SetOffset(float x, float y) { offset = Vector2{x, y}; }

void ButtonView::SetElementImageRect(std::int32_t element, ITexture* image, std::int32_t x, std::int32_t y,
                                     std::int32_t width, std::int32_t height, std::int32_t blendPreset)
{
    if (rect.width == 0 || rect.height == 0)
        rect = Rect{0, 0, width, height};
    Sprite& sprite = elements[element].sprite;
    sprite.SetImageRect(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height));
    sprite.SetBlend(0, blendPreset);
}

void ButtonView::SetElementImage(std::int32_t element, ITexture* image)
{
    elements[element].sprite.SetImage(image, false);
}

void ButtonView::SetElementFont(std::int32_t element, Font* font, std::uint32_t flags)
{
    TextBox8& text = elements[element].text;
    text.SetFont(font);
    text.SetFlags(flags);
}

void ButtonView::SetElementTextOffset(std::int32_t element, std::int32_t x, std::int32_t y)
{
    elements[element].textOffsetX = x;
    elements[element].textOffsetY = y;
}

void ButtonView::SetElementOffset(std::int32_t element, float x, float y)
{
    elements[element].spriteOffset = Vector2{x, y};
}

void ButtonView::SetElementAlphaFactor(std::int32_t element, float factor) { elements[element].alphaFactor = factor; }

void ButtonView::SetText(const char16_t* text)
{
    for (std::int32_t i = 0; i < elementCount; ++i)
        elements[i].text.SetText(text);
}

void ButtonView::SetFlip(bool flipX, bool flipY)
{
    for (std::int32_t i = 0; i < elementCount; ++i) {
        elements[i].sprite.SetFlipX(flipX);
        elements[i].sprite.SetFlipY(flipY);
    }
}

void ButtonView::SetPixelSnap(bool on)
{
    for (std::int32_t i = 0; i < elementCount; ++i)
        elements[i].text.SetPixelSnap(on);
}

// Acts only on a change, so an owner may call it every frame. Disabling swaps the images at once,
// while after enabling Layout fades the disabled image out.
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
    // Cleared before the disabled return, so a button that was switched off does not repeat last
    // frame's click.
    hover = clicked = false;
    if (!enabled) {
        state = stateDisabled;
        return;
    }
    float point[2] = {static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                      static_cast<float>(mouse->GetAxis(MouseDevice::axisY))};
    ScreenToWorld(point);
    const FRect area{static_cast<float>(rect.x) + offset.x, static_cast<float>(rect.y) + offset.y,
                     static_cast<float>(rect.width), static_cast<float>(rect.height)};
    const bool downNow = mouse->buttons[MouseDevice::buttonLeft] != 0;
    const bool downBefore = mouse->previousButtons[MouseDevice::buttonLeft] != 0;
    if (area.Contains(point[0], point[1])) {
        hover = true;
        mouse->SetCursor(hoverCursor, depth);
        // Sounds on entry only: with the mouse button up, or when a press that began here is
        // dragged back in. A press brought in from elsewhere stays silent, as does an entry while
        // a recent hover sound still plays.
        if (!wasHover && (held || !downNow) && CountPlayingSample(hoverSound.data, hoverSoundRecent) == 0)
            PlaySfx(hoverSound.data, 0);
        if (!downNow) {
            state = stateOver;
            // A click needs the press to have begun on this button; held carries that over from an
            // earlier frame.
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
        // While held, leaving the rectangle keeps the down state, so the pointer can return and
        // still click.
        if (!held)
            state = stateNormal;
    }
    // Comes last because the click test needs held. A release outside drops the press without a
    // click, and the state returns to normal in the next Update.
    if (!downNow)
        held = false;
}

void ButtonView::Layout(float seconds)
{
    for (std::int32_t i = 0; i < elementCount; ++i) {
        ButtonViewElement& element = elements[i];
        TextBox8& text = element.text;
        text.SetPosition(offset.x, offset.y);
        text.SetRect(rect.x + element.textOffsetX, rect.y + element.textOffsetY, rect.width, rect.height);
        text.SetAlpha(alpha * element.alphaFactor);
        text.Commit();
        if (!element.HasImage())
            continue;
        Sprite& sprite = element.sprite;
        // The normal image is the base at the button's alpha. The state's image fades in over it
        // and those above fade out; images between the two keep their alpha, so over stays lit
        // under down. At 60 frames a second a step is 12 / 60 = 0.2, five frames for a full fade.
        if (i == stateNormal)
            sprite.SetAlpha(0, alpha);
        else if (i == state)
            sprite.SetAlpha(0, std::min(sprite.GetAlpha(0) + fadeRate * seconds, alpha));
        else if (i > state)
            sprite.SetAlpha(0, std::max(sprite.GetAlpha(0) - fadeRate * seconds, 0.0f));
        sprite.SetPosition(offset.x + element.spriteOffset.x, offset.y + element.spriteOffset.y, 0);
        sprite.Commit();
    }
}

void ButtonView::Render()
{
    for (std::int32_t i = 0; i < elementCount; ++i)
        if (elements[i].HasImage())
            elements[i].sprite.Render();
    elements[state].text.Render();
}
