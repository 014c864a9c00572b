/*
 * Builds the lair's scene, draws it and turns a mouse click into a right or wrong pick. Load
 * creates the pieces, then either resumes a finished battle or leaves a state for Update to run
 * from. HandleInput finds the orb under the mouse and hands it to PickRight or PickWrong, which
 * change the orb, ring and battle states and reset the shared clocks; the step methods play out
 * the result over the following frames. The only progress stored is the round number, written on a
 * right pick and read back by Load.
 */
#include "Game/battles/enchantresslair.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/battles/battleshader.h"
#include "Game/battles/enchantresswand.h"
#include "Game/battles/progressbytes.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/director/puzzleinfostep.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

// The open portal's colours. StepDefeat and the open case of stateEscaped repeat the same two
// values as literals, so a change here has to be made there too.
constexpr std::uint32_t portalEnds = 0xFF9E55E8;
constexpr std::uint32_t portalMiddle = 0xFFF65A68;

} // namespace

EnchantressLair::EnchantressLair()
{
    // The screen size is still zero here; Load resets the camera with the real size before
    // anything is projected.
    camera.Reset(0, 0, focalLength);
    SetTypeName(u"Action_EnchantressLair");
}

// The rings leave the layers before the layers go.
EnchantressLair::~EnchantressLair()
{
    rings.Clear();
    layers.Clear();
}

// stateIdle is negative, so IsActive turns false and Update, Render and HandleInput do none of the
// battle's own work. Load adds the layers again, so the list is emptied here.
void EnchantressLair::Stop()
{
    Action_InScene::Stop();
    state = stateIdle;
    timer = 0;
    layers.Clear();
}

// Orb positions are relative to her, so centre has to be added before projecting or drawing. The
// result leaves out the bobbing that StepOrb adds for display.
Vector3 EnchantressLair::GetOrbPosition(std::int32_t index) const { return centre + orbs[index].position; }

// An index past the end of acts counts as not done, so callers may ask before the scene has that
// many interactions. A negative index is not caught.
bool EnchantressLair::InteractionDone(std::int32_t index) const
{
    return index < acts.count && acts[index].interaction->done;
}

std::int32_t EnchantressLair::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_InScene::Load(name, ownerPanel);
    WideString text;
    ExpandStringVar(u"Puzzle_EnchantressLair", text);
    info.Setup(text);
    // The camera comes first because centre starts as a screen point at her depth and is converted
    // in place to world space. The scale k from that conversion then sizes her sprite.
    camera.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
    centre.Set(660, 364, herDepth);
    const float k = camera.UnprojectToWorld(centre);
    SetUpSprites(k);
    SetUpSparks();
    SetUpRings();
    SetUpOrbs();
    ResourceLoader* loader = ResourceLoader::Instance();
    portalOpen = loader->FindPicture("nav.portal");
    portalEmpty = loader->FindPicture("nav.portal_empty");
    portalDark = loader->FindPicture("nav.portal_dark");
    portal.Stop();
    wandBolt.Stop();
    layers.Add(&wandBolt);
    bolts.Create(boltCount, 0);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        layers.Add(bolts.elements[i]);

    timer = 0;
    clock = 0;
    state = stateWaiting;
    // Well past the 0.35 s flash, so StepFigure works out an alpha of 0 and no flash plays when
    // the scene opens.
    flashClock = 10;
    shakeClock = 0;
    shakeLength = 0;
    barrierFade = 0;
    ringAngle = 0;
    ringSpeed = 0;
    round = 0;
    orbsInPlay = 0;
    hoveredOrb = -1;
    // This has to follow SetUpRings and the reset of round: it takes the dissolved rings off the
    // full count of twelve and marks the ring objects made there.
    LoadProgress();
    // Either sign of victory is enough. If only the interaction is done, ResumeEscaped sets the
    // missing event itself.
    if (IsFlagSet(u"EchantressRooftopEscape") || InteractionDone(1))
        ResumeEscaped();
    else if (IsFlagSet(u"EnchantressLairStart"))
        state = stateRound;
    if (state == stateWaiting || state == stateRound) {
        Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Taunt"), true, 0.5f + globalRng.NextFloat());
        SetSubtitleAnchor(670);
    }
    return 0;
}

// Won before: she is gone and her portal stands open at once.
void EnchantressLair::ResumeEscaped()
{
    GameState* game = GetGameState();
    if (!IsFlagSet(u"EchantressRooftopEscape"))
        game->SetEvent(WideString(u"EchantressRooftopEscape"), true);
    state = stateEscaped;
    // Alpha starts at 0, so the fade in stateEscaped has nothing left to show and she is not seen
    // on a return visit.
    enchantress.SetAlpha(0, 0);
    portal.Setup(InteractionDone(3));
    portal.SetColors(portalEnds, portalMiddle);
    portal.SetTexture(portalOpen);
    portal.Open(false);
}

void EnchantressLair::SetUpSprites(float scale)
{
    SetWholeImage(lightmap, FindTexture("nav.lightmap"));
    lightmap.SetBlend(0, additiveBlend);
    const auto fw = static_cast<float>(lightmap.image.frameWidth);
    const auto fh = static_cast<float>(lightmap.image.frameHeight);
    // Stretched to fill the screen; a frame size of 0 falls back to a scale of 1 instead of
    // dividing by zero.
    lightmap.SetScale(fw > 0 ? ScreenWidthF() / fw : 1, fh > 0 ? ScreenHeightF() / fh : 1);
    lightmap.SetAlpha(0, 0);

    ITexture* figure = FindTexture("enchantress_anim");
    SetGridImage(enchantress, figure, 512, 512, 4, 2, 2);
    enchantress.SetAnchor(0.5f, 0.5f);
    enchantress.SetBlend(1, tintedBlend);
    enchantress.SetColor(0xFF573500);
    enchantress.SetAlpha(0, 1);
    enchantress.SetAlpha(1, 0.2f);
    enchantress.SetScale(0.85f * scale, 0.85f * scale);
    enchantress.SetPositionV3(&centre);
    enchantress.SetFrame(0);
    layers.Add(&enchantress);

    hitOverlay.SetImageRect(figure, 512, 512, 512, 512);
    hitOverlay.SetAnchor(0.5f, 0.5f);
    hitOverlay.SetAlpha(0, 0);
    // Copied from her sprite, so this must come after her scale is set or the flash would not
    // cover her figure.
    hitOverlay.SetScale(enchantress.scaleX, enchantress.scaleY);
    hitOverlay.SetPositionV3(&centre);
    layers.Add(&hitOverlay);

    SetUpWand(wand, camera, focalLength, layers);
}

void EnchantressLair::SetUpSparks()
{
    struct Sparks {
        float lifeMin, lifeMax;
        float x, y, w, h;
        float sizeMin, sizeMax;
        std::uint32_t colourA, colourB;
    };
    // One row for each emitter group, with centre and size in screen units, since Render draws the
    // sparks outside the camera view.
    const Sparks looks[2] = {
        {0.1f, 0.2f, 628, 174, 64, 380, 1.5f, 3, 0xFF1A77CD, 0xFF9064FF},
        {0.2f, 0.3f, 590, 230, 80, 260, 2, 4, 0xFFFF8B6C, 0xFF74FCFF},
    };
    sparkEmitter.Reset();
    for (std::int32_t g = 0; g < 2; ++g) {
        const Sparks& look = looks[g];
        ParticleShader0& shader = sparkShaders[g];
        SetUpBattleShader(shader, "lightningorb");
        ImageInfo frame;
        frame.Set(FindTexture("lightningorb"), 0, 0, 32, 32, 1, 1, 1);
        shader.SetImageInfo(&frame);
        shader.SetLife(look.lifeMin, look.lifeMax);
        shader.SetRectangle(look.w, look.h, true);
        shader.SetCenter(look.x, look.y, 2);
        shader.SetSize(look.sizeMin, look.sizeMax);
        shader.SetColors(look.colourA, look.colourB);
        sparkEmitter.SetShader(g, &shader);
    }
    // Each pair is a point in the particle's life and its alpha. Both curves begin and end at 0,
    // so sparks neither pop in nor cut off.
    AddKeys(sparkShaders[0], &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.7f}, {0.6f, 0.7f}, {1, 0}});
    AddKeys(sparkShaders[1], &ParticleShader0::AddAlphaKey, {{0, 0}, {0.5f, 0.4f}, {1, 0}});
}

// Twelve rings turning in alternate directions.
void EnchantressLair::SetUpRings()
{
    ringsLeft = ringCount;
    rings.Clear();
    ITexture* barrier = FindTexture("barrier1");
    for (std::int32_t i = 0; i < ringCount; ++i) {
        ForceField& ring = *rings.Add();
        // Even rings turn one way and odd rings the other, at a random rate from 0.06 to 0.08.
        const float spin = (0.06f + 0.02f * globalRng.NextFloat()) * (i % 2 == 0 ? 1.0f : -1.0f);
        ring.Setup(barrier, 4, 14, spin, &layers);
        for (std::int32_t k = 0; k < ring.segments.count; ++k) {
            ring.segments[k].SetBlend(0, tintedBlend);
            ring.segments[k].SetBlend(1, additiveTinted);
        }
        ring.rippleCount = 3;
        ring.rippleSpeed = (0.3f + 0.6f * globalRng.NextFloat()) * pi;
        ring.rippleAmplitude = 0.02f;
        ring.radius = 6000;
        ring.height = 2000;
        // Invisible until NewRound makes the ring idle; from then on StepRings sets its radius,
        // height and alpha every frame.
        ring.alpha = 0;
        ringAngles[i] = 0;
    }
}

void EnchantressLair::SetUpOrbs()
{
    ITexture* sheet = FindTexture("nav.spell_symbols");
    orbs.Clear();
    // All 32 orbs are made once and reused each round. The largest round needs 31, and NewRound
    // hides the spare ones.
    for (std::int32_t i = 0; i < orbCount; ++i) {
        EnchantressLairItemA& orb = *orbs.Add();
        SetGridImage(orb.symbol, sheet, 128, 128, 16, 4, 4);
        orb.symbol.SetAnchor(0.5f, 0.5f);
        layers.Add(&orb.symbol);
        orb.orb.SetupLairOrb();
        layers.Add(&orb.orb);
    }
}

// For each ring wanted, the search starts at a random index and wraps round to the first idle one,
// so the gaps fall unpredictably. If no ring is idle nothing changes, and ringsLeft drops only for
// a ring really taken.
void EnchantressLair::ActivateBarrierRings(std::int32_t count)
{
    const std::int32_t n = rings.count;
    for (std::int32_t i = 0; i < count && n > 0; ++i) {
        const std::int32_t start = globalRng.RandomRange(0, n - 1);
        for (std::int32_t j = 0; j < n; ++j) {
            ForceField& ring = rings[(start + j) % n];
            if (ring.state != 0)
                continue;
            ringsLeft = std::max(ringsLeft - 1, 0);
            ring.state = 1;
            // A negative start delays each ring by a further 0.05 s, so three rings go at 0, 0.05
            // and 0.1 s.
            ring.timer = -0.05f * static_cast<float>(i);
            ring.height = 2000;
            ring.alpha = 1;
            for (std::int32_t k = 0; k < ring.segments.count; ++k)
                ring.segments[k].SetBlend(0, additiveTinted);
            break;
        }
    }
}

void EnchantressLair::StrikeWith(Lightning& bolt, const Vector3& screenTarget)
{
    BuildWandBolt(bolt, wand, camera, screenTarget, 0.1f, 0.2f, 0);
    PlaySfx("sfx.wandhit", 0);
}

void EnchantressLair::HandleInput()
{
    // Cleared before any early return, so an orb does not stay enlarged once picking is not
    // allowed.
    hoveredOrb = -1;
    Action_InScene::HandleInput();
    if (!IsActive())
        return;
    if (PuzzleInfoTakesInput(info, owner, acts.count > 1 && !acts[1].interaction->locked && !acts[1].interaction->done))
        return;
    // In these two states every orb of the round is resting or moving. During arrival, a hit or a
    // wrong pick, clicks on orbs are ignored.
    if (state != stateShuffleDue && state != stateShuffling)
        return;
    const float px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    float nearest = 100000;
    for (std::int32_t i = 0; i < orbs.count; ++i) {
        if (!orbs[i].InPlay())
            continue;
        // A copy, because ProjectToScreen overwrites it with screen coordinates; the factor it
        // returns scales the 52-unit reach to the orb's size on screen. Distances stay squared, so
        // no root is needed, and the nearest orb wins where two overlap.
        Vector3 at = GetOrbPosition(i);
        const float g = camera.ProjectToScreen(at);
        const float reach = 52 * g * orbs[i].size;
        const float d = (at.x - px) * (at.x - px) + (at.y - py) * (at.y - py);
        if (d < reach * reach && d < nearest) {
            hoveredOrb = i;
            nearest = d;
        }
    }
    if (hoveredOrb < 0)
        return;
    mouse->SetCursor(cursorAttack, 10);
    if (!mouse->WasPressed(MouseDevice::buttonLeft))
        return;
    EnchantressLairItemA& orb = orbs[hoveredOrb];
    // Judged by comparing symbols among the orbs in play, not by the unique flag.
    bool twin = false;
    for (std::int32_t i = 0; i < orbs.count && !twin; ++i)
        twin = i != hoveredOrb && orbs[i].InPlay() && orbs[i].symbolIndex == orb.symbolIndex;
    Vector3 at;
    orb.symbol.GetPosition(&at);
    const Vector3 target = ScreenPoint(camera, at);
    if (twin)
        PickWrong();
    else
        PickRight(orb);
    StrikeWith(wandBolt, target);
}

// The orb without a twin: it bursts and three rings dissolve; with the last the battle is won.
void EnchantressLair::PickRight(EnchantressLairItemA& orb)
{
    // round was already raised when this round began, so the number saved counts this win. A round
    // left unfinished is not saved and is played again.
    SaveProgress();
    orb.state = EnchantressLairItemA::stateLeaving;
    orb.timer = 0;
    if (orb.orb.state == OrbSymbol::stateRunning)
        orb.orb.state = OrbSymbol::stateBursting;
    ActivateBarrierRings(ringsPerRound);
    if (ringsLeft == 0)
        GetGameState()->InteractionComplete(GetSceneName(), WideString(u"Battle"));
    timer = 0;
    flashClock = 0;
    state = stateStruck;
    shakeClock = 0;
    shakeLength = 1;
    Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Hit"), true, 0);
}

// A twin: every orb, the unique one too, trades places along a chain of arcs.
void EnchantressLair::PickWrong()
{
    using Item = EnchantressLairItemA;
    const std::int32_t n = orbsInPlay;
    // Orbs caught in the middle of a shuffle are set back to resting, or the chain below would
    // pass them over. Their targets are still all different, so trading them leaves one orb to
    // each slot.
    for (std::int32_t i = 0; i < n; ++i)
        if (orbs[i].state == Item::stateMoving)
            orbs[i].state = Item::stateResting;
    std::int32_t previous = -1;
    // Each orb swaps targets with the one before it, which shifts every slot along by one. With
    // slots A, B, C the first swap gives B, A, C and the second B, C, A, so no orb keeps its own.
    for (std::int32_t k = 0; k < n; ++k) {
        std::int32_t chosen = -1;
        for (std::int32_t j = 0; j < n && chosen < 0; ++j)
            if (orbs[(k + j) % n].state == Item::stateResting)
                chosen = (k + j) % n;
        if (chosen < 0)
            break;
        Item& mover = orbs[chosen];
        mover.state = Item::stateMoving;
        mover.timer = -0.3f - 0.03f * static_cast<float>(k);
        if (previous >= 0) {
            std::swap(mover.target, orbs[previous].target);
            // The slots are already traded by now, so a null bolt only leaves out the arc. With 17
            // orbs the chain asks for 15 arcs from a list of 12 bolts.
            Lightning* arc = k > 1 ? bolts.Acquire() : nullptr;
            if (arc) {
                const Vector3 from = GetOrbPosition(chosen);
                const Vector3 to = GetOrbPosition(previous);
                arc->Build(&from, &to, 0xFFFF7855, 0xFF7EFAFF, 0.4f, 1, 2, 0.1f, 0.05f + 0.01f * static_cast<float>(k),
                           true);
                arc->SetTransform(camera);
                arc->SetWidth(60, 60);
                arc->SetFlareAlpha(0.6f);
                arc->SetDepth(0);
            }
        }
        previous = chosen;
    }
    timer = 0;
    shakeClock = 0;
    state = stateWrong;
    shakeLength = 0.5f;
    Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Laugh"), true, 0);
}

void EnchantressLair::Render()
{
    Action_InScene::Render();
    if (!IsActive())
        return;
    // The lightmap and sparks use screen coordinates, so they stay outside the camera view. The
    // portal is not one of the layers and is drawn before them, behind her and the orbs.
    lightmap.Render();
    BeginCameraView(camera, farPlane);
    portal.Render();
    layers.Sort(true);
    layers.Render();
    EndCameraView();
    sparkEmitter.Render();
}

void EnchantressLair::RenderOverlay()
{
    if (IsActive())
        info.Render();
}

void EnchantressLair::SaveProgress()
{
    MemoryStream stream = ProgressStream();
    WriteInt32(stream, round);
    StoreProgress(GetSceneName(), stream);
}

// A damaged count is held to the rounds a cage of twelve rings allows.
void EnchantressLair::LoadProgress()
{
    MemoryStream stream = ProgressStream();
    if (!RestoreProgress(GetSceneName(), stream))
        return;
    ReadInt32(stream, round);
    round = std::clamp(round, 0, roundsToWin);
    // A saved round of 2 leaves 6 rings, and rings 0 to 5 get state 2, which NewRound does not
    // wake and StepRings keeps invisible.
    ringsLeft = std::max(ringsLeft - ringsPerRound * round, 0);
    for (std::int32_t i = 0; i < ringsPerRound * round && i < rings.count; ++i)
        rings[i].state = 2;
}
