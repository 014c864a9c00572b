// The lair battle's frame: its states, the rounds and shuffles, the orbs, the barrier
// rings, her figure and the flash, the portal and the screen shake.
#include "Engine/Win32/gameprocess.h"
#include "Game/battles/enchantresslair.h"
#include "Game/battles/enchantresswand.h"
#include "Game/battles/shuffledindices.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

// The orbs' normal glow colours. After a wrong pick StepOrb blends from red back to these, and a
// resting orb is set to them again.
constexpr std::uint32_t orbColourA = 0xFFD0BE27;
constexpr std::uint32_t orbColourB = 0xFF1ECB2E;
// Has to match the 16 frames SetUpOrbs cuts from the symbol sheet, as symbolIndex is used directly
// as the frame number.
constexpr std::int32_t symbolCount = 16;

} // namespace

// The order matters. StepState may start a round or shuffle, StepOrbs then moves the orbs and ends
// the state when they have settled, and StepFigure sets her depth before the portal reads it.
void EnchantressLair::Update(float seconds)
{
    Action_InScene::Update(seconds);
    if (!IsActive())
        return;
    if (state >= stateDefeat)
        info.Stop();
    const bool wasOpen = info.IsOpen();
    info.Update(seconds);
    // The panel closed during this update, so input is handled at once and hoveredOrb matches the
    // mouse before the orbs are drawn.
    if (wasOpen && !info.IsOpen())
        HandleInput();
    // An open info panel gives a step of 0, which freezes every clock and movement while the
    // updates still run.
    const float dt = info.IsOpen() ? 0 : seconds;
    clock += dt;
    timer += dt;
    flashClock += dt;
    shakeClock += dt;
    StepState(dt);
    StepOrbs(dt);
    StepFigure(dt);
    StepRings(dt);
    portal.SetDepth(enchantress.GetDepth() - 0.5f);
    portal.camera = camera;
    portal.centre = WorldPoint(camera, 640, 340, 30000);
    portal.Update(dt);
    wandBolt.Update(dt);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        bolts.elements[i]->Update(dt);
    StepShake();
}

void EnchantressLair::StepState(float dt)
{
    switch (state) {
    case stateWaiting:
        if (timer > 0 && GetGameState()->IsEventSet(WideString(u"EnchantressLairStart"))) {
            // A negative timer is a delay: Update adds time to it and the next state waits for it
            // to pass 0. Here the first round begins 1 s after the opening strike.
            timer = -1;
            state = stateRound;
            flashClock = 0;
            barrierFade = 0;
            enchantress.SetFrame(2);
            Vector3 middle = ScreenPoint(camera, centre);
            middle.y -= 132.6f;
            StrikeWith(wandBolt, middle);
            Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Hit"), true, 0);
        }
        break;
    case stateRound:
        if (timer > 0)
            NewRound();
        break;
    case stateArrive:
        if (timer > 1)
            enchantress.SetFrame(0);
        // Takes 1 s to bring the idle rings in. It is not reset between rounds, so later rounds
        // find it already at 1.
        barrierFade = std::min(barrierFade + dt, 1.0f);
        break;
    case stateShuffleDue:
        if (timer > 0)
            Shuffle();
        break;
    case stateStruck:
        enchantress.SetFrame(2);
        // Sends off whatever is still arriving, resting or moving. The picked orb is already
        // leaving, so its timer is not restarted, and repeating this each frame changes nothing
        // more.
        for (std::int32_t i = 0; i < orbs.count; ++i) {
            EnchantressLairItemA& orb = orbs[i];
            if (orb.state >= EnchantressLairItemA::stateArriving && orb.state <= EnchantressLairItemA::stateMoving) {
                orb.state = EnchantressLairItemA::stateLeaving;
                orb.timer = 0;
            }
        }
        break;
    case stateRecover:
        if (timer > 0.5f) {
            enchantress.SetFrame(1);
            // ringsLeft was lowered at the pick itself, so 0 here means the last rings are gone.
            // Otherwise the next round follows after 2 s.
            if (ringsLeft == 0) {
                timer = 0;
                state = stateDefeat;
                Voices::Instance()->Queue(WideString(u"VO_EnchantressBattle_End"), 0, true, 0);
            } else {
                state = stateRound;
                timer = -2;
            }
        }
        break;
    case stateDefeat:
        StepDefeat();
        break;
    case stateEscaped: {
        enchantress.SetAlpha(0, Clamped01(enchantress.GetAlpha(0) - dt / 0.2f));
        // Asked every frame, so the portal changes from dark to open as soon as the interaction is
        // done.
        const bool open = InteractionDone(3);
        portal.fullyOpen = open;
        portal.SetTexture(open ? portalOpen : portalDark);
        portal.SetColors(open ? 0xFF9E55E8 : 0xFF8D73A8, open ? 0xFFF65A68 : 0xFFA35159);
        break;
    }
    default:
        break;
    }
    if (state >= stateDefeat)
        lightmap.SetAlpha(0, lightmap.GetAlpha(0) - lightmap.GetAlpha(0) * dt / 0.1f);
}

// She is beaten: the portal opens after 3 s, and after 8 s she has fled through it.
void EnchantressLair::StepDefeat()
{
    BlockInput();
    if (timer > 3) {
        enchantress.SetFrame(0);
        // This runs on every frame after 3 s, and the check keeps the portal from being set up and
        // opened again each time.
        if (!portal.IsActive()) {
            portal.Setup(true);
            portal.SetColors(0xFF9E55E8, 0xFFF65A68);
            portal.SetTexture(portalEmpty);
            portal.Open(true);
        }
    }
    if (timer > 8) {
        GetGameState()->SetEvent(WideString(u"EchantressRooftopEscape"), true);
        portal.SetTexture(portalDark);
        timer = 0;
        portal.fullyOpen = false;
        state = stateEscaped;
        for (std::int32_t i = 0; i < 32; ++i)
            sparkEmitter.AddParticle(0, 0.3f * static_cast<float>(i) / 32);
    }
}

// Orbs on a circle about her, every symbol twice but the first orb's; each flies in from
// two slots further round.
void EnchantressLair::NewRound()
{
    // Read before round is raised. A battle resumed from a saved round therefore gets the shorter
    // cast line, not the opening speech.
    const bool first = round == 0;
    round = std::clamp(round + 1, 1, lastRound);
    // Gives 11 orbs in round 1, 17 in round 4 and 31 in lastRound, within the 32 that exist. The
    // number is always odd: one single orb and the rest in pairs.
    orbsInPlay = 2 * round + 9;
    const std::int32_t n = orbsInPlay;
    const MemPodPool<std::int32_t> symbols = ShuffledIndices(symbolCount);
    const MemPodPool<std::int32_t> places = ShuffledIndices(n);
    const float step = twoPi / static_cast<float>(n);
    Vector3 middle = centre;
    camera.ProjectToScreen(middle);
    // Slots lie on a circle of 220 screen units round her projected centre, 1000 nearer than she
    // is, and are returned relative to her. The remainder lets the start two slots on wrap: with
    // 11 orbs, place 10 starts from place 1.
    auto slot = [&](std::int32_t place) {
        const float a = static_cast<float>(place % n) * step + pi / 2;
        return WorldPoint(camera, middle.x + 220 * std::cos(a), middle.y + 220 * std::sin(a), centre.z - 1000) - centre;
    };
    for (std::int32_t i = 0; i < n; ++i) {
        EnchantressLairItemA& orb = orbs[i];
        // Orbs 1 and 2 share symbols[1], orbs 3 and 4 symbols[2], and so on. Even with 31 orbs the
        // last pair gets symbols[15], so no symbol is used by more than two orbs and symbols[0]
        // stays single.
        orb.symbolIndex = i == 0 ? symbols[0] : symbols[((i - 1) / 2) % (symbolCount - 1) + 1];
        orb.target = slot(places[i]);
        orb.position = slot(places[i] + 2);
        orb.fade = 0;
        orb.glow = 0;
        orb.size = 0.5f * enchantress.scaleX;
        orb.state = EnchantressLairItemA::stateArriving;
        // Nothing moves for the first half second, then the orbs set off 0.01 s apart.
        orb.timer = -0.5f - 0.01f * static_cast<float>(i);
        orb.unique = i == 0;
        orb.orb.state = OrbSymbol::stateStarting;
        orb.orb.timer = 0;
        orb.orb.glowShader.SetColors(orbColourA, orbColourB);
        orb.orb.emitter.SetGroupAlpha(0, 0);
    }
    for (std::int32_t i = n; i < orbs.count; ++i)
        orbs[i].state = EnchantressLairItemA::stateHidden;
    // Only rings not yet woken become idle. Those dissolving or gone have states 1 and 2 and must
    // stay out of the cage.
    for (std::int32_t i = 0; i < rings.count; ++i) {
        if (rings[i].state < 0) {
            rings[i].state = 0;
            rings[i].timer = 0;
        }
    }
    timer = 0;
    state = stateArrive;
    if (first)
        Voices::Instance()->Queue(WideString(u"VO_EnchantressBattle_Start"), 0, true, 0.5f);
    else
        Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Cast"), true, 0);
}

// A few resting orbs trade slots in turn; the one without a twin keeps its place.
void EnchantressLair::Shuffle()
{
    using Item = EnchantressLairItemA;
    timer = 0;
    state = stateShuffling;
    const std::int32_t n = orbsInPlay;
    // Three orbs move in rounds 1 and 2, four in rounds 3 to 5.
    const std::int32_t moves = round / 3 + 3;
    std::int32_t previous = -1;
    // Each chosen orb swaps targets with the one chosen before it, so three orbs holding A, B, C
    // end with B, C, A. Marking an orb as moving keeps it from being chosen twice, and the delays
    // start the moves 0.33 s apart.
    for (std::int32_t j = 0; j < moves && n > 0; ++j) {
        const std::int32_t start = globalRng.RandomRange(0, n - 1);
        std::int32_t chosen = -1;
        for (std::int32_t k = 0; k < n && chosen < 0; ++k) {
            const Item& orb = orbs[(start + k) % n];
            if (orb.state == Item::stateResting && !orb.unique)
                chosen = (start + k) % n;
        }
        if (chosen < 0)
            break;
        orbs[chosen].state = Item::stateMoving;
        orbs[chosen].timer = -0.33f * static_cast<float>(j);
        if (previous >= 0)
            std::swap(orbs[chosen].target, orbs[previous].target);
        previous = chosen;
    }
}

void EnchantressLair::StepOrbs(float dt)
{
    using Item = EnchantressLairItemA;
    std::int32_t resting = 0;
    std::int32_t moving = 0;
    bool allGone = true;
    for (std::int32_t i = 0; i < orbs.count; ++i) {
        StepOrb(orbs[i], i, dt);
        const std::int32_t s = orbs[i].state;
        resting += i < orbsInPlay && s == Item::stateResting ? 1 : 0;
        moving += s == Item::stateMoving ? 1 : 0;
        // Checks all the orbs, not just this round's, so the hit is over only when nothing is left
        // fading.
        allGone = allGone && s == Item::stateHidden;
    }
    // Without the test for 0, an empty round would count as settled, since 0 resting equals 0 in
    // play.
    const bool allResting = orbsInPlay > 0 && resting == orbsInPlay;
    if (state == stateArrive && allResting) {
        state = stateShuffleDue;
        // Leaves 3 to 5 s to study the symbols before the first shuffle; later pauses last 1 to
        // 1.5 s.
        timer = -(3 + 2 * globalRng.NextFloat());
    } else if (state == stateShuffling && moving == 0) {
        state = stateShuffleDue;
        timer = -(1 + 0.5f * globalRng.NextFloat());
    } else if (state == stateWrong && allResting) {
        // No pause after a wrong pick: the next update with time in it starts a shuffle.
        timer = 0;
        state = stateShuffleDue;
    } else if (state == stateStruck && allGone) {
        timer = 0;
        state = stateRecover;
    }
}

void EnchantressLair::StepOrb(EnchantressLairItemA& orb, std::int32_t index, float dt)
{
    using Item = EnchantressLairItemA;
    orb.timer += dt;
    if (orb.state == Item::stateHidden) {
        orb.fade = 0;
        orb.glow = 0;
    }
    const Vector3 toSlot = orb.target - orb.position;
    if (orb.state == Item::stateArriving && orb.timer > 0) {
        // Covers a share of the remaining distance each frame, so the orb slows as it nears its
        // slot and never quite lands. That is why a distance in proportion to its size counts as
        // arrived.
        orb.position += toSlot * (3 * dt);
        if (Length(orb.position - orb.target) < 10 * orb.size) {
            orb.state = Item::stateResting;
            orb.timer = 0;
        }
        orb.fade = std::min(orb.fade + dt / 0.4f, 1.0f);
        orb.glow = orb.fade;
    } else if (orb.state == Item::stateResting && orb.timer > 0) {
        const float f = 5 * dt;
        // Closes the small gap left on arrival. A frame of 0.2 s or more goes straight to the
        // slot, as a larger share would overshoot it.
        orb.position = f >= 1 ? orb.target : orb.position + toSlot * f;
        orb.orb.glowShader.SetColors(orbColourA, orbColourB);
    } else if (orb.state == Item::stateMoving && orb.timer > 0) {
        // Squared, so a move starts gently and reaches full pull after 3 s. At 1.5 s, u is 0.5 and
        // the pull is a quarter of the full rate.
        const float u = std::min(orb.timer / 3, 1.0f);
        if (state == stateWrong)
            orb.orb.glowShader.SetColors(Color::Lerp(orbColourA, 0xFFEA3B3B, 1 - u * u),
                                         Color::Lerp(orbColourB, 0xFFFF1111, 1 - u * u));
        orb.position += toSlot * (3 * u * u * dt);
        if (Length(orb.position - orb.target) < 20 * orb.size) {
            orb.state = Item::stateResting;
            orb.timer = 0;
        }
    } else if (orb.state == Item::stateLeaving && orb.timer > 0) {
        orb.fade = std::max(orb.fade - 2 * dt, 0.0f);
        // The glow decides when the orb is hidden. From full strength that takes half a second,
        // while the orb also rushes along the depth axis.
        if (orb.glow - 2 * dt < 0) {
            orb.glow = 0;
            orb.state = Item::stateHidden;
        } else {
            orb.glow -= 2 * dt;
        }
        orb.position.z -= 60000 * dt;
    }

    // The phase comes from the symbol, so twins bob in step. The bob is added only to the drawn
    // position and does not disturb the distance tests above.
    const float f = twoPi * static_cast<float>(orb.symbolIndex) / symbolCount;
    const Vector3 bob{200 * std::sin(0.35f * pi * clock + f), 200 * std::sin(0.2f * pi * clock + f),
                      200 * std::sin(0.3f * pi * clock + f)};
    const Vector3 at = GetOrbPosition(index) + bob;
    const float scale = orb.size * (index == hoveredOrb ? 1.3f : 1.0f);
    orb.orb.position = at;
    orb.orb.emitter.SetGroupAlpha(0, orb.glow);
    orb.orb.sizeFactor = orb.size;
    orb.orb.SetDepth(9.8f);
    orb.orb.Update(dt);
    orb.symbol.SetPositionV3(&at);
    orb.symbol.SetAlpha(0, orb.fade);
    orb.symbol.SetFrame(orb.symbolIndex);
    orb.symbol.SetScale(scale, scale);
    orb.symbol.SetDepth(9.9f);
    orb.symbol.Commit();
}

// The hit flash, her float, the wand and the sparks.
void EnchantressLair::StepFigure(float dt)
{
    if (flashClock > 0) {
        // The alpha starts at 0.6 and flickers through four and a half waves. At u = 1 the cosine
        // of 9 pi is -1, so it ends at exactly 0 and stays there.
        const float u = std::min(flashClock / 0.35f, 1.0f);
        const float a = 0.3f + 0.3f * std::cos(9 * pi * u);
        hitOverlay.SetAlpha(0, a);
        lightmap.SetAlpha(0, a);
    }
    lightmap.Commit();
    Vector3 at = centre;
    at.y += 280 * std::sin(0.12f * pi * clock);
    enchantress.SetPositionV3(&at);
    // Her depth follows her distance, and the flash sits 0.1 above it so that it sorts in front of
    // her.
    enchantress.SetDepth(-at.z);
    enchantress.Commit();
    hitOverlay.SetPositionV3(&at);
    hitOverlay.SetDepth(0.1f - at.z);
    hitOverlay.Commit();
    StepWand(wand, state >= stateRound && state <= stateDefeat, clock);
    sparkEmitter.Update(dt);
}

// The idle rings spread about her and turn together; dissolving rings swell and fade.
void EnchantressLair::StepRings(float dt)
{
    std::int32_t idle = 0;
    for (std::int32_t i = 0; i < rings.count; ++i)
        idle += rings[i].state == 0 ? 1 : 0;
    // Eases toward a speed that grows with the round: about 0.31 radians a second in round 1, a
    // turn in 20 s, and four times that in round 4.
    ringSpeed += (0.1f * pi * static_cast<float>(round) - ringSpeed) * dt;
    ringAngle += ringSpeed * dt;
    const float q = static_cast<float>(idle);
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < rings.count; ++i) {
        ForceField& ring = rings[i];
        if (ring.state == 0) {
            float& angle = ringAngles[i];
            // Idle rings spread evenly, so with 9 left they head for places 40 degrees apart,
            // closing the gap gradually as others dissolve. With fewer than three they keep the
            // angles they have.
            const float goal = idle < 3 ? angle : twoPi * static_cast<float>(k) / q;
            ++k;
            if (ring.timer > 0)
                angle += (goal - angle) * 0.5f * dt;
            // The rings get lower as the cage thins: a base height of 1600 with 12 idle, 1537.5
            // with 9 and 1037.5 with 3.
            const float f = 1 - q / ringCount;
            const float r = 1600 - 1000 * f * f;
            const float a = angle + ringAngle;
            const float c = RaisedCosine(a);
            std::uint32_t colour = Color::Lerp(0xFFEACE49, 0xFF36902D, c);
            // A hit tints the idle rings violet and lets their own colour return in 0.3 s. A wrong
            // pick swells to red, strongest at 1.5 s, and is gone by 3 s.
            if (state == stateStruck && timer < 0.3f)
                colour = Color::Lerp(0xFFB66FFF, colour, Clamped01(timer / 0.3f));
            if (state == stateWrong && timer < 3)
                colour = Color::Lerp(colour, 0xFFFF4C4C, std::sin(pi * timer / 3));
            for (std::int32_t s = 0; s < ring.segments.count; ++s)
                ring.segments[s].SetColor(colour);
            ring.centre = centre + Vector3{0, -5000 * std::sin(a), 0};
            ring.radius = 4200 + 6000 * c * c;
            ring.height = r + 1400 * c * c;
            ring.alpha = (0.8f - 0.1f * c) * barrierFade;
        } else if (ring.state == 1) {
            if (ring.timer > 0) {
                ring.radius += 2.6f * ring.radius * dt;
                ring.height += 2 * ring.height * dt;
                // The fade speeds up as it goes, from 0.4 a second at full alpha to 4.4 near 0,
                // about 0.6 s in all. The 1.1 must stay above the starting alpha of 1, or the fade
                // would never begin.
                ring.alpha -= (1.1f - ring.alpha) * 4 * dt;
                if (ring.alpha < 0) {
                    ring.state = 2;
                    ring.alpha = 0;
                }
                const std::uint32_t colour = Color::Lerp(0xFF5CF2E9, 0xFFE54388, ring.alpha * ring.alpha);
                for (std::int32_t s = 0; s < ring.segments.count; ++s)
                    ring.segments[s].SetColor(colour);
            }
        } else {
            ring.alpha = 0;
        }
        ring.Update(dt);
    }
}

void EnchantressLair::StepShake()
{
    // A shakeLength of 0 means no shake, and returning here also keeps it from being divided by
    // below.
    if (shakeClock <= 0 || shakeClock >= shakeLength)
        return;
    const float c = shakeClock;
    // The strength falls off as a square: halfway through it is a quarter, so the sway drops from
    // 8 to 2 and the movement dies out without a jolt.
    const float s = (1 - c / shakeLength) * (1 - c / shakeLength);
    const float amplitude = 8 * s;
    const float kx = ((1 - std::cos(22 * pi * c)) * 0.01f + 0.01f) * s;
    const float ky = ((1 - std::cos(17 * pi * c)) * 0.01f + 0.01f) * s;
    const auto dw = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto dh = static_cast<float>(GameProcess::GetDisplayHeight());
    // Scaling by 1 + k grows the picture from its corner, so half the extra width and height is
    // taken off to keep it centred while it shakes.
    ShaderManager::Instance()->SetScreenTransform(amplitude * std::sin(27 * pi * c) - 0.5f * kx * dw,
                                                  amplitude * std::cos(33 * pi * c) - 0.5f * ky * dh, 1 + kx, 1 + ky);
}
