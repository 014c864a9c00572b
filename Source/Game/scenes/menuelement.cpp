/*
 * Holds what the pages share: the fade, the Escape key and the drawing of the layers. A page's
 * Update calls Fade, which carries the state from opening to open and from closing to stopped,
 * while Close only starts the way out.
 */
#include "Game/scenes/menuelement.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/sprite.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Port/w32/virtualkeys.h"

#include <algorithm>

MenuElement::MenuElement()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void MenuElement::Render()
{
    if (!IsActive())
        return;
    layers.Sort(true);
    layers.Render();
}

void MenuElement::Stop()
{
    state = stateStopped;
    timer = 0;
}

void MenuElement::Close()
{
    if (state != stateOpening && state != stateOpen)
        return;
    state = stateClosing;
    timer = 0;
}

float MenuElement::Fade(float seconds, float alpha)
{
    timer += seconds;
    openClock += seconds;
    if (state == stateOpening && timer > 0) {
        alpha = std::min(1.0f, timer / fadeSeconds);
        if (timer >= fadeSeconds) {
            state = stateOpen;
            // The surplus counts towards the open state: 0.32 s leaves 0.02.
            timer -= fadeSeconds;
            // Input is handled in the same frame the page opens. If Escape closes it here, timer
            // is 0 again, so the closing branch below is skipped and this frame keeps alpha 1.
            HandleInput();
        }
    }
    if (state == stateOpen)
        alpha = 1;
    if (state == stateClosing && timer > 0) {
        alpha = 1 - std::min(1.0f, timer / fadeSeconds);
        if (timer >= fadeSeconds)
            Stop();
    }
    return alpha;
}

void MenuElement::HandleCommonInput()
{
    if (keyboard->WasPressed(VK_ESCAPE))
        Close();
    mouse->ClearUnsetCursor();
}

void MenuElement::SetupBand(Sprite& band, float height, float anchorX, float x, float y)
{
    band.SetImageRect(nullptr, 0, 0, ScreenWidthF(), height);
    band.SetBlend(0, vertexColourBlend);
    band.SetColor(0xFF000000);
    band.SetAnchor(anchorX, 0);
    band.SetPosition(x, y, 0);
    band.SetDepth(1);
    band.SetAlpha(0, 0);
}
