/*
 * Animates the key's fall with two sprites that share one position. Setup prepares them and waits
 * for the drop flag; Update then goes through falling, bouncing and lying, restarting the timer at
 * each change, and stops the piece after the last fade. The hanging key is shown up to the
 * landing, where it cross-fades into the lying one. If the key was dropped before the set-up, the
 * fallen flag is set at once and nothing is played.
 */
#include "Game/setpieces/keydrop.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

void KeyDrop::Setup()
{
    Stop();
    if (IsFlagSet(u"ToyMakerKeyDropped")) {
        SetFlagOnce(u"ToyMakerKeyFallen");
        return;
    }
    hangingKey.ResetDefaults();
    SetWholeImageOrHide(hangingKey, "nav.keyup");
    hangingKey.SetAnchor(0.5f, 0.5f);
    hangingKey.SetAlpha(0, 0);
    hangingKey.SetScale(1, 1);
    hangingKey.SetRotation(0);
    hangingPoint = {448 + static_cast<float>(hangingKey.image.frameWidth) / 2,
                    59 + static_cast<float>(hangingKey.image.frameHeight) / 2};
    dropPoint = {hangingPoint.x, 362};

    lyingKey.ResetDefaults();
    SetWholeImageOrHide(lyingKey, "nav.keydown");
    // At least 1, so an image without a size cannot make the anchor divide by zero.
    const float width = std::max(1.0f, static_cast<float>(lyingKey.image.frameWidth));
    const float height = std::max(1.0f, static_cast<float>(lyingKey.image.frameHeight));
    lyingKey.SetAnchor(18 / width, 11 / height);
    lyingKey.SetAlpha(0, 0);
    // The anchor's pixel offset is added back, so the picture's corner comes to rest on 383, 570.
    restPoint = {383 + 18, 570 + 11};

    position = hangingPoint;
    velocity = {0, 0};
    bounceTime = 0;
    timer = 0;
    state = stateWaiting;
}

void KeyDrop::Move(float seconds)
{
    position.x += velocity.x * seconds;
    // The half-gravity term makes the step exact for constant acceleration, so the path does not
    // depend on the frame rate.
    position.y += velocity.y * seconds + gravity / 2 * seconds * seconds;
    velocity.y += gravity * seconds;
}

void KeyDrop::Update(float seconds)
{
    if (!IsActive())
        return;
    if (state == stateWaiting && IsFlagSet(u"ToyMakerKeyDropped")) {
        // The key hangs in view for 0.15 s before it starts to fall.
        timer = -0.15f;
        state = stateFalling;
        hangingKey.SetAlpha(0, 1);
    }
    timer += seconds;
    if (state == stateFalling && timer > 0) {
        Move(seconds);
        hangingKey.SetAlpha(0, 1);
        hangingKey.SetRotation(timer * twoPi);
        if (position.y > dropPoint.y) {
            timer = 0;
            position.y = dropPoint.y;
            velocity.y = -bounceSpeed;
            state = stateBouncing;
            // With y growing downwards the drop is 362 - 581 = -219, so the root is real and the
            // flight takes (200 + 624.8) / 800, about 1.03 s. The sideways speed is then chosen to
            // arrive at the same moment.
            const float drop = dropPoint.y - restPoint.y;
            bounceTime = (bounceSpeed + std::sqrt(bounceSpeed * bounceSpeed - 2 * gravity * drop)) / gravity;
            velocity.x = (restPoint.x - dropPoint.x) / bounceTime;
            PlaySfx("sfx.keybounce1", 0);
        }
    } else if (state == stateBouncing && timer > 0) {
        const float p = std::clamp(timer / (bounceTime + crossFade), 0.0f, 1.0f);
        const float spin = (1 - p) * (1 - p);
        hangingKey.SetScale(2 - spin, 2 - spin);
        hangingKey.SetRotation(16 * pi * spin - DegToRad(116));
        lyingKey.SetRotation(16 * pi * spin);
        const float q = std::clamp((bounceTime + crossFade - timer) / crossFade, 0.0f, 1.0f);
        hangingKey.SetAlpha(0, q);
        lyingKey.SetAlpha(0, 1 - q);
        Move(seconds);
        if (position.y > restPoint.y) {
            position = restPoint;
            // Gravity pushes the key below the rest point again during the cross-fade, so this is
            // reached repeatedly and a sample still playing must not be started anew.
            if (CountPlayingSample("sfx.keybounce2", 0.5f) == 0)
                PlaySfx("sfx.keybounce2", 0);
        }
        if (timer >= bounceTime + crossFade) {
            timer = 0;
            state = stateLying;
            SetFlagOnce(u"ToyMakerKeyFallen");
        }
    } else if (state == stateLying && timer > 0) {
        lyingKey.SetAlpha(0, 1 - std::min(timer / crossFade, 1.0f));
        if (timer >= crossFade)
            Stop();
    }
    hangingKey.SetPosition(position.x, position.y, 0);
    lyingKey.SetPosition(position.x, position.y, 0);
    hangingKey.Commit();
    lyingKey.Commit();
}

void KeyDrop::Render()
{
    if (!IsActive() || state == stateWaiting)
        return;
    for (Sprite* key : {&hangingKey, &lyingKey})
        if (key->IsVisible())
            key->Render();
}
