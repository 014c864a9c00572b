/*
 * Runs a dial puzzle in a zoom window: dragging sets a target angle, the needle swings after it,
 * and a pressed button compares that target with its own angle. Load places the needle first, then
 * the buttons around it. Update recounts the finished interactions, animates needle and buttons
 * and passes the window's alpha on, while HandleInput changes the target, the button states and
 * busyState. That last value says what the held mouse button is doing: nothing, pressing button k,
 * or dragging, and letting go frees it.
 */
#include "Game/setpieces/forgegauge.h"

#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/completeacts.h"
#include "Strevan/Common/mathutil.h"

#include <cmath>

namespace {

constexpr float pivotX = 246; // from the window's corner
constexpr float pivotY = 305;
constexpr float needleDepth = 46;
constexpr float steamDepth = 41;
constexpr float buttonDepth = 42;
constexpr float springBackSeconds = 0.3f;
constexpr float sinkSpeed = 180; // pixels per second
constexpr float sinkDepth = 18;
constexpr float tipReach = 25;
constexpr float steamSpread = DegToRad(8);
constexpr std::int32_t pointerCursor = 3;
constexpr float cursorPriority = 2;

struct ButtonLayout {
    float footX, footY; // from the window's corner
    float targetAngle;
};
// All three targets are notches: numbers 0, 6 and 4 counted from -126 degrees in steps of 36, so
// -126, 90 and 18.
const ButtonLayout buttonLayouts[ForgeGauge::buttonCount] = {
    {134, 152, ForgeGauge::firstNotch},
    {268, 120, pi / 2},
    {386, 180, ForgeGauge::firstNotch + 4 * ForgeGauge::notchStep},
};

// A direction a on the screen, y pointing down.
Vector2 ScreenDirection(float a) { return Vector2{std::cos(a), -std::sin(a)}; }

} // namespace

ForgeGauge::ForgeGauge() { SetTypeName(u"Action_ForgeGauge"); }

// The sprites and the emitter are members of this class and are destroyed before the base class,
// so the inherited layer lets go of them first.
ForgeGauge::~ForgeGauge() { zoomLayer.Clear(); }

void ForgeGauge::Stop()
{
    Action_Zoom::Stop();
    stage = -1;
}

std::int32_t ForgeGauge::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_Zoom::Load(name, ownerPanel);
    if (!scene)
        return 0;
    // The gauge follows the height of the window's second picture.
    const float offsetY = zoomImages.count >= 2 ? zoomImages[1].imageY - window.y : 0;
    SetWholeImage(needleSprite, FindTexture("zoom.needle"));
    needleSprite.SetAnchor(0.359375f, 0.53125f);
    needleSprite.SetPosition(window.x + pivotX, window.y + pivotY + offsetY, 0);
    needleSprite.SetAlpha(0, 0);
    needleSprite.SetDepth(needleDepth);
    zoomLayer.Add(&needleSprite);
    steamEmitter.Reset();
    steamEmitter.SetDepth(steamDepth);
    zoomLayer.Add(&steamEmitter);
    buttons.Clear();
    // AddButton reads the needle's position to find each button's direction, so the needle is
    // placed before this loop.
    for (std::int32_t k = 0; k < buttonCount; ++k)
        AddButton(k, offsetY);
    needleAngle = 0;
    needleTarget = 0;
    stage = CountCompleteActs(*this);
    return 0;
}

void ForgeGauge::AddButton(std::int32_t k, float offsetY)
{
    const ButtonLayout& layout = buttonLayouts[k];
    ForgeGaugeItem& button = *buttons.Add();
    button.positionX = window.x + layout.footX;
    button.positionY = window.y + layout.footY + offsetY;
    button.targetAngle = layout.targetAngle;
    button.state = ForgeGaugeItem::stateUp;
    button.timer = 0;
    // The direction from the pivot to the foot, with y turned to point up. Button 0 lies 112
    // pixels left of and 153 above the pivot, giving about 126 degrees. It turns the picture and
    // the steam; the needle angle that locks the button is separate.
    const float theta = Atan2Safe(button.positionX - needleSprite.x, needleSprite.y - button.positionY);

    Sprite& sprite = button.buttonSprite;
    SetWholeImage(sprite, FindTexture("zoom.gaugebutton"));
    sprite.SetAnchor(0, 0.5f);
    sprite.SetAlpha(0, 0);
    sprite.SetPosition(button.positionX, button.positionY, 0);
    sprite.SetRotation(theta);
    sprite.SetDepth(buttonDepth);
    zoomLayer.Add(&sprite);

    ParticleShader0& steam = button.steamShader;
    StartPictureShader(steam, "cloud4", tintedBlend, 0.8f, 1.3f);
    steam.SetCenter(button.positionX, button.positionY, 0);
    steam.SetRectangle(1, 1, true);
    steam.SetDirectionAngle(theta - steamSpread, theta + steamSpread);
    steam.SetSpeed(150, 250);
    steam.SetDrag(0, 1.5f);
    steam.SetColors(0xFFE4E4E4, 0xFF989898);
    steam.SetSize(0.25f, 0.25f);
    AddKeys(steam, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.3f}, {0.6f, 0.1f}, {1, 0}});
    AddKeys(steam, &ParticleShader0::AddSizeKey, {{0, 0.2f}, {0.5f, 0.4f}, {1, 1.2f}});
    // Shader, source group and button share the index k. The emitter is given a pointer into the
    // pool's item, so the item must stay in place while the emitter runs.
    steamEmitter.SetShader(k, &steam);
    steamEmitter.SetGroupAlpha(k, 0);
}

void ForgeGauge::Update(float seconds)
{
    Action_Zoom::Update(seconds);
    if (!IsActive())
        return;
    stage = CountCompleteActs(*this);
    SwingNeedle(seconds);
    const float alpha = zoomImages.count >= 2 ? zoomImages[1].GetAlpha(0) : windowAlpha;
    for (std::int32_t k = 0; k < buttons.count; ++k)
        StepButton(k, seconds, alpha);
    steamEmitter.Update(seconds);
    // The needle stays visible at later stages too, whereas HandleInput wants exactly
    // playableStage.
    needleSprite.SetAlpha(0, stage >= playableStage ? windowAlpha : 0);
    needleSprite.SetRotation(needleAngle);
    needleSprite.Commit();
}

// At least 10 degrees a second, faster the farther off; never past the target.
void ForgeGauge::SwingNeedle(float seconds)
{
    const float error = needleTarget - needleAngle;
    // With 20 degrees to go the speed is 4 x 20 + 10 = 90 degrees a second. The constant part lets
    // the needle arrive instead of creeping ever closer.
    const float speed = 4 * error + DegToRad(10) * SignOf(error);
    needleAngle += speed * seconds;
    if (SignOf(needleTarget - needleAngle) != SignOf(speed))
        needleAngle = needleTarget;
}

void ForgeGauge::StepButton(std::int32_t k, float seconds, float alpha)
{
    ForgeGaugeItem& button = buttons[k];
    button.timer += seconds;
    if (button.state == ForgeGaugeItem::stateWrong && button.timer > springBackSeconds) {
        button.state = ForgeGaugeItem::stateUp;
        button.timer = 0;
    }
    Sprite& sprite = button.buttonSprite;
    if (button.state != ForgeGaugeItem::stateUp) {
        // Fully sunk after 0.1 s. A wrong press stays down until 0.3 s, a locked button for good.
        const float sink = Clamped(sinkSpeed * button.timer, 0, sinkDepth);
        const Vector2 axis = ScreenDirection(sprite.rotation);
        // The axis points away from the pivot, so subtracting it sinks the button inwards.
        sprite.SetPosition(button.positionX - sink * axis.x, button.positionY - sink * axis.y, 0);
        // One source per button: without this check each frame spent down would add another.
        if (steamEmitter.CountSources(k) == 0) {
            const Vector2 rate{50, 60};
            const Vector2 delay{0, 0.01f};
            steamEmitter.AddSource(k, &rate, &delay);
        }
    } else {
        steamEmitter.RemoveSources(k);
        sprite.SetPosition(button.positionX, button.positionY, 0);
    }
    sprite.SetAlpha(0, alpha);
    sprite.Commit();
    steamEmitter.SetGroupAlpha(k, alpha);
}

void ForgeGauge::HandleInput()
{
    Action_Zoom::HandleInput();
    if (zoomState != open || stage != playableStage)
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const float dx = x - needleSprite.x;
    const float dy = y - needleSprite.y;
    const bool down = mouse->GetButton(MouseDevice::buttonLeft) != 0;
    // A drag may start or move the needle within 152 pixels of the pivot; farther out the held
    // drag keeps its last target. The buttons' feet lie 186 pixels or more away, so the two areas
    // do not overlap.
    if ((busyState == idle || busyState == busyDragging) && down && std::sqrt(dx * dx + dy * dy) < dragReach) {
        busyState = busyDragging;
        // The range leaves a gap at the left: a pointer at 170 degrees holds the target at 163,
        // one at -170 at -138.
        needleTarget = Clamped(Atan2Safe(dx, -dy), lowestAngle, highestAngle);
    }
    const bool onButton = PressButton(x, y, mouse->WasPressed(MouseDevice::buttonLeft));

    // The count is checked first because the loop alone would call an empty pool all locked.
    bool allLocked = buttons.count == buttonCount;
    for (std::int32_t k = 0; k < buttons.count; ++k)
        allLocked = allLocked && buttons[k].state == ForgeGaugeItem::stateLocked;
    // Nothing here remembers the completion; the check of stage at the top ends the repeats once
    // the count has moved on.
    if (allLocked) {
        busyState = idle;
        GetGameState()->InteractionComplete(GetSceneName(), WideString(u"Puzzle"));
        PlaySfx("sfx.forgegaugecomplete", 0);
    }
    if (!down) {
        if (busyState == busyDragging) {
            // Rounds to the nearest notch: 30 degrees gives 156 / 36 + 0.5 = 4.83, so notch 4 at
            // 18 degrees. The limits of -138 and 163 round to notches 0 and 8, at -126 and 162.
            const float notch = std::trunc((needleTarget - firstNotch) / notchStep + 0.5f);
            needleTarget = Clamped(notch * notchStep + firstNotch, lowestAngle, highestAngle);
        }
        busyState = idle;
    }
    if (onButton)
        mouse->SetCursor(pointerCursor, cursorPriority);
    else
        mouse->ClearUnsetCursor();
}

bool ForgeGauge::PressButton(float x, float y, bool pressed)
{
    for (std::int32_t k = 0; k < buttons.count; ++k) {
        ForgeGaugeItem& button = buttons[k];
        const Vector2 axis = ScreenDirection(button.buttonSprite.rotation);
        // The sensitive circle has its centre 25 pixels outwards from the foot and a radius of 25,
        // so it starts at the foot.
        const float dx = button.positionX + tipReach * axis.x - x;
        const float dy = button.positionY + tipReach * axis.y - y;
        if (busyState != idle || button.state != ForgeGaugeItem::stateUp || std::sqrt(dx * dx + dy * dy) >= tipReach)
            continue;
        if (pressed) {
            // Until the mouse button is released this index blocks further presses and drags.
            busyState = k;
            button.timer = 0;
            // Tests the target, not the drawn angle, so a press counts while the needle is still
            // swinging. The untouched target of 0 is 18 degrees from the nearest notch and locks
            // nothing.
            if (std::fabs(needleTarget - button.targetAngle) < lockTolerance) {
                button.state = ForgeGaugeItem::stateLocked;
                PlaySfx("sfx.steam", 0);
            } else {
                button.state = ForgeGaugeItem::stateWrong;
                PlaySfx("sfx.gaugewrong", 0);
            }
        }
        return true;
    }
    return false;
}
