/*
 * Turns the mouse position into a value from 0 to 1 along a track, and that value back into the
 * place of a knob. Setup fixes the geometry and the hit rectangle, and must run first. Update then
 * changes hover, dragging and value from the mouse, Layout places and fades the sprites from those
 * fields, and Render draws them. Layout has to follow Update in the frame, or the knob trails the
 * pointer by one frame.
 */
#include "Game/gameui/uislider.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>

namespace {

constexpr const char* sliderImage = "ui_dialog";
constexpr float unscaledTrack = 256;
constexpr float knobInset = 33;     // knob centre at value 0, from the track's left end
constexpr float knobTravelCut = 65; // track length the knob does not travel
constexpr float knobLift = 3;

} // namespace

UISlider::UISlider() : mouse(InputDevicePool::Instance()->GetMouse()) {}

void UISlider::Setup(float atX, float atY, float length, float thickness, float startValue)
{
    x = atX;
    y = atY;
    value = startValue;
    horizontal = thickness < length;
    alpha = 1;

    ITexture* image = ResourceLoader::Instance()->FindPicture(sliderImage);
    for (Sprite* round : {&knob, &glow}) {
        round->SetAnchor(0.5f, 0.5f);
        round->SetPosition(x, y, 0);
        // The sprites stay invisible until Layout gives them the slider's own alpha.
        round->SetAlpha(0, 0);
    }
    knob.SetImageRect(image, 100, 868, 56, 56);
    glow.SetImageRect(image, 164, 868, 56, 56);
    trackCount = 1;
    track.SelectInstance(0);
    track.SetImageRect(image, 224, 896, 256, 32);
    track.SetAnchor(0, 0.5f);
    track.SetPosition(x, y, 0);
    track.SetAlpha(0, 0);
    // Both axes take the same factor, so a shorter track is also thinner: a length of 128 scales
    // the picture by 0.5.
    track.SetScale(length / unscaledTrack, length / unscaledTrack);

    trackLength = static_cast<float>(track.image.frameWidth);
    hitRect = Rect{TruncateToInt32(x), TruncateToInt32(y - thickness / 2), TruncateToInt32(length),
                   TruncateToInt32(thickness)};
    hover = dragging = false;
}

void UISlider::Update()
{
    float point[2] = {static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                      static_cast<float>(mouse->GetAxis(MouseDevice::axisY))};
    ScreenToWorld(point);
    const std::int32_t pointerX = TruncateToInt32(point[0]);
    const std::int32_t pointerY = TruncateToInt32(point[1]);
    const bool leftDown = mouse->buttons[MouseDevice::buttonLeft] != 0;
    if (hitRect.Contains(pointerX, pointerY)) {
        mouse->SetCursor(hoverCursor, depth);
        // Hover needs the button up, so a drag that began elsewhere and crosses the slider neither
        // lights the knob nor plays the sound.
        if (!leftDown) {
            if (!hover)
                PlaySfx("sfx.mouseover", 0);
            hover = true;
        }
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            dragging = true;
    } else {
        mouse->ClearUnsetCursor();
        hover = false;
    }
    // A drag goes on outside the hit rectangle, and the clamp holds the value at the ends. With
    // trackLength 256, a pointer 128 right of x gives (128 - 24) / 208 = 0.5, which Layout draws
    // at 33 + 191 * 0.5 = 128.5.
    if (dragging)
        value = std::clamp((static_cast<float>(pointerX) - (x + knobMargin)) / (trackLength - 2 * knobMargin), 0.0f,
                           1.0f);
    // The release is handled after the value, so the pointer's place in the release frame still
    // counts.
    if (!leftDown)
        dragging = false;
}

void UISlider::Layout()
{
    for (std::int32_t i = 0; i < trackCount; ++i) {
        track.SelectInstance(i);
        track.SetPosition(x + static_cast<float>(i * trackStep), y, 0);
        track.SetAlpha(0, alpha);
        track.Commit();
    }
    const float knobX = x + knobInset + (trackLength - knobTravelCut) * value;
    knob.SetPosition(knobX, y - knobLift, 0);
    knob.SetAlpha(0, alpha);
    knob.Commit();
    glow.SetPosition(knobX, y - knobLift, 0);
    glow.SetAlpha(0, hover || dragging ? alpha : 0.0f);
    glow.Commit();
}

void UISlider::Render()
{
    for (std::int32_t i = 0; i < trackCount; ++i) {
        track.SelectInstance(i);
        track.Render();
    }
    knob.Render();
    glow.Render();
}

void UISlider::SetAlpha(float newAlpha) { alpha = std::clamp(newAlpha, 0.0f, 1.0f); }
