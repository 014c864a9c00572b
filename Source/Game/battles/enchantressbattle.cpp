/*
 * Loads, draws and saves a fight played in its own 3-D view, and turns mouse clicks into strikes
 * on orbs. Load places the figure, builds sprites, shaders, emitters and pools around that
 * position, then picks the opening state from saved progress and event flags. HandleInput picks
 * orbs only in stateChoose, and a wrong pick moves the fight to stateWrong. Render draws the
 * layers all the setup methods have filled, and RenderOverlay adds the flat pictures on top. The
 * state and timer are shared by these methods, with a negative state meaning that nothing is drawn
 * or clicked.
 */
#include "Game/battles/enchantressbattle.h"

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
#include "Game/setpieces/glowstreak.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float focalLength = 640;
constexpr float herDepth = 20000;
constexpr float farPlane = 200000;

} // namespace

void EnchantressBattle::ChargeShader::OnVertices(Particle* p, Sprite* sprite) { WriteGlowStreak(*p, *sprite); }

EnchantressBattle::EnchantressBattle()
{
    // Only the focal length is settled here; the screen size is supplied in Load.
    camera.Reset(0, 0, focalLength);
    SetTypeName(u"Action_EnchantressRooftop");
}

// The barriers leave the layers before the layers go.
EnchantressBattle::~EnchantressBattle()
{
    forceFields.Clear();
    layers.Clear();
}

void EnchantressBattle::Stop()
{
    Action_InScene::Stop();
    state = stateIdle;
    timer = 0;
    // Load adds the sprites, emitter and pool items to the layers again, so the old entries are
    // dropped here.
    layers.Clear();
}

std::int32_t EnchantressBattle::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_InScene::Load(name, ownerPanel);
    WideString text;
    ExpandStringVar(u"Puzzle_EnchantressRooftop", text);
    info.Setup(text);
    camera.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
    // The screen point 650, 392 at her depth becomes a world point in place. It must be ready
    // before the setup calls below, which take their scale and centres from it.
    position.Set(650, 392, herDepth);
    camera.UnprojectToWorld(position);
    SetUpSprites();
    SetUpShaders();

    auraEmitter.Reset();
    // Group 1 gets a shader but no source, so it emits nothing by itself; SuperHit adds its
    // particles one at a time.
    auraEmitter.SetShader(1, &boltGlowShader);
    auraEmitter.SetShader(2, &auraShader);
    auraEmitter.SetShader(3, &sparkShader);
    const Vector2 noDelay{0, 0};
    const Vector2 auraRate{5, 6};
    const Vector2 sparkRate{8, 12};
    auraEmitter.AddSource(2, &auraRate, &noDelay);
    auraEmitter.AddSource(3, &sparkRate, &noDelay);
    puffEmitter.Reset();
    puffEmitter.SetShader(0, &puffShader);
    ringEmitter.Reset();
    ringEmitter.SetDepthSort(true);
    ringEmitter.SetShader(0, &ringCloudShader);
    ringEmitter.SetShader(1, &ringGlowShader);
    ringEmitter.SetShader(2, &chargeShader);
    // The emitter takes its depth from the figure's sprite, so SetUpSprites has to run first. With
    // z at 20000 this gives -19990.
    ringEmitter.SetDepth(10 - enchantressSprite.z);
    layers.Add(&ringEmitter);

    forceFields.Clear();
    for (std::int32_t i = 0; i < barrierCount; ++i) {
        ForceField& field = *forceFields.Add();
        field.Setup(FindTexture("barrier0"), 3, 24, 0.33f + 0.05f * static_cast<float>(i), &layers);
        // The three barriers stand 3500 world units apart in height, at offsets -3000, 500 and
        // 4000 from her, and all start invisible.
        field.centre = position + Vector3{0, -3000 + 3500 * static_cast<float>(i), 3000};
        field.alpha = 0;
    }
    SetUpRecords();

    state = stateWaiting;
    timer = 0;
    clock = 0;
    shakeClock = 0;
    shakeDuration = 0;
    shakeAmplitude = 1;
    stoneReveal = 0;
    zoomEase = 0;
    zoomStrength = 1;
    zoomFocus.Set(0, 0, 0);
    repeatSpell = false;
    spellNumber = 0;
    symbolCount = 0;
    hits = 0;
    hoveredOrb = -1;
    // The saved values overwrite spellNumber and hits, so this has to follow the lines that zero
    // them.
    LoadProgress();
    SetSubtitleAnchor(670);
    GameState* game = GetGameState();
    if (game->IsEventSet(WideString(u"EnchantressRooftopStart")))
        state = stateCast;
    // Tested after the start flag so that a finished fight wins when both are set. The timer then
    // begins half a second below zero.
    if (game->IsEventSet(WideString(u"EnchantressDefeated2"))) {
        state = stateDefeated;
        timer = -0.5f;
    }
    // The comparison leans on the numeric order of the states: waiting and cast lie below
    // stateDefeated, so a won fight opens without a taunt.
    if (state < stateDefeated)
        Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Taunt"), true, 0.5f + globalRng.NextFloat());
    return 0;
}

void EnchantressBattle::SetUpSprites()
{
    const float w = ScreenWidthF();
    const float h = ScreenHeightF();
    // World units per screen pixel at her depth: 20000 / 640 = 31.25. A sprite given this scale
    // shows one picture pixel per screen pixel there, and sizes multiplied by it can be read as
    // pixels.
    const float s = position.z / focalLength;
    for (const auto& [sprite, image, preset] :
         {std::tuple{&lightmapSprite, "nav.lightmap", additiveBlend}, {&damageSprite, "nav.damage", alphaBlend}}) {
        SetWholeImage(*sprite, FindTexture(image));
        sprite->SetBlend(0, preset);
        const auto fw = static_cast<float>(sprite->image.frameWidth);
        const auto fh = static_cast<float>(sprite->image.frameHeight);
        // A picture without a size keeps scale 1 instead of dividing by zero; otherwise it is
        // stretched to the whole screen.
        sprite->SetScale(fw > 0 ? w / fw : 1, fh > 0 ? h / fh : 1);
        sprite->SetAlpha(0, 0);
    }
    ITexture* figure = FindTexture("enchantress_anim");
    SetGridImage(enchantressSprite, figure, 512, 512, 4, 2, 2);
    enchantressSprite.SetAnchor(0.5f, 0.5f);
    enchantressSprite.SetAlpha(0, 1);
    enchantressSprite.SetScale(s, s);
    enchantressSprite.SetPositionV3(&position);
    enchantressSprite.SetFrame(0);
    layers.Add(&enchantressSprite);

    // This is the lower right cell of the figure's two by two sheet, laid over her at the same
    // place and scale, so raising its alpha changes her look without touching the frame beneath.
    hitSprite.SetImageRect(figure, 512, 512, 512, 512);
    hitSprite.SetAnchor(0.5f, 0.5f);
    hitSprite.SetAlpha(0, 0);
    hitSprite.SetScale(s, s);
    hitSprite.SetPositionV3(&position);
    layers.Add(&hitSprite);

    SetWholeImage(stoneSprite, FindTexture("enchantress_stone"));
    stoneSprite.SetAnchor(0.5f, 0.5f);
    stoneSprite.SetAlpha(0, 1);
    // Half the figure's scale: a 1024 pixel picture covers the same area as a 512 pixel frame of
    // hers.
    stoneSprite.SetScale(0.5f * s, 0.5f * s);
    stoneSprite.SetPositionV3(&position);
    layers.Add(&stoneSprite);

    SetUpWand(wandSprite, camera, focalLength, layers);
}

void EnchantressBattle::SetUpShaders()
{
    // The same pixel-to-world factor as in SetUpSprites. It is applied to every shader drawn in
    // the 3-D view, but not to the puffs, which are drawn after that view has ended.
    const float s = position.z / focalLength;
    const Vector3& p = position;
    const Vector3 b = WorldPoint(camera, 590, 230, herDepth);

    SetUpBattleShader(boltGlowShader, "lightningorb");
    boltGlowShader.SetLife(0.2f, 0.3f);
    // Pixel sizes turned into world units: with s at 31.25 the area is 2500 by 8125.
    boltGlowShader.SetRectangle(80 * s, 260 * s, true);
    boltGlowShader.SetCenter(b.x, b.y, b.z);
    boltGlowShader.SetSize(2 * s, 4 * s);
    boltGlowShader.SetColors(0xFFFF8B6C, 0xFF74FCFF);
    AddKeys(boltGlowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.5f, 0.4f}, {1, 0}});

    SetUpBattleShader(auraShader, "snow");
    auraShader.SetLife(1.8f, 3.4f);
    auraShader.SetRectangle(32 * s, 256 * s, false);
    auraShader.SetCenter(p.x - 16 * s, p.y - 96 * s, p.z);
    auraShader.SetPivot(0.5f, 0.5f);
    auraShader.SetSize(1.6f * s, 1.8f * s);
    AddKeys(auraShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.82f}, {0.4f, 0.82f}, {1, 0}});
    AddEasedSizeKeys(auraShader, 8, 0.5f, 0.4f, 2);
    AddColourKeys(auraShader, {{0, 0xFF7F1BD4}, {0.2f, 0xFF7F1BD4}, {0.6f, 0xFFE2580D}, {1, 0xFFE2580D}});

    SetUpBattleShader(sparkShader, "star5");
    sparkShader.SetLife(4.2f, 5.4f);
    sparkShader.SetRectangle(32 * s, 128 * s, false);
    sparkShader.SetCenter(p.x - 16 * s, p.y + 64 * s, p.z);
    sparkShader.SetPivot(0.5f, 0.5f);
    sparkShader.SetDirectionAngle(0, 0);
    sparkShader.SetSpeed(-128 * s, 128 * s);
    sparkShader.SetDragX(0, 1);
    sparkShader.SetDragY(0, 4);
    sparkShader.SetAcceleration(0, 0, -100 * s, -100 * s);
    sparkShader.SetOscillationX(8 * s, 16 * s, 0.2f * pi, 0.4f * pi, 0, twoPi, 0, 0);
    sparkShader.SetSize(0.1f * s, 0.25f * s);
    sparkShader.SetPhase(0, 1);
    sparkShader.SetColors(0xFFC786FF, 0xFFFAAE84);
    AddKeys(sparkShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.7f, 0.8f}, {1, 0}});

    const float w = ScreenWidthF();
    const float h = ScreenHeightF();
    SetUpBattleShader(puffShader, "cloud6");
    puffShader.SetLife(0.2f, 0.2f);
    // Plain screen units from here: the area follows the screen's width and height because this
    // shader never passes through the camera.
    puffShader.SetEllipse(0.6f * w, 0.6f * h, false);
    puffShader.SetCenter(0.2f * w, 0.3f * h, 2);
    puffShader.SetSize(4, 6);
    puffShader.SetColors(0xFFFF9174, 0xFF84E1FF);
    AddKeys(puffShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.5f, 0.3f}, {1, 0}});

    // A level arc of 252 degrees about the origin; the victory moves its centre.
    Path ring;
    for (std::int32_t i = 0; i < 64; ++i) {
        // Angles run from 36 degrees down in steps of about 3.94, ending near -212. The 108
        // degrees left open are centred on 90, where the sine is 1 and z is largest, so the gap
        // lies on the side away from the viewer.
        const float a = pi / 5 - 1.4f * pi * static_cast<float>(i) / 64;
        ring.AddPoint(130 * s * std::cos(a), 0, 130 * s * std::sin(a));
    }
    // The two clouds share path, speed and growth and differ in life, colour and strength, set
    // below. The dark one lasts slightly longer, 0.8 to 1 against 0.7 to 0.8.
    for (ParticleShader0* cloud : {&ringCloudShader, &ringGlowShader}) {
        SetUpBattleShader(*cloud, "cloud4");
        cloud->SetPath(&ring, 0, 0);
        cloud->SetCenter(0, 0, 0);
        cloud->SetDirectionFromPoint(0, 0, 0, true);
        cloud->SetSpeed(50 * s, 100 * s);
        cloud->SetDrag(0, 1);
        cloud->SetSize(0.6f * s, 0.7f * s);
        AddEasedSizeKeys(*cloud, 10, 0.6f, 0.4f, 2);
    }
    ringCloudShader.SetBlend(0, tintedBlend);
    ringCloudShader.SetLife(0.8f, 1);
    ringCloudShader.SetColors(0xFF41578D, 0xFF251A3F);
    AddKeys(ringCloudShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 1}, {0.6f, 1}, {1, 0}});
    ringGlowShader.SetLife(0.7f, 0.8f);
    ringGlowShader.SetColors(0xFFFF8B6C, 0xFF74FCFF);
    AddKeys(ringGlowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.6f}, {0.6f, 0.6f}, {1, 0}});

    SetUpBattleShader(chargeShader, "hint_slash");
    SetScreenSpin(chargeShader, 0, 0, 0, 0);
    chargeShader.SetLife(0.5f, 0.5f);
    chargeShader.SetPath(&ring, 12 * s, 32 * s);
    chargeShader.SetCenter(0, 0, 0);
    chargeShader.SetPivot(0.5f, 0.5f);
    chargeShader.SetDirectionFromPoint(0, 0, 0, true);
    chargeShader.SetSpeed(300 * s, 800 * s);
    chargeShader.SetSize(0.25f * s, 0.35f * s);
    chargeShader.SetColors(0xFFD56171, 0xFF7E60E2);
    AddKeys(chargeShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.6f, 1}, {1, 0}});
}

void EnchantressBattle::SetUpRecords()
{
    const float s = position.z / focalLength;
    ITexture* sheet = FindTexture("nav.spell_symbols");
    orbs.Clear();
    // All 32 orbs are created up front although a wall uses 24, so none has to be made during the
    // fight. The layers are given addresses inside these items, which therefore have to stay in
    // place while the layers hold them.
    for (std::int32_t i = 0; i < orbCount; ++i) {
        EnchantressBattleItemA& orb = *orbs.Add();
        SetWholeImage(orb.baseSprite, FindTexture("nav.orb"));
        SetGridImage(orb.symbolSprite, sheet, 128, 128, 16, 4, 4);
        orb.symbolSprite.SetAnchor(0.5f, 0.5f);
        layers.Add(&orb.symbolSprite);
        orb.orb.Setup();
        layers.Add(&orb.orb);
        orb.alpha = 0;
        // Half a screen pixel per picture pixel at her depth, so a 128 pixel symbol at this scale
        // would be 64 wide. HandleInput uses the same field for the clickable radius.
        orb.scale = 0.5f * s;
        orb.symbol = 0;
        orb.state = EnchantressBattleItemA::stateOut;
        orb.timer = 0;
    }
    spells.Clear();
    for (std::int32_t i = 0; i < spellCount; ++i) {
        EnchantressBattleItemB& spell = *spells.Add();
        spell.glow.Setup();
        layers.Add(&spell.glow);
        SetGridImage(spell.symbolSprite, sheet, 128, 128, 16, 4, 4);
        spell.symbolSprite.SetAnchor(0.5f, 0.5f);
        spell.symbolSprite.SetScale(0.8f, 0.8f);
        layers.Add(&spell.symbolSprite);
        spell.alpha = 0;
        spell.symbol = 0;
        // A negative state marks an unused spell slot, which the symbol check in HandleInput
        // passes over.
        spell.state = -1;
    }
    // Six bolts are shared by all strikes. They join the layers once, here, and WandBolt only
    // borrows them.
    lightnings.Create(6, 0);
    for (std::int32_t i = 0; i < lightnings.elements.count; ++i)
        layers.Add(lightnings.elements[i]);
}

Lightning* EnchantressBattle::WandBolt(const Vector3& screenTarget, float jag, float hold, float delay)
{
    Lightning* bolt = lightnings.Acquire();
    if (!bolt)
        return nullptr;
    BuildWandBolt(*bolt, wandSprite, camera, screenTarget, jag, hold, delay);
    return bolt;
}

void EnchantressBattle::SuperHit()
{
    const Vector3 targets[3] = {{680, 280, 0}, {651, 163, 0}, {610, 250, 0}};
    for (std::int32_t i = 0; i < 3; ++i) {
        // The bolts are delayed by 0, 0.1 and 0.2, so they land one after another. The targets are
        // screen points, as WandBolt expects.
        WandBolt(targets[i], 0.2f, 0.6f, 0.1f * static_cast<float>(i));
        PlaySfx("sfx.wandsuperhit", 0);
    }
    for (std::int32_t i = 0; i < 16; ++i)
        auraEmitter.AddParticle(1, 0.08f + 0.040625f * static_cast<float>(i));
    enchantressSprite.SetFrame(2);
    Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Hit"), true, 0);
    state = stateHit;
    timer = 0;
}

void EnchantressBattle::GetOrbBasePosition(Vector3* out, std::int32_t orb) const
{
    // The point lies on a cylinder around the figure's sprite rather than her resting position, so
    // it follows her when she moves. Angle and height are the current ones, but the radius is the
    // target's. Angle 0 is beside her and 90 degrees is behind her. The index must be valid; it is
    // not checked here.
    const EnchantressBattleItemA& o = orbs[orb];
    *out = Vector3{enchantressSprite.x + std::cos(o.current.angle) * o.target.radius,
                   enchantressSprite.y + o.current.height,
                   enchantressSprite.z + std::sin(o.current.angle) * o.target.radius};
}

void EnchantressBattle::HandleInput()
{
    // Cleared before any early return, so no orb stays marked as hovered while input is blocked or
    // another state runs.
    hoveredOrb = -1;
    Action_InScene::HandleInput();
    if (!IsActive())
        return;
    // The count is tested first, so the second act is not read when the scene has fewer than two.
    if (PuzzleInfoTakesInput(info, owner, acts.count > 1 && !acts[1].interaction->locked && !acts[1].interaction->done))
        return;
    if (state != stateChoose)
        return;
    const float px = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float py = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    float nearest = 0;
    for (std::int32_t i = 0; i < orbs.count; ++i) {
        const EnchantressBattleItemA& orb = orbs[i];
        // Orbs out of play and orbs already struck cannot be picked, so one orb cannot be hit
        // twice.
        if (orb.state < 0 || orb.hit)
            continue;
        Vector3 at;
        GetOrbBasePosition(&at, i);
        const float g = camera.ProjectToScreen(at);
        const float dx = at.x - px;
        const float dy = at.y - py;
        const float d = dx * dx + dy * dy;
        // The radius shrinks with distance. At her depth g is 640 / 20000 = 0.032, and with the
        // starting scale of 15.625 the reach is 52 * 0.5 = 26 pixels.
        const float reach = 52 * g * orb.scale;
        // Squared distances are compared, which spares a square root. The first orb in reach is
        // taken regardless, since nearest starts at 0; later ones must be closer to the pointer.
        // Orbs 15 and 10 pixels away give 225 and 100, so the second wins. Depth plays no part.
        if (d < reach * reach && (hoveredOrb < 0 || d < nearest)) {
            hoveredOrb = i;
            nearest = d;
        }
    }
    if (hoveredOrb < 0)
        return;
    mouse->SetCursor(cursorAttack, 30);
    if (!mouse->WasPressed(MouseDevice::buttonLeft))
        return;
    EnchantressBattleItemA& orb = orbs[hoveredOrb];
    // Marked before the symbol is checked, so a wrong orb counts as struck too.
    orb.hit = true;
    Vector3 at;
    orb.symbolSprite.GetPosition(&at);
    // The world position is turned into a screen point because WandBolt aims by those. When all
    // bolts are busy the strike still counts, only without bolt or sound.
    if (WandBolt(ScreenPoint(camera, at), 0.12f, 0.25f, 0))
        PlaySfx("sfx.wandhit", 0);
    // Any live spell with this symbol makes the pick right, and the state stays at stateChoose for
    // the next click. Falling out of the loop means no spell matched.
    for (std::int32_t i = 0; i < spells.count; ++i)
        if (spells[i].state >= 0 && spells[i].symbol == orb.symbol)
            return;
    timer = 0;
    state = stateWrong;
    Voices::Instance()->PlayRandom(WideString(u"VO_EnchantressBattle_Laugh"), true, 0);
}

void EnchantressBattle::Render()
{
    Action_InScene::Render();
    if (!IsActive())
        return;
    lightmapSprite.Render();
    BeginCameraView(camera, farPlane);
    auraEmitter.Render();
    // Sorted on every draw, since orbs circling her change depth. The aura is drawn before this
    // and so lies beneath all the layers, while the puffs come after the view and cover them.
    layers.Sort(true);
    layers.Render();
    EndCameraView();
    puffEmitter.Render();
}

void EnchantressBattle::RenderOverlay()
{
    if (!IsActive())
        return;
    // The info goes last so that the damage picture cannot cover it.
    damageSprite.Render();
    info.Render();
}

void EnchantressBattle::SaveProgress()
{
    MemoryStream stream = ProgressStream();
    // LoadProgress reads these two numbers back in the same order, so any change has to be made in
    // both methods.
    WriteInt32(stream, spellNumber);
    WriteInt32(stream, hits);
    StoreProgress(GetSceneName(), stream);
}

// Damaged bytes are held to the fight's range: a spell past the seventh, or strikes
// below none or past the trip to the lair.
void EnchantressBattle::LoadProgress()
{
    MemoryStream stream = ProgressStream();
    // Without a stored record the zeros set by Load stand.
    if (!RestoreProgress(GetSceneName(), stream))
        return;
    ReadInt32(stream, spellNumber);
    ReadInt32(stream, hits);
    hits = std::clamp(hits, 0, strikesToLair);
    // The spell in progress is counted as not yet cast: a saved 3 comes back as 2, while 0 stays
    // 0.
    if (spellNumber > 0)
        --spellNumber;
}
