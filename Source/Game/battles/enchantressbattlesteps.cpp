// The rooftop battle's frame: its states, the casts, the spell symbols, the orbs and
// their strikes, the barriers, the overlays and the screen's zoom and shake.
#include "Engine/Win32/gameprocess.h"
#include "Game/battles/battlevoice.h"
#include "Game/battles/enchantressbattle.h"
#include "Game/battles/enchantresswand.h"
#include "Game/battles/shuffledindices.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/shufflearray.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

// Runs one frame in a fixed order: the info panel first, because it decides whether the clocks
// move, then the state machine, then the movers that may end a state, and last the screen
// transform, which reads the zoom and shake set before it. HandleInput is called here just in the
// frame in which the panel closes.
void EnchantressBattle::Update(float seconds)
{
    Action_InScene::Update(seconds);
    if (!IsActive())
        return;
    const bool wasOpen = info.IsOpen();
    info.Update(seconds);
    if (wasOpen && !info.IsOpen())
        HandleInput();
    // While the panel is open the clocks stand still, but the steps below still run and keep their
    // sprites placed and committed.
    const float dt = info.IsOpen() ? 0 : seconds;
    clock += dt;
    timer += dt;
    shakeClock += dt;

    StepState();
    // StepSpells stands before the && so that it runs whatever the state is; with the operands
    // swapped the symbols would freeze outside stateShowSpell. The same goes for StepBarriers
    // below.
    if (StepSpells(dt) && state == stateShowSpell) {
        timer = 0;
        state = statePlaceOrbs;
    }
    StepOrbs(dt);
    if (StepBarriers(dt) && state == stateSuccess) {
        state = stateBarriersGone;
        // A negative timer is a delay: StepState acts on stateBarriersGone when timer passes 0,
        // one second from now.
        timer = -1;
    }
    StepOverlays(dt);
    auraEmitter.Update(dt);
    puffEmitter.Update(dt);
    ringEmitter.Update(dt);
    for (std::int32_t i = 0; i < lightnings.elements.count; ++i)
        lightnings.elements[i]->Update(dt);
    StepScreen();
}

// Moves the battle from state to state. The tests are separate ifs, so a state entered in an
// earlier one can meet its own test further down in the same frame; entering with timer at 0 or
// below holds back the timed parts. When StepHit passes to stateDefeated, for example, the owner
// is hidden at once, but the step to stateStone waits for a later frame.
void EnchantressBattle::StepState()
{
    if (state == stateWaiting && timer > 0 && IsFlagSet(u"EnchantressRooftopStart")) {
        Voices::Instance()->Queue(WideString(u"VO_EnchantressBattle_Start"), 1, true, 1.5f);
        SuperHit();
    }
    if (state == stateCast && timer > 0)
        NewCast();
    if (state == stateShowSpell && timer > 0)
        enchantressSprite.SetFrame(0);
    if (state == statePlaceOrbs && timer > 0)
        PlaceOrbs();
    if (state == stateChoose && timer > 3)
        enchantressSprite.SetFrame(0);
    if (state == stateBarriersGone && timer > 0)
        SuperHit();
    if (state == stateHit && timer > 0)
        StepHit();
    if (state == stateFailed && timer > 0)
        StepFailed();
    if (state == stateDefeated) {
        if (owner)
            owner->SetVisible(false);
        info.Stop();
        if (timer > 0) {
            timer = 0;
            state = stateStone;
            auraEmitter.ClearSources();
            Voices::Instance()->Queue(WideString(u"VO_EnchantressBattle_End"), 1, true, 0);
            PlaySfx("sfx.enchantressdie", 0);
            FadeMusic(0, 6);
        }
    }
    if (state == stateStone && timer > 0)
        StepStone();
    if (state == stateWrong || state == stateFailed)
        enchantressSprite.SetFrame(1);
    // Rests on the numeric order of the states, as do the comparisons in StepBarriers and
    // StepOverlays, so the value given to a new state decides how it behaves here.
    if (state >= stateDefeated)
        BlockInput();
}

// She flickers under the wand for 0.85 s; then the next spell, or after the last her end.
void EnchantressBattle::StepHit()
{
    // 24 pi is twelve full turns of the cosine, so she flickers twelve times in 0.85 s.
    const float p = std::min(timer / 0.85f, 1.0f);
    const float a = RaisedCosine(24 * pi * p);
    hitSprite.SetAlpha(0, a);
    lightmapSprite.SetAlpha(0, a);
    // Update has already advanced shakeClock; tying it to timer makes the shake start and end with
    // this state, whatever shake ran before.
    shakeClock = timer;
    shakeDuration = 0.85f;
    if (timer < 0.85f)
        return;
    if (spellNumber >= lastSpell) {
        GetGameState()->InteractionComplete(GetSceneName(), WideString(u"Battle"));
        state = stateDefeated;
        timer = 0;
    } else {
        repeatSpell = false;
        timer = -0.5f;
        state = stateCast;
    }
}

// The flash of a failed cast dies away; then the same spell again, or, after the eighth
// strike, the trip to the lair once no other travel is under way.
void EnchantressBattle::StepFailed()
{
    const float p = std::min(timer / 0.6f, 1.0f);
    lightmapSprite.SetAlpha(0, (1 - p) * (1 - p));
    shakeClock = timer;
    shakeDuration = 1.2f;
    if (timer <= 1.5f)
        return;
    // hits carries over from cast to cast and grows by one for each spell orb that strikes, so a
    // single cast with three misses costs three.
    if (hits < strikesToLair) {
        repeatSpell = true;
        timer = 0;
        state = stateCast;
    } else if (GetGameState()->GetPendingLocation().count == 0) {
        hits = 0;
        SaveProgress();
        RequestNavigation(WideString(u"lair"));
        state = stateToLair;
        timer = 0;
    }
}

// She turns to stone from the feet up inside a rising ring of clouds and streaks while
// the view zooms in on her; 14 s on the conclusion is asked for.
void EnchantressBattle::StepStone()
{
    const float p = std::min(timer / 14, 1.0f);
    enchantressSprite.SetFrame(1);
    zoomFocus.Set(640, 160, 0);
    zoomStrength = 1.25f;
    const float ease = EaseInOut(p);
    zoomEase = ease * ease;
    if (timer <= 8) {
        // For 8 s shakeClock is put back to 0.1 in each frame, which holds the shake near full
        // strength: (1 - 0.1 / 8) squared is about 0.98. After that the clock runs on from 0.1 and
        // the shake dies away by 3.
        shakeDuration = 8;
        shakeClock = 0.1f;
        if (ringEmitter.CountSources(0) == 0) {
            const Vector2 noDelay{0, 0};
            const Vector2 cloudRate{32, 32};
            const Vector2 streakRate{70, 90};
            ringEmitter.AddSource(0, &cloudRate, &noDelay);
            ringEmitter.AddSource(1, &cloudRate, &noDelay);
            ringEmitter.AddSource(2, &streakRate, &noDelay);
        }
    } else {
        shakeDuration = 3;
        ringEmitter.ClearSources();
    }
    shakeAmplitude = 0.3f;
    const float q = Clamped01(timer / 11);
    // v falls from 200 to -400 in 11 s and drives both the ring's height and the stone's edge,
    // which keeps the two together. stoneReveal starts at about 0.11 and reaches 1 when v is -256,
    // at about 8.4 s.
    const float v = 200 - 600 * q;
    stoneReveal = 1 - Clamped01((v + 256) / 512);
    Vector3 c;
    enchantressSprite.GetPosition(&c);
    c.y += v * enchantressSprite.scaleX;
    for (ParticleShader0* ring : {static_cast<ParticleShader0*>(&ringCloudShader), &ringGlowShader,
                                  static_cast<ParticleShader0*>(&chargeShader)}) {
        ring->SetCenter(c.x, c.y, c.z);
        ring->SetDirectionFromPoint(c.x, c.y, c.z, true);
    }
    if (timer >= 14) {
        timer = 0;
        state = stateConcluded;
        PostSceneRequest(SceneRefConclude);
    }
}

// Sets up the next spell, or the last one again when repeatSpell is set: then the number and the
// symbols stay, while fades, timers and hits start afresh. It must run before PlaceOrbs, which
// sends out the orbs labelled here.
void EnchantressBattle::NewCast()
{
    if (!repeatSpell)
        ++spellNumber;
    spellNumber = std::clamp(spellNumber, 1, lastSpell);
    SaveProgress();
    // Spells 1 and 2 have one symbol, 3 and 4 two, 5 and 6 three; the list drawn from grows with
    // them, from 7 to 10 to 13.
    symbolCount = (spellNumber - 1) / 2 + 1;
    const std::int32_t n = 3 * symbolCount + 4;
    const MemPodPool<std::int32_t> list = ShuffledIndices(n);
    for (std::int32_t i = 0; i < symbolCount; ++i) {
        EnchantressBattleItemB& spell = spells[i];
        // Centres the row: cells of 128 with gaps of 16 are 144 * count - 16 wide. Two symbols
        // take 272, so their middles lie 72 left and 72 right of the screen's.
        const float x = ScreenWidthF() / 2 - static_cast<float>(144 * symbolCount - 16) / 2 + 64
                        + 144 * static_cast<float>(i);
        spell.target = WorldPoint(camera, x, 82, 640);
        spell.current = spell.target;
        spell.alpha = 0;
        if (!repeatSpell)
            spell.symbol = list[i];
        spell.state = 0;
        spell.timer = -1.2f - 0.15f * static_cast<float>(i);
        spell.glow.state = SpellSymbol::stateStarting;
        spell.glow.timer = 0;
        spell.glow.emitter.SetGroupAlpha(0, 0);
    }
    for (std::int32_t k = 0; k < orbs.count; ++k) {
        EnchantressBattleItemA& orb = orbs[k];
        orb.state = EnchantressBattleItemA::stateOut;
        // The front of the list is the spell, so the first symbolCount orbs bear its symbols. The
        // following orbs take the decoys in turn, and past n the index wraps within the decoys
        // alone: with one symbol n is 7, and orb 7 gets list[1 + 7 % 6], which is list[2]. The
        // spell's own entries are thus not handed out twice.
        if (!repeatSpell)
            orb.symbol = k < n ? list[k] : list[symbolCount + k % (n - symbolCount)];
        orb.isSpell = k < symbolCount;
        orb.hit = false;
    }
    enchantressSprite.SetFrame(0);
    timer = 0;
    // Used up here, so a later repeat has to be asked for again. Until now StepBarriers has read
    // it to keep the barriers up between a failed cast and its repeat.
    repeatSpell = false;
    state = stateShowSpell;
}

// 24 of 45 places of a wall bowed towards the viewer, 100 to 4500 in front of her.
void EnchantressBattle::PlaceOrbs()
{
    Vector3 her;
    enchantressSprite.GetPosition(&her);
    MemPodPool<Vector3> places;
    for (std::int32_t r = 0; r < 9; ++r) {
        for (std::int32_t c = 0; c < 5; ++c) {
            const float u = static_cast<float>(c) / 4;
            const float x = 500 + 300 * u + (r % 2 == 1 ? 32.0f : -32.0f) + (10 * globalRng.NextFloat() - 5);
            const float y = 242 + 45 * static_cast<float>(r) + (10 * globalRng.NextFloat() - 5);
            const float z = (her.z - 100) - 4400 * RaisedCosine(twoPi * u);
            places.PushBack(WorldPoint(camera, x, y, z) - her);
        }
    }
    ShuffleArray(globalRng, places, 4);
    for (std::int32_t k = 0; k < placedOrbs; ++k) {
        EnchantressBattleItemA& orb = orbs[k];
        const Vector3& d = places[k];
        orb.current.radius = 0;
        orb.current.height = 6000;
        // The start lies between 2 pi and 4 pi and the target between -pi and pi, so an orb swings
        // through at least half a turn and at most two and a half.
        orb.current.angle = twoPi + twoPi * globalRng.NextFloat();
        orb.target.radius = std::sqrt(d.x * d.x + d.z * d.z) + 1500 * globalRng.NextFloat();
        orb.target.height = d.y;
        if (IsNearZero(d.x))
            orb.target.angle = d.z > 0 ? pi / 2 : -pi / 2;
        else
            orb.target.angle = std::atan2(d.z, d.x);
        orb.state = EnchantressBattleItemA::stateArriving;
        orb.alpha = 0;
        orb.timer = -0.03f * static_cast<float>(k);
        orb.orb.state = OrbSymbol::stateStarting;
        orb.orb.timer = 0;
        orb.orb.emitter.SetGroupAlpha(0, 0);
    }
    timer = 0;
    state = stateChoose;
    enchantressSprite.SetFrame(1);
    PlayVoice(u"VO_EnchantressBattle_Cast", true, 0);
}

// True when the last symbol switched to fading this frame and none is still showing.
bool EnchantressBattle::StepSpells(float dt)
{
    bool switched = false;
    bool showing = false;
    for (std::int32_t i = 0; i < spells.count; ++i) {
        EnchantressBattleItemB& spell = spells[i];
        spell.timer += dt;
        if (spell.state < 0)
            spell.alpha = 0;
        if (spell.state == 0 && spell.timer > 0) {
            spell.current = spell.target;
            // The rise slows towards 1, but the added 0.1 makes it arrive, after about 1.5 s,
            // instead of creeping closer for ever; the test below needs a full 1.
            spell.alpha = std::min(spell.alpha + ((1 - spell.alpha) * 2 + 0.1f) * dt, 1.0f);
            if (spell.alpha >= 1 && spell.timer > static_cast<float>(symbolCount) + 2) {
                spell.alpha = 1;
                // Holds the symbol at full for another 0.75 s before it fades, by which time the
                // orbs are on their way.
                spell.timer = -0.75f;
                spell.state = 1;
                switched = true;
            } else {
                showing = true;
            }
        } else if (spell.state == 1 && spell.timer > 0) {
            spell.alpha = Clamped01(spell.alpha - 2 * dt);
        }
        spell.glow.position = spell.current;
        spell.glow.emitter.SetGroupAlpha(0, spell.alpha);
        spell.glow.sizeFactor = spell.symbolSprite.scaleX;
        spell.glow.Update(dt);
        spell.symbolSprite.SetPositionV3(&spell.current);
        spell.symbolSprite.SetAlpha(0, spell.alpha);
        spell.symbolSprite.SetFrame(spell.symbol);
        spell.symbolSprite.SetDepth(spell.glow.GetDepth() + 1);
        spell.symbolSprite.Commit();
    }
    return switched && !showing;
}

void EnchantressBattle::StepOrbs(float dt)
{
    std::int32_t hitCount = 0;
    bool allIdle = true;
    for (std::int32_t k = 0; k < orbs.count; ++k) {
        EnchantressBattleItemA& orb = orbs[k];
        StepOrb(orb, k, dt);
        hitCount += orb.hit ? 1 : 0;
        allIdle = allIdle && orb.Idle();
    }
    if (state == stateChoose && hitCount == symbolCount && symbolCount > 0) {
        state = stateSuccess;
        timer = -0.3f;
    }
    // Waits until the last strike has landed and the other orbs have faded, so hits is final when
    // StepFailed compares it.
    if (state == stateWrong && allIdle) {
        timer = 0;
        state = stateFailed;
        for (std::int32_t i = 0; i < 8; ++i)
            puffEmitter.AddParticle(0, 0.15f + 0.04375f * static_cast<float>(i));
    }
}

// Handles one orb in three parts: a change of battle state gives it a new task, the task moves and
// fades it, and then its glow and symbol are placed. An orb that has settled stays in
// stateArriving; the new tasks start from that state, so leaving it makes each start happen once.
void EnchantressBattle::StepOrb(EnchantressBattleItemA& orb, std::int32_t index, float dt)
{
    using Item = EnchantressBattleItemA;
    if (state == stateWrong && timer > 0 && orb.state == Item::stateArriving) {
        if (orb.isSpell && !orb.hit) {
            orb.state = Item::stateStriking;
            orb.timer = 0;
            orb.orb.Burst(1.2f);
        } else {
            orb.state = Item::stateLeaving;
            orb.timer = -0.1f + 0.1f * globalRng.NextFloat();
        }
    }
    if (state == stateSuccess && timer > 0 && orb.state == Item::stateArriving) {
        orb.state = Item::stateDismissed;
        orb.timer = 0;
    }
    orb.timer += dt;
    if (orb.Idle())
        orb.alpha = 0;
    if (orb.state == Item::stateArriving && orb.timer > 0) {
        const float dr = orb.target.radius - orb.current.radius;
        const float dh = orb.target.height - orb.current.height;
        const float da = orb.target.angle - orb.current.angle;
        // Each value closes a share of its remaining gap, quickly at first and slowly near the
        // end. As that alone would not quite arrive, the orb is set on its target when less than
        // 0.001 is left.
        orb.current.radius += dr * 1.2f * dt;
        orb.current.height += dh * 2 * dt;
        orb.current.angle += da * 3 * dt;
        const float rr = orb.target.radius - orb.current.radius;
        const float rh = orb.target.height - orb.current.height;
        const float ra = orb.target.angle - orb.current.angle;
        if (std::sqrt(rr * rr + rh * rh + ra * ra) < 0.001f) {
            orb.current = orb.target;
            orb.alpha = 1;
        }
        orb.alpha = Clamped01(orb.alpha + ((1 - orb.alpha) * 3 + 0.1f) * dt);
    }
    if (orb.state == Item::stateLeaving && orb.timer > 0) {
        orb.alpha -= 4 * dt;
        if (orb.alpha < 0) {
            orb.alpha = 0;
            orb.state = Item::stateFinished;
        }
    }
    if (orb.state == Item::stateStriking && orb.timer > 1.2f) {
        if (!orb.hit)
            Strike(orb);
        orb.alpha = 0;
        orb.state = Item::stateFinished;
    }
    if (orb.state == Item::stateDismissed && orb.timer > 0) {
        // From full alpha the fade takes half a second, in which the radius grows by 24000. The
        // growth goes to target.radius because the drawn place is worked out from that.
        orb.target.radius += 48000 * dt;
        orb.alpha -= 2 * dt;
        if (orb.alpha < 0) {
            orb.alpha = 0;
            orb.state = Item::stateFinished;
        }
    }

    if (orb.hit && orb.orb.state == OrbSymbol::stateRunning) {
        orb.orb.state = OrbSymbol::stateBursting;
        orb.orb.timer = 0;
    }
    // Gives each symbol one of 16 phases, so orbs with different symbols bob out of step.
    const float phi = static_cast<float>(orb.symbol) * twoPi / 16;
    Vector3 q;
    enchantressSprite.GetPosition(&q);
    q.x += std::cos(orb.current.angle) * orb.target.radius + 200 * std::sin(0.35f * pi * clock + phi);
    q.y += orb.current.height + 200 * std::sin(0.2f * pi * clock + phi);
    q.z += std::sin(orb.current.angle) * orb.target.radius - 100 * RaisedCosine(0.3f * pi * clock + phi);
    const float d = orb.hit ? -1 : -q.z;
    const float a = orb.hit ? 0 : orb.alpha;
    const float k = orb.scale * (index == hoveredOrb ? 1.3f : 1.0f);
    orb.orb.position = q;
    orb.orb.emitter.SetGroupAlpha(0, a * a);
    orb.orb.sizeFactor = orb.state == Item::stateStriking ? orb.scale + 5 * orb.timer : orb.scale;
    orb.orb.SetDepth(d - 0.2f);
    orb.orb.Update(dt);
    orb.symbolSprite.SetPositionV3(&q);
    orb.symbolSprite.SetAlpha(0, a);
    orb.symbolSprite.SetFrame(orb.symbol);
    orb.symbolSprite.SetScale(k, k);
    orb.symbolSprite.SetDepth(d - 0.1f);
    orb.symbolSprite.Commit();
}

// An unhit spell orb strikes the player: a bolt from it towards the viewer.
void EnchantressBattle::Strike(EnchantressBattleItemA& orb)
{
    ++hits;
    SaveProgress();
    damageSprite.SetAlpha(0, 1);
    shakeClock = 0;
    shakeDuration = 2;
    shakeAmplitude = 1;
    Lightning* bolt = lightnings.Acquire();
    if (!bolt)
        return;
    Vector3 from;
    // This is the symbol's place from the frame before, as StepOrb moves it after this call.
    orb.symbolSprite.GetPosition(&from);
    const Vector3 seen = ScreenPoint(camera, from);
    Vector3 u{seen.x - ScreenWidthF() / 2, seen.y - ScreenHeightF() / 2, 0};
    const float length = std::sqrt(u.x * u.x + u.y * u.y);
    if (IsNearZero(u.x) || length <= 0)
        u.Set(0, 1, 0);
    else
        u = u * (1 / length);
    // A point across the middle of the screen from the orb, at depth 4000. The line from the orb
    // through it is then cut at z = 640: from z = 10000, f is -9360 / -6000 = 1.56, so the bolt
    // runs on past the point.
    const Vector3 far = WorldPoint(camera, ScreenWidthF() / 2 - 400 * u.x, ScreenHeightF() / 2 - 400 * u.y, 4000);
    const float f = far.z != from.z ? (640 - from.z) / (far.z - from.z) : 0;
    const Vector3 to = from + (far - from) * f;
    bolt->Build(&from, &to, 0xFFFF7855, 0xFF7EFAFF, 0.2f, 1, 2, 0.5f, 0, true);
    bolt->SetTransform(camera);
    bolt->SetWidth(300, 50);
    bolt->SetFlareAlpha(0.35f);
    bolt->SetDepth(20);
    PlaySfx("sfx.wandhit", 0);
}

// True when every barrier faded out of its burst this frame.
bool EnchantressBattle::StepBarriers(float dt)
{
    bool allFaded = true;
    for (std::int32_t i = 0; i < forceFields.count; ++i) {
        ForceField& field = forceFields[i];
        const auto fi = static_cast<float>(i);
        const float phi = twoPi * fi / 3;
        // The bracket runs from -0.5 to 1, so the first barrier breathes between radius 9500 and
        // 11000; the next ones lie 300 wider apiece and a third of a turn out of step.
        float wantedRadius = 1000 * (0.25f + 0.75f * std::sin(0.4f * pi * clock + phi)) + 10000 + 300 * fi;
        float wantedHeight = 1000 * (0.25f + 0.75f * std::sin(0.6f * pi * clock + phi)) + 3200 + 500 * fi;
        bool faded = false;
        // Before a fresh spell the barriers are hidden and kept small, so they grow out from
        // radius 2000 when the spell shows. Before a repeat they keep their alpha.
        if (state < stateShowSpell && !repeatSpell) {
            field.alpha = 0;
            wantedRadius = 2000;
            wantedHeight = 500;
        }
        if (state >= stateShowSpell && state < stateSuccess) {
            field.alpha = Clamped01(field.alpha + ((1 - field.alpha) * 3 + 0.2f) * dt);
            field.radius += (wantedRadius - field.radius) * 6 * dt;
            field.height += (wantedHeight - field.height) * 2 * dt;
        } else if (state == stateSuccess && timer > 0) {
            field.radius += field.radius * 3 * dt;
            field.height += (500 - field.height) * dt;
            // Takes 0.3 s from full. A barrier already at 0 drops below it again in the next frame
            // and counts as faded again, so the result waits for the slowest one.
            field.alpha -= dt / 0.3f;
            if (field.alpha < 0) {
                field.alpha = 0;
                faded = true;
            }
        } else {
            field.radius = wantedRadius;
            field.height = wantedHeight;
        }
        allFaded = allFaded && faded;
        field.Update(dt);
    }
    return allFaded && forceFields.count > 0;
}

void EnchantressBattle::StepOverlays(float dt)
{
    const float h = Clamped01(static_cast<float>(hits) / 7);
    // Pulses once a second and takes off up to 85 percent: with 4 hits h is 0.57 and the target
    // swings between about 0.09 and 0.57.
    const float target = h - 0.85f * h * RaisedCosine(twoPi * clock);
    const float a = damageSprite.GetAlpha(0);
    damageSprite.SetAlpha(0, Clamped01(a + (target - a) * 2 * dt));
    damageSprite.Commit();
    lightmapSprite.Commit();

    Vector3 at = position;
    // The bobbing stops with her defeat. stoneSprite is given no position here, so a moving figure
    // would slide against the stone picture.
    if (state < stateDefeated)
        at.y += 280 * std::sin(0.12f * pi * clock);
    enchantressSprite.SetPositionV3(&at);
    enchantressSprite.SetAlpha(0, stoneReveal > 0.99f ? 0 : 1);
    enchantressSprite.SetDepth(-at.z);
    enchantressSprite.Commit();
    hitSprite.SetPositionV3(&at);
    hitSprite.SetDepth(0.1f - at.z);
    hitSprite.Commit();
    stoneSprite.SetDepth(0.2f - at.z);
    stoneSprite.Commit();
    // Lowers the first two corners so that the picture grows from the bottom up: at a reveal of
    // 0.25 they drop by three quarters of its height. The drop is added to what GetVertex returns,
    // so it counts on Commit having laid the corners out anew; otherwise it would add up from
    // frame to frame.
    const float drop = (1 - stoneReveal) * static_cast<float>(stoneSprite.image.frameHeight) * stoneSprite.scaleY;
    for (std::int32_t corner = 0; corner < 2; ++corner) {
        SpriteVertex v;
        stoneSprite.GetVertex(0, corner, &v);
        v.y += drop;
        stoneSprite.SetVertex(0, corner, v);
    }

    StepWand(wandSprite, state >= stateCast, clock);
}

// The zoom about its focus and the shake, through the screen transform.
void EnchantressBattle::StepScreen()
{
    const float w = ScreenWidthF();
    const float h = ScreenHeightF();
    const float k = zoomStrength * zoomEase;
    // Scaling about the centre pushes the focus outwards, and this shift brings it back to where
    // it was. With k = 0.5, a focus 100 left of the centre would land at 150, and dx = 50 returns
    // it to 100.
    float dx = (w / 2 - zoomFocus.x) * k;
    float dy = (h / 2 - zoomFocus.y) * k;
    float sx = 1 + k;
    float sy = 1 + k;
    if (shakeClock > 0 && shakeClock < shakeDuration) {
        const float u = shakeClock / shakeDuration;
        const float m = (1 - u) * (1 - u) * shakeAmplitude;
        dx += 12 * m * std::sin(27 * pi * timer);
        dy += 12 * m * std::cos(24 * pi * timer);
        sx += m * (0.05f + 0.02f * std::sin(25 * pi * timer));
        sy += m * (0.05f + 0.02f * std::sin(22 * pi * timer));
    }
    ShaderManager* shader = ShaderManager::Instance();
    Matrix4 screen;
    screen.m41 = -w / 2;
    screen.m42 = -h / 2;
    shader->SetTransform(0, screen, false);
    const auto dw = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto dh = static_cast<float>(GameProcess::GetDisplayHeight());
    shader->SetScreenTransform(dx - (sx - 1) * dw / 2, dy - (sy - 1) * dh / 2, sx, sy);
}
