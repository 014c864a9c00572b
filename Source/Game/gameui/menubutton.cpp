/*
 * Runs one menu button through appearing, shown, hiding and hidden, and lays out its sprites and
 * captions. Setup resets the rectangle, the offset and the gears, so SetRect, SetOffset and
 * SetGears must follow it. HandleInput turns pointer and keyboard into hover and clicked, Update
 * moves appear and glow, and the layout methods turn these into alphas for Render. A click lasts
 * only until the next HandleInput, which Update also calls once when the appearing ends.
 */
#include "Game/gameui/menubutton.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/dialogimage.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float buttonGearImageSize = 96;
constexpr float gear1Size = 54;
constexpr float gear2Size = 42;
constexpr float gearTurnRate = 0.4f * pi; // radians per second while hovered
constexpr float glowRise = 12;
constexpr float glowFall = 8;
constexpr float disabledTextAlpha = 0.6f;
constexpr float disabledImageX = 448;
} // namespace

MenuButton::MenuButton()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void MenuButton::Setup(const char16_t* caption, std::int32_t buttonId)
{
    Font* font = FindFont("font_titlebutton");
    // Both boxes hold the same caption and Update shows one of them by alpha, so enabled can
    // change without setting the text again.
    for (TextBox8* box : {&text, &disabledText}) {
        box->SetFont(font);
        box->SetFlags(textFlags);
        box->SetText(caption);
    }
    SetDialogImage(frame, 0, 928, 224, 96);
    frame.SetAlpha(0, 0);
    SetDialogImage(bracket, 480, 864, 32, 64);
    bracket.SetAnchor(0, 1);
    bracket.SetAlpha(0, 0);
    for (Sprite* gear : {&gear1, &gear2}) {
        SetDialogImage(*gear, 928, 256, buttonGearImageSize, buttonGearImageSize);
        gear->SetAnchor(0.5f, 0.5f);
        gear->SetRotation(globalRng.RandomFloat(0, twoPi));
        gear->SetAlpha(0, 0);
    }
    rect = Rect{};
    alpha = 1;
    offset = Vector2{};
    state = -1;
    timer = 0;
    appear = glow = 0;
    id = buttonId;
    enabled = true;
    gearsShown = true;
    gearSpread = 0;
    hover = clicked = pressed = focused = false;
}

void MenuButton::SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    // A button 100 wide at x 200 becomes 224 wide at x 138, its centre staying at 250.
    if (width < minWidth) {
        x -= (minWidth - width) / 2;
        width = minWidth;
    }
    rect = Rect{x, y, width, height};
    text.SetRect(x, y, width, height);
    disabledText.SetRect(x, y, width, height);
}

void MenuButton::SetGears(bool shown, float spread)
{
    gearsShown = shown;
    gearSpread = spread;
}

void MenuButton::Show(float delay)
{
    // The negative timer is the delay: Update leaves appear at 0 until the timer passes 0.
    timer = -delay;
    appear = 0;
    state = 0;
    hover = pressed = clicked = false;
    text.SetPixelSnap(true);
    disabledText.SetPixelSnap(true);
}

void MenuButton::Hide()
{
    if (state == 2)
        return;
    state = 2;
    timer = 0;
}

void MenuButton::Stop()
{
    state = -1;
    timer = 0;
}

void MenuButton::HandleInput()
{
    const bool wasHover = hover;
    hover = clicked = false;
    if (!enabled || state < 0 || state == 2)
        return;
    float point[2] = {static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                      static_cast<float>(mouse->GetAxis(MouseDevice::axisY))};
    ScreenToWorld(point);
    // The rectangle is stored without the offset, so the pointer is moved back by it before the
    // test.
    const auto px = static_cast<std::int32_t>(point[0] - offset.x);
    const auto py = static_cast<std::int32_t>(point[1] - offset.y);
    const bool downNow = mouse->GetButton(MouseDevice::buttonLeft) != 0;
    if (rect.Contains(px, py)) {
        hover = true;
        mouse->SetCursor(hoverCursor, depth);
        // Sounds only on entering, not while appearing, and not when a press begun elsewhere is
        // dragged onto the button.
        if (state != 0 && !wasHover && (pressed || !downNow) &&
            CountPlayingSample("sfx.buttonover", hoverSoundRecent) == 0)
            PlaySfx("sfx.buttonover", 0);
        // A click needs a press and a later release, both over the button. Dragging off and back
        // while holding still counts, since leaving does not clear pressed.
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            pressed = true;
        else if (mouse->WasReleased(MouseDevice::buttonLeft) && pressed)
            clicked = true;
    } else {
        mouse->ClearUnsetCursor();
    }
    // Cleared only after the release test above, which needs pressed in the very frame the mouse
    // button goes up.
    if (!downNow)
        pressed = false;
    if (focused && keyboard->WasPressed(VK_RETURN))
        clicked = true;
}

void MenuButton::Update(float seconds)
{
    if (state < 0)
        return;
    timer += seconds;
    if (state == 0 && timer > 0) {
        appear = std::min(timer / appearSeconds, 1.0f);
        if (timer >= appearSeconds) {
            // Called while state is still 0, so that a pointer already resting here sets hover
            // without the sound.
            HandleInput();
            state = 1;
            timer = 0;
        }
    }
    if (state == 2 && timer > 0) {
        const float f = std::min(timer / pulseSeconds, 1.0f);
        // A focused button's glow swings while hiding: 1.0 at f = 1/6, 0.6 at f = 1/2 and 0.8 at f
        // = 1.
        if (focused)
            glow = 0.8f + 0.2f * std::sin(3 * pi * f);
        // appear is left alone during the 0.22 seconds of the pulse, then falls from 1 to 0 over
        // 0.25 seconds; at 0.345 it is 0.5.
        if (timer >= pulseSeconds)
            appear = 1 - (timer - pulseSeconds) / appearSeconds;
        if (appear <= 0) {
            appear = 0;
            state = -1;
            timer = 0;
        }
    } else if (state != 2) {
        glow = enabled && hover ? std::min(glow + glowRise * seconds, 1.0f) : std::max(glow - glowFall * seconds, 0.0f);
    }
    const float x = static_cast<float>(rect.x + static_cast<std::int32_t>(offset.x));
    // The frame, 96 high, is centred on the rectangle: a height of 64 puts it 16 above the top.
    const float y = static_cast<float>(rect.y + static_cast<std::int32_t>(offset.y) + (rect.height - 96) / 2);
    const float t = appear * alpha;
    // A width of 320 gives (320 - 192) / 32 = 4, a middle of 128 between two ends of 96.
    const float stretch = std::max(static_cast<float>(rect.width - 192) / 32, 1.0f);
    LayoutFrame(x, y, t, stretch);
    LayoutGears(x, y, t, stretch, seconds);
    text.SetAlpha(enabled ? t * t : 0);
    disabledText.SetAlpha(enabled ? 0 : disabledTextAlpha * t * t);
    for (TextBox8* box : {&text, &disabledText}) {
        box->SetPosition(offset.x, offset.y);
        box->Commit();
    }
}

void MenuButton::LayoutFrame(float x, float y, float t, float stretch)
{
    const float u = enabled ? 0 : disabledImageX;
    struct Piece {
        float sourceX, sourceWidth, atX, scaleX, alpha;
    };
    const float rightX = x + 96 + 32 * stretch;
    // The glow pieces lie exactly on the frame pieces and differ in alpha, which follows glow. A
    // disabled button takes its frame pieces from source x 448 onward.
    const Piece pieces[frameInstances] = {
        {u, 96, x, 1, t},
        {u + 96, 32, x + 96, stretch, t},
        {u + 128, 96, rightX, 1, t},
        {224, 96, x, 1, t * glow},
        {320, 32, x + 96, stretch, t * glow},
        {352, 96, rightX, 1, t * glow},
    };
    for (std::int32_t i = 0; i < frameInstances; ++i) {
        const Piece& piece = pieces[i];
        frame.SelectInstance(i);
        frame.SetSourceRect(piece.sourceX, 928, piece.sourceWidth, 96);
        frame.SetPosition(piece.atX, y, 0);
        frame.SetScale(piece.scaleX, 1);
        frame.SetAlpha(0, piece.alpha);
        frame.Commit();
    }
}

void MenuButton::LayoutGears(float x, float y, float t, float stretch, float seconds)
{
    const float rightEnd = x + 192 + 32 * stretch;
    const float s = gearSpread;
    const float gearAlpha = gearsShown ? t : 0;
    // Positions at spread 1 mirror those at 0. The bracket is anchored at its left edge, so its
    // width of 32 is taken off as well; the gears are anchored at their centres.
    bracket.SetPosition(Lerp(x + 38, rightEnd - 32 - 38, s), y + 48, 0);
    gear1.SetPosition(Lerp(x + 36, rightEnd - 36, s), y + 26, 0);
    gear2.SetPosition(Lerp(x + 80, rightEnd - 80, s), y + 19, 0);
    gear1.SetScale(gear1Size / buttonGearImageSize, gear1Size / buttonGearImageSize);
    gear2.SetScale(gear2Size / buttonGearImageSize, gear2Size / buttonGearImageSize);
    if (hover) {
        // The turn is added to the angle already reached, so the gears stop and resume without a
        // jump. From spread 0.5 on they turn the other way.
        const float turn = (s >= 0.5f ? 1 : -1) * seconds * gearTurnRate;
        gear1.SetRotation(gear1.rotation + turn);
        gear2.SetRotation(gear2.rotation - turn * gear2Size / gear1Size);
    }
    for (Sprite* sprite : {&bracket, &gear1, &gear2}) {
        sprite->SetAlpha(0, gearAlpha);
        sprite->Commit();
    }
}

void MenuButton::Render()
{
    if (state < 0)
        return;
    bracket.Render();
    gear1.Render();
    gear2.Render();
    RenderInstances(frame, frameInstances);
    text.Render();
    disabledText.Render();
}
