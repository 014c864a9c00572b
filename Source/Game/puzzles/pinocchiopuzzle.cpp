/*
 * Follows the puppet's scene through the done flags of its first five acts instead of taking moves
 * of its own. Create builds the sprites and cards and resumes from those flags. Update steps the
 * state number, then hands one count of finished tasks to the cards and the nose, which pick their
 * next card and size by it. Create must come first, as it fills the layers and sets the state to
 * 0; Stop sets it to -1, and Update and Render then do nothing. HandleInput makes the puppet speak
 * and changes no progress.
 */
#include "Game/puzzles/pinocchiopuzzle.h"

#include "Engine/layermanager.h"
#include "Game/core/gamerecords.h"
#include "Game/core/voices.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr Vector2 cardCorners[PinocchioPuzzle::cardCount] = {{150, 47}, {739, 194}, {1016, 469}, {235, 551}};
constexpr float cardDepth = 1;
constexpr float noseAngle = 3.3911748f;
constexpr Vector2 faceCentre{640, 384};

constexpr float idleLineMin = 20;
constexpr float idleLineSpread = 10;
constexpr float idleSilence = 0.5f;
constexpr float linePlaying = 0.01f; // silence below this: a line plays
constexpr float flapMin = 0.05f;
constexpr float flapSpread = 0.07f;
constexpr float mouthOpenDrop = 10;
constexpr float mouthSpeed = 40; // of the distance left, a second
constexpr float noseGrowRate = 5;
constexpr float noseFadeSeconds = 0.3f;
constexpr float glowFadeInSeconds = 0.15f;
constexpr float glowFadeOutSeconds = 0.2f;
constexpr float cardFadeInSeconds = 1;
constexpr float cardFadeOutSeconds = 0.2f;

constexpr std::int32_t lastCard = PinocchioPuzzle::cardCount - 1;
constexpr std::int32_t greetingLines = 3; // after the first visit's

const WideString startSet(u"VO_PinocchioStart");
const WideString idleSet(u"VO_PinocchioTime");
const WideString clickSet(u"VO_PinocchioClick");
const WideString exitSet(u"VO_PinocchioExit");

// An act past the end of the list, or one without an interaction, counts as unlocked, so Create
// shows its card at once. The index must not be negative.
bool IsActLocked(const IAction& action, std::int32_t index)
{
    return index < action.acts.count && action.acts[index].interaction && action.acts[index].interaction->locked;
}

float NextIdleDelay() { return idleLineMin + idleLineSpread * globalRng.NextFloat(); }

void PlaceAndAdd(LayerManager& layers, Sprite& sprite, const char* name, Vector2 at, float depth)
{
    SetWholeImage(sprite, FindTexture(name));
    sprite.SetPosition(at.x, at.y, 0);
    sprite.SetDepth(depth);
    layers.Add(&sprite);
}

} // namespace

void PinocchioPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    // The cast gives null for a resource of another type too. HandleInput tests the pointer, so
    // the puzzle still runs without a mask.
    faceMask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find("puzzle.mask.pinocchio"));
    if (!faceMask)
        DebugPrint("PinocchioPuzzle > no mask \"puzzle.mask.pinocchio\"; the face takes no click\n");
    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);
    SetUpSprites();

    cards.Clear();
    for (std::int32_t i = 0; i < cardCount; ++i) {
        PinocchioCard& card = *cards.Add();
        char name[24];
        std::snprintf(name, sizeof name, "puzzle.card%d", i + 1);
        card.x = cardCorners[i].x;
        card.y = cardCorners[i].y;
        PlaceAndAdd(*layers, card.sprite, name, cardCorners[i], cardDepth);
        card.state = PinocchioCard::hidden;
        card.timer = 0;
    }

    state = 0;
    stateTimer = 0;
    flapTimer = 0;
    idleLineTimer = NextIdleDelay();
    mouthTarget = mouthRest;
    busyState = idle;
    solvedByPlay = 0;
    const std::int32_t greeting =
        IsActDone(*this, 0) ? 1 + static_cast<std::int32_t>(globalRng.NextUInt32() % greetingLines) : 0;
    Voices::Instance()->Queue(startSet, greeting, true, 0);

    LoadState(savedBlock);
    // Resuming in state 3 passes over the states that show the skip meter and complete the card
    // tasks.
    if (IsActDone(*this, lastCard)) {
        state = 3;
        stateTimer = 0;
        nose.SetAlpha(0, 0);
    }
    std::int32_t tasksDone = 0;
    for (std::int32_t i = 0; i < cardCount; ++i) {
        PinocchioCard& card = cards[i];
        if (IsActDone(*this, i)) {
            card.state = PinocchioCard::done;
            card.sprite.SetAlpha(0, 0);
            ++tasksDone;
        } else if (!IsActLocked(*this, i)) {
            card.state = PinocchioCard::shown;
            card.sprite.SetAlpha(0, 1);
        }
        card.timer = 0;
    }
    // Set at once instead of eased: 0.3 with no task done, 0.65 with two, 1.0 with all four.
    nose.SetScale(noseBaseScale + noseGrowth * static_cast<float>(tasksDone), 1);
}

void PinocchioPuzzle::SetUpSprites()
{
    PlaceAndAdd(*layers, mouth, "puzzle.mouth", mouthRest, 10);
    PlaceAndAdd(*layers, eyes, "puzzle.eyes", {820, 0}, 20);
    for (Sprite* sprite : {&nose, &noseGlow}) {
        PlaceAndAdd(*layers, *sprite, sprite == &nose ? "puzzle.nose" : "puzzle.noseglow", {934, 150},
                    sprite == &nose ? 30 : 31);
        sprite->SetAnchor(0.03125f, 0.5f);
        sprite->SetRotation(noseAngle);
    }
    PlaceAndAdd(*layers, noseShadow, "puzzle.noseshadow", {898, 99}, 29);
    // UpdateNose derives the eyes' alpha from this one, so starting at 1 keeps the eyes invisible
    // until the fifth act is done.
    noseShadow.SetAlpha(0, 1);
}

void PinocchioPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void PinocchioPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// Update does the finishing in state 2, and solvedByPlay stays 0. The fifth act must still be done
// before the puzzle ends.
void PinocchioPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void PinocchioPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    if (busyState < 0 && mouse->WasPressed(MouseDevice::buttonLeft)) {
        const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
        const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
        // Above the exit line only a hit on the mask draws an answer; below it the parting line is
        // held back while the owner is busy.
        if (y < exitLine) {
            if (faceMask && faceMask->HitTest(x, y, faceCentre.x, faceCentre.y, 1, 0))
                Voices::Instance()->PlayRandom(clickSet, false, 0);
        } else if (!owner->IsBusy()) {
            Voices::Instance()->PlayRandom(exitSet, true, 0);
        }
    }
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

std::int32_t PinocchioPuzzle::CountTasksDone() const
{
    std::int32_t done = 0;
    for (std::int32_t i = 0; i < cardCount; ++i)
        done += IsActDone(*this, i) ? 1 : 0;
    return done;
}

void PinocchioPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;
    SayIdleLine(seconds);
    // Counted once, before the states move, so that the cards and the nose work from the same
    // number in this frame.
    const std::int32_t tasksDone = CountTasksDone();

    if (state == 0 && stateTimer > 0) {
        state = 1;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
    }
    if (state == 1) {
        for (std::int32_t i = 0; i < cardCount; ++i) {
            PinocchioCard& card = cards[i];
            if (!IsActDone(*this, i) || card.state != PinocchioCard::shown)
                continue;
            card.state = PinocchioCard::done;
            card.timer = 0;
            if (i == lastCard) {
                stateTimer = 0;
                state = 2;
                solvedByPlay = 1;
            }
        }
    }
    // Reached by play or by Skip. Completing all four by name covers the tasks a skip left undone,
    // and each card is sent into its fade.
    if (state == 2) {
        state = 3;
        owner->ShowSkipMeter(false);
        for (std::int32_t i = 0; i < cardCount; ++i) {
            // The spare elements are zero, so the digit written at index 4 leaves the text
            // terminated: Card1 to Card4.
            char16_t name[8] = u"Card";
            name[4] = static_cast<char16_t>(u'1' + i);
            CompleteInteraction(name);
            cards[i].state = PinocchioCard::done;
            cards[i].timer = 0;
        }
    }
    // IsBusy holds from state 5 but IsSolved only at 10, which leaves 2.5 seconds to show the open
    // eyes and mouth.
    if (state == 3 && IsActDone(*this, finishAct)) {
        state = 5;
        stateTimer = 0;
    }
    if (state == 5 && stateTimer > closingSeconds) {
        state = 10;
        stateTimer = 0;
    }

    UpdateCards(tasksDone, seconds);
    background.Commit();
    MoveMouth(seconds);
    UpdateNose(tasksDone, seconds);
}

void PinocchioPuzzle::SayIdleLine(float seconds)
{
    idleLineTimer -= seconds;
    Voices& voices = *Voices::Instance();
    // The timer may run below zero while another line plays; the idle line is then tried again
    // each frame until there has been half a second of silence.
    if (idleLineTimer >= 0 || voices.GetSilenceTime() <= idleSilence)
        return;
    idleLineTimer = NextIdleDelay();
    voices.PlayRandom(idleSet, false, 0);
}

void PinocchioPuzzle::UpdateCards(std::int32_t tasksDone, float seconds)
{
    for (std::int32_t i = 0; i < cards.count; ++i) {
        PinocchioCard& card = cards[i];
        card.timer += seconds;
        if (card.state == PinocchioCard::hidden) {
            card.sprite.SetAlpha(0, 0);
            // The count doubles as the index of the next card: with two tasks done, index 2, the
            // third card, appears. With four done no index matches.
            if (i == tasksDone) {
                card.state = PinocchioCard::shown;
                card.timer = 0;
            }
        } else if (card.state == PinocchioCard::shown && card.timer > 0) {
            // Alpha moves by the frame's share of the fade: at 0.02 s a shown card gains 0.02 and
            // a finished one loses 0.1.
            card.sprite.SetAlpha(0, card.sprite.GetAlpha(0) + seconds / cardFadeInSeconds);
        } else if (card.state == PinocchioCard::done && card.timer > 0) {
            card.sprite.SetAlpha(0, card.sprite.GetAlpha(0) - seconds / cardFadeOutSeconds);
        }
        card.sprite.Commit();
    }
}

void PinocchioPuzzle::MoveMouth(float seconds)
{
    if (Voices::Instance()->GetSilenceTime() < linePlaying) {
        flapTimer -= seconds;
        if (flapTimer < 0) {
            flapTimer = flapMin + flapSpread * globalRng.NextFloat();
            // The target is one of two points 20 apart in y, so a difference over 10 means open
            // and the mouth goes back to rest.
            mouthTarget = mouthTarget.y - mouthRest.y > mouthOpenDrop ? mouthRest : mouthOpen;
        }
    } else {
        mouthTarget = state >= 5 ? mouthOpen : mouthRest;
    }
    for (auto [position, target] : {std::pair{&mouth.x, mouthTarget.x}, std::pair{&mouth.y, mouthTarget.y}}) {
        // At 0.02 s the step is 0.8 of the distance, so 20 pixels become 4. From 0.025 s up it
        // would reach or pass the target, which is then taken directly.
        const float step = seconds * (target - *position) * mouthSpeed;
        *position = std::fabs(step) >= std::fabs(target - *position) ? target : *position + step;
    }
    mouth.Commit();
}

void PinocchioPuzzle::UpdateNose(std::int32_t tasksDone, float seconds)
{
    const float targetScale = noseBaseScale + noseGrowth * static_cast<float>(tasksDone);
    // Only the x scale grows. A frame of 0.02 s closes a tenth of the gap, so on the way from 0.3
    // to 0.475 it first reaches 0.3175.
    nose.SetScale(nose.scaleX + seconds * (targetScale - nose.scaleX) * noseGrowRate, 1);
    if (IsActDone(*this, lastCard))
        nose.SetAlpha(0, nose.GetAlpha(0) - seconds / noseFadeSeconds);
    nose.SetRotation(noseAngle);
    nose.Commit();

    if (IsActDone(*this, finishAct)) {
        // The shadow copies the glow's alpha and the eyes take the complement below, so they open
        // as the glow goes out. The order matters, since each reads the value just set.
        noseGlow.SetAlpha(0, noseGlow.GetAlpha(0) - seconds / glowFadeOutSeconds);
        noseShadow.SetAlpha(0, noseGlow.GetAlpha(0));
    } else if (!IsActDone(*this, lastCard)) {
        noseGlow.SetAlpha(0, 0);
    } else {
        noseGlow.SetAlpha(0, noseGlow.GetAlpha(0) + seconds / glowFadeInSeconds);
    }
    noseGlow.SetRotation(noseAngle);
    noseGlow.SetScale(nose.scaleX, nose.scaleY);
    noseGlow.Commit();
    eyes.SetAlpha(0, 1 - noseShadow.GetAlpha(0));
    noseShadow.Commit();
    eyes.Commit();
}
