/*
 * Runs a small state machine that fades instructions in over a darkened screen, driven by clicks
 * or a call to Open. Setup has to come first, since it takes the state from off to closed; while
 * off, input, update and drawing do nothing. HandleInput and Open just switch the state and zero
 * the timer; Update then turns the timer into the opacity of backdrop and text and moves the state
 * on when a fade has run out.
 */
#include "Game/gameui/puzzleinfo.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/textflags.h"

#include <algorithm>
#include <initializer_list>

namespace {
constexpr const char* sheetName = "ui_inventory";
constexpr const char* fontName = "font_subtitle";
constexpr std::uint32_t centred = 0x24;
constexpr float emblemScale = 0.85f;
constexpr float buttonHalf = 64; // the button image's half size

} // namespace

PuzzleInfo::PuzzleInfo() : mouse(InputDevicePool::Instance()->GetMouse()) {}

void PuzzleInfo::Setup(const WideString& text)
{
    Stop();
    SetupBackdrop(backdrop);

    ITexture* sheet = FindTexture(sheetName);
    emblem.SetImageRect(sheet, 256, 384, 128, 128);
    emblem.SetAnchor(0.5f, 0.5f);
    emblem.SetAlpha(0, 1);
    emblem.SetRotation(0);
    emblem.SetScale(emblemScale, emblemScale);

    button.Reset();
    button.SetElementImageRect(ButtonView::stateNormal, sheet, 256, 256, 128, 128, alphaBlend);
    for (std::int32_t element : {ButtonView::stateOver, ButtonView::stateDown, ButtonView::stateDisabled})
        button.SetElementImageRect(element, sheet, 384, 256, 128, 128, alphaBlend);
    // The 80 x 80 rectangle is centred in the 128 x 128 image: 24 + 40 = 64, the point that
    // buttonHalf puts on the emblem's centre.
    button.SetRect(24, 24, 80, 80);
    button.SetAlpha(1);
    button.SetEnabled(true);

    SetupTextBox(instructionText, FindFont(fontName), wrappedCentred, 128, 16, 1024, 512);
    instructionText.SetText(text.data);
    SetupTextBox(continueText, FindFont(fontName), centred, 0, 512, GameProcess::GetScreenWidth(), 128);
    SetExpandedText(continueText, u"ClickToContinue");

    timer = totalTime = 0;
    state = stateClosed;
}

void PuzzleInfo::Open()
{
    if (state != stateClosed)
        return;
    state = stateOpening;
    timer = 0;
}

void PuzzleInfo::HandleInput()
{
    if (!IsActive())
        return;
    button.Update();
    // Clicks during a fade are dropped, so input can't reverse one halfway.
    if (button.IsClicked() && (state == stateClosed || state == stateOpen)) {
        state = state == stateClosed ? stateOpening : stateClosing;
        timer = 0;
    }
    // A press on the button is left to the click test above; closing on the press as well could
    // let the release count as a click on the closed overlay and open it again.
    if (state == stateOpen && !button.IsHeld() && mouse->WasPressed(MouseDevice::buttonLeft)) {
        state = stateClosing;
        timer = 0;
    }
}

void PuzzleInfo::Update(float seconds)
{
    if (!IsActive())
        return;
    totalTime += seconds;
    timer += seconds;
    StepFade();
    PlaceEmblem(seconds);
    backdrop.Commit();
    instructionText.Commit();
    continueText.SetAlpha(instructionText.GetAlpha());
    continueText.Commit();
}

// The backdrop darkens and the instructions fade in while opening, the reverse while
// closing.
void PuzzleInfo::StepFade()
{
    if (timer <= 0)
        return;
    float shown;
    if (state == stateOpening) {
        // At 0.15 of 0.3 seconds shown is 0.5 and the backdrop's alpha 0.375. The step that passes
        // the end is clamped to 1, so the fade finishes at full strength.
        shown = std::min(timer / openSeconds, 1.0f);
        if (timer > openSeconds) {
            state = stateOpen;
            timer = 0;
        }
    } else if (state == stateClosing) {
        shown = 1 - std::min(timer / closeSeconds, 1.0f);
        if (timer > closeSeconds) {
            state = stateClosed;
            timer = 0;
        }
    } else {
        return;
    }
    backdrop.SetAlpha(0, darkness * shown);
    instructionText.SetAlpha(shown);
}

// The emblem keeps its distance from the visible area's top right corner on any display
// and spins faster while the pointer is over the button, which follows it.
void PuzzleInfo::PlaceEmblem(float seconds)
{
    const auto offsetX = static_cast<float>(GameProcess::GetViewOffsetX());
    const auto offsetY = static_cast<float>(GameProcess::GetViewOffsetY());
    emblem.SetPosition(ScreenWidthF() - offsetX - cornerDistance, offsetY + cornerDistance, 0);
    // The speeds are a full turn in 5 seconds and in 25. Adding to the current rotation avoids a
    // jump when the speed changes.
    emblem.SetRotation(emblem.rotation + seconds * (button.IsHover() ? hoverSpin : idleSpin));
    emblem.Commit();
    button.SetOffset(emblem.x - buttonHalf, emblem.y - buttonHalf);
    button.Layout(seconds);
}

void PuzzleInfo::Stop()
{
    state = stateOff;
    timer = 0;
}

void PuzzleInfo::Render()
{
    if (!IsActive())
        return;
    const CanvasPixels pixels;
    // Drawn in list order: button and emblem come after the backdrop and so aren't darkened by it.
    for (RenderLayer* layer :
         std::initializer_list<RenderLayer*>{&backdrop, &instructionText, &continueText, &button, &emblem})
        layer->Render();
}
