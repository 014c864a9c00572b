/*
 * Runs a shooting gallery as a state machine that Update steps forward. Create builds the sprites,
 * fills the round tables and starts round 0; once the opening act is done, state 2 accepts shots
 * from HandleInput, and Shoot turns live spiderlings into hit ones. Update moves the spiderlings
 * first and then lets EndRoundOrReload judge the result, which leads to state 1 for a next round,
 * 3 for a reload or 4 after the last round. A next round also passes through state 3, so its
 * spiderlings drop in while the gun loads. Skip jumps to state 4, and 5 and 10 follow from there.
 */
#include "Game/puzzles/spiderlingpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/textflags.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/puzzletables.h"
#include "Game/puzzles/wantedcursor.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>

namespace {

// x, y where it hangs at rest; bob speed, reach and phase; swing speed, reach and phase.
constexpr SpiderlingTarget round0[] = {
    {{340, 420, 0, 0, 0, 0.448799f, DegToRad(9.5f), 1.570796f}},
    {{340, 420, 0.5235988f, 160, 0, 0, 0, 0}},
    {{800, 300, 0.3490659f, 190, -1.570796f, 0.6283185f, DegToRad(7), 0}},
    {{800, 300, 0.448799f, 190, 1.570796f, 0.6283185f, DegToRad(9), 3.141593f}},
};
// Rows may share a resting point because opposite bob phases set them apart: at 400, 400 with
// reach 160, a phase of -1.57 puts one at y 240 and a phase of 1.57 puts the other at y 560.
constexpr SpiderlingTarget round1[] = {
    {{400, 400, 0.3490659f, 160, -1.570796f, 0.6283185f, DegToRad(7), 0}},
    {{400, 400, 0.448799f, 160, 1.570796f, 0.6283185f, DegToRad(9), 3.141593f}},
    {{400, 400, 0.5235988f, 190, 0, 0, 0, 0}},
    {{920, 160, 0.3141593f, 120, -1.570796f, 0.6283185f, DegToRad(8), 0}},
    {{920, 400, 0.6283185f, 120, 1.570796f, 0.6283185f, DegToRad(8), 3.141593f}},
    {{920, 280, 0.418879f, 190, 0, 0, 0, 0}},
};
// A reach of 0 turns a motion off, so the first row only bobs and the fourth only swings.
constexpr SpiderlingTarget round2[] = {
    {{200, 400, 0.3926991f, 100, 1.570796f, 0, 0, 0}},
    {{1080, 400, 0.7853982f, 100, 0, 0, 0, 0}},
    {{640, 330, 0.5235988f, 160, 1.570796f, 1.570796f, DegToRad(0.36f), 0}},
    {{460, 460, 0, 0, 0, 0.7853982f, DegToRad(8), 1.570796f}},
    {{820, 460, 0, 0, 0, 0.7853982f, DegToRad(8), -1.570796f}},
    {{640, 500, 0, 0, 0, 0.3490659f, DegToRad(24), -0.7853982f}},
};
// Equal bob and swing speeds keep the two motions in step: the first row repeats its path every 2
// pi / 0.418879, about 15 seconds. A negative speed runs the phase backwards.
constexpr SpiderlingTarget round3[] = {
    {{485, 280, 0.418879f, 155, 0.7853982f, 0.418879f, DegToRad(11.3f), 0.7853982f}},
    {{795, 280, 0.448799f, 155, 1.570796f, 0.448799f, DegToRad(11.3f), 1.570796f}},
    {{330, 490, -0.483322f, 155, 2.356194f, -0.483322f, DegToRad(8.9f), 2.356194f}},
    {{640, 490, 0.5235988f, 155, 0.7853982f, 0.5235988f, DegToRad(8.9f), 0.7853982f}},
    {{950, 490, -0.5711987f, 155, 3.141593f, -0.5711987f, DegToRad(8.9f), 3.141593f}},
    {{485, 385, -0.3926991f, 155, 0, -1.570796f, DegToRad(0.5f), 0}},
    {{795, 385, -0.6283185f, 155, 0, -1.256637f, DegToRad(0.5f), 0}},
};

constexpr std::int32_t frameCell = 200;
// Cells 0 to 8 hold the leg frames and the body is the cell after them, so this and legFrames must
// change together.
constexpr std::int32_t bodyFrame = 9;
constexpr std::int32_t legFrames = 9;
// How far above y 0 the threads are fixed, so that a spiderling on a thread of length 0 is out of
// sight.
constexpr float hangHeight = 512;
constexpr float threadImageLength = 256;
constexpr float dropSeconds = 4;
constexpr float burstSeconds = 0.5f;
constexpr float reloadSeconds = 3;
constexpr float fadeIn = 3.3333333f;
constexpr std::uint32_t reloadingColour = 0xFFFF0000;
constexpr std::uint32_t aimingColour = 0xFF90FF98;

// Moves v by rate x seconds when rising, else falls by fall x seconds, held in [low, 1].
float Fade(float v, bool rising, float rate, float fall, float seconds, float low = 0)
{
    // Rates are amounts per second: 0.5 rising at 3.3333333 for 0.1 seconds gives 0.83, while
    // falling at 10 gives -0.5, which is held at low. A value that starts below low jumps to it at
    // once, which is how a shot icon goes from 0 to at least 0.4 when the puzzle leaves state 0.
    return Clamped(v + (rising ? rate : -fall) * seconds, low, 1);
}

} // namespace

SpiderlingPuzzle::SpiderlingPuzzle() = default;

SpiderlingPuzzle::~SpiderlingPuzzle() = default;

void SpiderlingPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);

    SetupTextBox(reloadingText, FindFont("font_objectivehead"), centredBothWays, -256, -25, 512, 25);
    SetExpandedText(reloadingText, u"Hint_Reloading");
    reloadingText.SetDepth(25);
    layers->Add(&reloadingText);
    SetupTextBox(nextRoundText, FindFont("font_dialogheader"), centredBothWays, 0, 210, GameProcess::GetScreenWidth(),
                 88);
    SetExpandedText(nextRoundText, u"Hint_NextRound");
    nextRoundText.SetDepth(30);
    layers->Add(&nextRoundText);

    SetWholeImage(reticle, FindTexture("puzzle.reticle"));
    reticle.SetBlend(0, tintedBlend);
    reticle.SetAnchor(0.5f, 0.5f);
    reticle.SetAlpha(0, 0);
    reticle.SetDepth(24);
    layers->Add(&reticle);

    missPuff.Stop();
    missPuff.SetDepth(23);
    layers->Add(&missPuff);

    shotIcons.Clear();
    shotGlows.Clear();
    for (std::int32_t i = 0; i < shotCount; ++i) {
        for (auto [pool, name, depth] : {std::tuple{&shotIcons, "puzzle.shoticon", 1.0f},
                                         std::tuple{&shotGlows, "puzzle.shoticonglow", 2.0f}}) {
            Sprite& icon = *pool->Add();
            SetWholeImage(icon, FindTexture(name));
            icon.SetAnchor(0.5f, 0.5f);
            icon.SetAlpha(0, 0);
            icon.SetDepth(depth);
            layers->Add(&icon);
        }
    }

    ImageInfo frames;
    frames.Set(FindTexture("puzzle.spiderling"), 0, 0, frameCell, frameCell, 10, 5, 2);
    spiderlings.Clear();
    for (std::int32_t i = 0; i < spiderlingCount; ++i)
        AddSpiderling(i, frames);

    // Both the tables and the pool of spiderlings must be filled before StartRound below, which
    // pairs them by index.
    FillRoundTables();

    stateTimer = 0;
    state = 0;
    busyState = idle;
    shownRound = 0;
    currentRound = 0;
    solvedByPlay = false;
    LoadState(savedByte);
    StartRound();
    // Places the reticle at the mouse right away if the input guard allows it, instead of waiting
    // for the next input call.
    HandleInput();
}

void SpiderlingPuzzle::AddSpiderling(std::int32_t i, const ImageInfo& frames)
{
    SpiderlingPuzzleItem& spiderling = *spiderlings.Add();
    spiderling.state = SpiderlingPuzzleItem::outOfRound;
    spiderling.timer = 0;
    spiderling.legSpeed = 1;
    // Spiderlings lie 1 apart in depth and their parts 0.2 apart, so number 3 has its thread, legs
    // and body at 4.6, 4.8 and 5, and number 4 begins at 5.6. The parts of two spiderlings
    // therefore do not interleave, and the last body, at 16, stays short of the bursts at 22.
    const float depth = static_cast<float>(i);
    spiderling.body.SetImageInfo(&frames);
    spiderling.body.SetAnchor(0.5f, 0.48f);
    spiderling.body.SetFrame(bodyFrame);
    spiderling.body.SetDepth(depth + 2);
    layers->Add(&spiderling.body);
    spiderling.legs.SetImageInfo(&frames);
    spiderling.legs.SetAnchor(0.5f, 0.48f);
    spiderling.legs.SetDepth(depth + 1.8f);
    layers->Add(&spiderling.legs);
    SetWholeImage(spiderling.thread, FindTexture("puzzle.line"));
    // With the anchor at the top end, scaling and turning the thread leave its fixed point in
    // place.
    spiderling.thread.SetAnchor(0.5f, 0);
    spiderling.thread.SetDepth(depth + 1.6f);
    layers->Add(&spiderling.thread);
    spiderling.burst.SetDepth(22);
    layers->Add(&spiderling.burst);
}

// The tables live outside the puzzle, so they are cleared first; otherwise a second Create would
// append the same rows again.
void SpiderlingPuzzle::FillRoundTables()
{
    const std::span<const SpiderlingTarget> rounds[roundCount] = {round0, round1, round2, round3};
    for (std::int32_t r = 0; r < roundCount; ++r) {
        MemObjPoolFixed<SpiderlingTarget>& table = puzzleTables.spiderlingTargets[r];
        table.Clear();
        for (const SpiderlingTarget& row : rounds[r])
            table.AddCopy(row);
    }
}

// Row i goes to spiderling i and the surplus is put out of round. The spiderlings in play thus
// form one run from the start of the pool, which Shoot relies on when it stops at the first one
// out of round. A table without rows would leave nothing alive, and EndRoundOrReload would count
// the round as cleared.
void SpiderlingPuzzle::StartRound()
{
    shotsLeft = shotCount;
    // Keeps the table index within 0 to 3; clearing the last round leaves currentRound at 4.
    currentRound = std::clamp(currentRound, 0, roundCount - 1);
    const MemObjPoolFixed<SpiderlingTarget>& table = puzzleTables.spiderlingTargets[currentRound];
    for (std::int32_t i = 0; i < spiderlings.count; ++i) {
        SpiderlingPuzzleItem& spiderling = spiderlings[i];
        if (i >= table.count) {
            spiderling.state = SpiderlingPuzzleItem::outOfRound;
            continue;
        }
        const float* row = table[i].values;
        spiderling.state = SpiderlingPuzzleItem::alive;
        spiderling.timer = 0;
        spiderling.hangPoint = {row[0], -hangHeight};
        // The table gives a screen height, the thread needs a length: y 420 becomes 932, and -512
        // + 932 lands on 420 again when the swing is 0.
        spiderling.restLength = row[1] + hangHeight;
        spiderling.bobSpeed = row[2];
        spiderling.bobReach = row[3];
        spiderling.bobPhase = row[4];
        spiderling.swingSpeed = row[5];
        spiderling.swingReach = row[6];
        spiderling.swingPhase = row[7];
        spiderling.scale = 0.55f + 0.2f * globalRng.NextFloat();
    }
    PlaySfx("sfx.spiderling_aggro", 0);
    PlaySfx("sfx.spiderling_aggro", 0.3f);
}

void SpiderlingPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void SpiderlingPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

// Sets only the state and its timer; the next Update does the closing work. solvedByPlay is left
// alone, which lets WasSolvedByPlay tell a skip from a win. From state 4 on the closing is already
// under way, and going back would complete the interaction a second time.
void SpiderlingPuzzle::Skip()
{
    if (state >= 4)
        return;
    state = 4;
    stateTimer = 0;
}

void SpiderlingPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const std::int32_t wanted = mouse->cursorType;
    // A click during a reload costs nothing, since only state 2 shoots. The count is tested as
    // well because state 2 goes on with no shots left while the last bursts play.
    if (state == 2 && shotsLeft > 0 && y < panelTop && mouse->WasPressed(MouseDevice::buttonLeft))
        Shoot(x, y);
    RequestWantedCursor(*mouse, wanted);
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
    reticle.SetPosition(x, y, 0);
}

// Spends one shot however many spiderlings it hits. The reach is inclusive: a reticle at 400, 300
// and a centre at 460, 380 are exactly 100 apart, which is a hit. Spiderlings already hit or gone
// are passed over, so their bursts do not restart. The puff appears only when nothing was hit.
void SpiderlingPuzzle::Shoot(float x, float y)
{
    --shotsLeft;
    bool anyHit = false;
    for (std::int32_t i = 0; i < spiderlings.count; ++i) {
        SpiderlingPuzzleItem& spiderling = spiderlings[i];
        if (spiderling.state == SpiderlingPuzzleItem::outOfRound)
            break;
        const Vector3 centre = spiderling.BodyCentre();
        if (spiderling.state != SpiderlingPuzzleItem::alive || std::hypot(centre.x - x, centre.y - y) > hitReach)
            continue;
        spiderling.Pop();
        PlaySfx("sfx.gunfire", 0);
        anyHit = true;
    }
    if (anyHit)
        return;
    missPuff.Start({x, y, 0}, 0.9f, false, 0);
    PlaySfx("sfx.gunfire", 0);
}

void SpiderlingPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;

    if (state == 0) {
        reticle.SetAlpha(0, 0);
        if (stateTimer > 0 && IsActDone(*this, startAct)) {
            reticle.SetAlpha(0, 1);
            stateTimer = 0;
            shotsLeft = shotCount;
            state = 2;
            owner->ShowSkipMeter(true);
            PlaySfx("sfx.gunreload", 0);
        }
    }
    // StartRound fills the gun, but from the next call on state 3 counts it up again from 0. The
    // new spiderlings start dropping now, and as the drop takes 4 seconds and the load 3, they are
    // still on their way down when shooting opens.
    if (state == 1) {
        StartRound();
        reticle.SetAlpha(0, 1);
        stateTimer = 0;
        state = 3;
    }
    if (state == 3 && stateTimer > 0) {
        // The cast drops the fraction, so 1.5 seconds of 3 gives 3 * 0.5 = 1.5 and one shot. The
        // sound marks a change to a count above 0; the change to 0 is silent.
        const std::int32_t loaded =
            static_cast<std::int32_t>(static_cast<float>(shotCount) * std::min(stateTimer / reloadSeconds, 1.0f));
        if (loaded != shotsLeft && loaded > 0)
            PlaySfx("sfx.gunreload", 0);
        shotsLeft = loaded;
        if (stateTimer >= reloadSeconds) {
            stateTimer = 0;
            shotsLeft = shotCount;
            shownRound = currentRound;
            state = 2;
        }
    }
    // State 4 lasts for one pass, so the interaction completes once. Both ways into it zero
    // stateTimer, so the closing second runs from the win or the skip.
    if (state == 4) {
        state = 5;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
    }
    if (state == 5 && stateTimer > closingSeconds)
        state = 10;

    for (std::int32_t i = 0; i < spiderlings.count; ++i)
        UpdateSpiderling(spiderlings[i], seconds);
    // Judged after the spiderlings have been updated, so a burst that ran out in this call already
    // counts as gone.
    if (state == 2)
        EndRoundOrReload();

    UpdateShotIcons(seconds);
    background.Commit();
    UpdateTexts(seconds);
    const bool aiming = static_cast<float>(mouse->GetAxis(MouseDevice::axisY)) < panelTop && state >= 1;
    reticle.SetAlpha(0, Fade(reticle.GetAlpha(0), aiming, fadeIn, 10, seconds));
    reticle.SetColor(state == 3 ? reloadingColour : aimingColour);
    reticle.SetScale(0.84f, 0.84f);
    reticle.Commit();
    missPuff.Update(seconds);
}

void SpiderlingPuzzle::UpdateSpiderling(SpiderlingPuzzleItem& spiderling, float seconds)
{
    spiderling.timer += seconds;
    // The phases run on while a spiderling is hidden, so one that returns after a reload joins its
    // motion at a later point.
    spiderling.bobPhase += spiderling.bobSpeed * seconds;
    spiderling.swingPhase += spiderling.swingSpeed * seconds;
    const float swing = spiderling.swingReach * std::sin(spiderling.swingPhase);
    if (spiderling.state == SpiderlingPuzzleItem::alive && spiderling.timer > 0) {
        const float drop = std::min(spiderling.timer / dropSeconds, 1.0f);
        spiderling.body.SetAlpha(0, 1);
        spiderling.legs.SetAlpha(0, 1);
        spiderling.thread.SetAlpha(0, 0.5f);
        // The drop scales the whole length, bob included, so falling passes into bobbing without a
        // jump. With a rest length of 932 and a reach of 160 the full length runs from 772 to
        // 1092, or y 260 to 580 when there is no swing.
        const float length = (spiderling.restLength + spiderling.bobReach * std::sin(spiderling.bobPhase))
            * EaseOut(drop);
        // The swing is an angle from straight down, so sine gives the sideways part and cosine the
        // downward part, and the body stays at the end of its thread.
        spiderling.body.SetPosition(spiderling.hangPoint.x + length * std::sin(swing),
                                    spiderling.hangPoint.y + length * std::cos(swing), 0);
        spiderling.body.SetRotation(swing);
        // A longer thread is drawn thinner: length 932 gives a width of 1 - 420 / 1024 = 0.59, and
        // from 1024 on it stays at 0.5. The second value stretches the image to the length, here
        // 932 / 256 = 3.64.
        spiderling.thread.SetScale(Clamped(1 - (length - hangHeight) / 1024, 0.5f, 1), length / threadImageLength);
        // Closing bursts whatever still hangs. The state test further down is separate, so a
        // spiderling popped here is hidden in the same call.
        if (state >= 4)
            spiderling.Pop();
    } else if (spiderling.state == SpiderlingPuzzleItem::hit && spiderling.timer > burstSeconds) {
        spiderling.state = SpiderlingPuzzleItem::gone;
        spiderling.timer = 0;
    }
    // A live spiderling waiting out its delay is not touched here or above, so it keeps the zero
    // alphas from when it was gone until its drop begins.
    if (spiderling.state != SpiderlingPuzzleItem::alive) {
        spiderling.body.SetAlpha(0, 0);
        spiderling.legs.SetAlpha(0, 0);
        spiderling.thread.SetAlpha(0, 0);
    }

    spiderling.legPhase += spiderling.legSpeed * seconds;
    spiderling.legCountdown -= seconds;
    // Draws a new leg pace between 0.85 and 3 every 0.3 to 3 seconds, so the legs of different
    // spiderlings drift out of step.
    if (spiderling.legCountdown < 0) {
        spiderling.legCountdown = 0.3f + 2.7f * globalRng.NextFloat();
        spiderling.legSpeed = 0.85f + 2.15f * globalRng.NextFloat();
    }
    const float s = spiderling.scale;
    spiderling.body.SetScale(s, s);
    spiderling.body.Commit();
    // The legs copy the body after it has moved; doing this earlier would leave them one update
    // behind.
    spiderling.legs.SetPosition(spiderling.body.x, spiderling.body.y, 0);
    spiderling.legs.SetRotation(spiderling.body.rotation);
    spiderling.legs.SetFrame(PhaseToIndex(spiderling.legPhase, legFrames));
    spiderling.legs.SetScale(s, s);
    spiderling.legs.Commit();
    spiderling.thread.SetPosition(spiderling.hangPoint.x, spiderling.hangPoint.y, 0);
    spiderling.thread.SetRotation(swing);
    spiderling.thread.Commit();
    spiderling.burst.Update(seconds);
}

// A burst in progress holds back both outcomes. If the last shot hits the last spiderling, the
// round waits for the burst to end and then counts as cleared, because that test comes before the
// one for an empty gun.
void SpiderlingPuzzle::EndRoundOrReload()
{
    bool anyAlive = false;
    bool anyHit = false;
    for (std::int32_t i = 0; i < spiderlings.count; ++i) {
        anyAlive = anyAlive || spiderlings[i].state == SpiderlingPuzzleItem::alive;
        anyHit = anyHit || spiderlings[i].state == SpiderlingPuzzleItem::hit;
    }
    if (!anyAlive && !anyHit) {
        stateTimer = 0;
        ++currentRound;
        state = 1;
        if (currentRound > roundCount - 1) {
            state = 4;
            solvedByPlay = true;
        }
        return;
    }
    if (shotsLeft > 0 || anyHit)
        return;
    stateTimer = 0;
    state = 3;
    for (std::int32_t i = 0; i < spiderlings.count; ++i) {
        SpiderlingPuzzleItem& spiderling = spiderlings[i];
        if (spiderling.state == SpiderlingPuzzleItem::hit || spiderling.state == SpiderlingPuzzleItem::gone) {
            spiderling.state = SpiderlingPuzzleItem::alive;
            // The delay of 0.4 to 2 seconds is shorter than the 3 second reload, so a returning
            // spiderling has been dropping for at least a second when shooting opens again. Those
            // not hit simply keep hanging.
            spiderling.timer = -(0.4f + 1.6f * globalRng.NextFloat());
        }
    }
}

void SpiderlingPuzzle::UpdateShotIcons(float seconds)
{
    for (std::int32_t i = 0; i < shotCount; ++i) {
        // Numbers the icons from the right, so the left one goes out first: with two shots left,
        // icon 0 stands for shot 3 and dims, while icons 1 and 2 stay lit. Reloading lights them
        // from the right.
        const std::int32_t shot = shotCount - i;
        const bool loaded = shot <= shotsLeft;
        const float x = static_cast<float>(GameProcess::GetScreenWidth()) / 2 - 100 + 100 * static_cast<float>(i);
        Sprite& glow = shotGlows[i];
        glow.SetAlpha(0, Fade(glow.GetAlpha(0), loaded && state == 2, fadeIn, 5, seconds));
        glow.SetPosition(x, 612, 0);
        glow.Commit();
        Sprite& icon = shotIcons[i];
        icon.SetAlpha(0, state < 1 ? 0 : Fade(icon.GetAlpha(0), loaded, fadeIn, 5, seconds, 0.4f));
        icon.SetPosition(x, 612, 0);
        icon.Commit();
    }
}

void SpiderlingPuzzle::UpdateTexts(float seconds)
{
    // Starts from the alpha last set, rising in 0.4 seconds and falling in 0.8.
    const float alpha = Fade(reloadingText.GetAlpha(), state == 3, 2.5f, 1.25f, seconds);
    reloadingText.SetAlpha(alpha);
    reloadingText.SetPosition(reticle.x, reticle.y);
    reloadingText.Commit();
    // shownRound catches up with currentRound when a load ends, so this text shows while a new
    // round loads but not during a reload within a round.
    nextRoundText.SetAlpha(shownRound < currentRound ? alpha : 0);
    nextRoundText.Commit();
}
