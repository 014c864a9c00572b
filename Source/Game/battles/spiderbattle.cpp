/*
 * Runs a staged sword fight with a giant spider, from a zone in the scene to the cutting of four
 * ropes. Load builds the pictures and effects, reads the saved number of cut ropes and lets Resume
 * choose the state to start in. HandleInput then acts by state: it opens or leaves the view,
 * starts the fight when the first interaction is done, and passes clicks on to Strike, Slash or
 * CutRope. Those set the next state along with the zoom, roll and focus of the view. ropesCut is
 * the progress that is saved; it also picks the rope that can be hit and makes the last strike
 * differ.
 */
#include "Game/battles/spiderbattle.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/battles/battlevoice.h"
#include "Game/battles/progressbytes.h"
#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/director/puzzleinfostep.h"
#include "Game/director/zonehelper.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::int32_t sparkleLevel = 64; // mask alpha that sparkles

// The corner is the image's top left on the screen. The sprite is placed at corner plus pivot and
// anchored at the pivot, so the picture still starts at its corner but turns about the pivot.
struct RopeLayout {
    float cornerX, cornerY;
    float pivotX, pivotY; // pixels of the image
    float sparkleAngle;
};
// In the order of cutting, since ropesCut is the index of the next rope. Entry 0 goes with the
// picture and mask numbered 1.
const RopeLayout ropeLayouts[SpiderBattle::ropeCount] = {
    {645, 0, 144, 222, DegToRad(50)},
    {379, 0, 114, 340, DegToRad(-58)},
    {643, 0, 120, 370, DegToRad(58)},
    {391, 0, 148, 275, DegToRad(-50)},
};

void PlaySwordHit(float delay)
{
    char name[32];
    std::snprintf(name, sizeof name, "nav.sfx.sword_hit%d", globalRng.RandomRange(1, 3));
    PlaySfx(name, delay);
}

// The view rolls towards a target off to the right and low on the screen.
float RollTowards(const Vector3& target)
{
    // u stays 0 for a target in the left half, and v reaches 1 at half the screen's height. On a
    // screen 1280 wide, x = 960 gives u = 0.5.
    const float u = Clamped01((target.x - ScreenWidthF() / 2) / (ScreenWidthF() / 2));
    const float v = Clamped01(target.y / (ScreenHeightF() / 2));
    return DegToRad(-6) * EaseOut(u) * EaseOut(v);
}

} // namespace

SpiderBattle::SpiderBattle() { SetTypeName(u"Action_ThroneSpider"); }

SpiderBattle::~SpiderBattle() = default;

void SpiderBattle::Stop()
{
    state = stateIdle;
    timer = 0;
}

// This relies on the order of the state numbers: a state above stateArmed keeps the battle busy.
bool SpiderBattle::IsBusy() { return busyState >= 0 || state > stateArmed || info.IsBusy(); }

std::int32_t SpiderBattle::Load(const WideString& name, UIPanel* ownerPanel)
{
    Action_InScene::Load(name, ownerPanel);
    // The base class's Load has to run first, as scene is read here. With no scene, or with a
    // complete one, the battle stays idle and none of its pictures are set up.
    if (!scene || scene->complete) {
        Stop();
        return 0;
    }
    camera.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
    info.Stop();
    SetUpSprites();
    // The ropes come before the shaders, because SetUpShaders reads each rope's mask to place its
    // sparkles.
    SetUpRopes();
    headHighlight.Stop();
    SetUpShaders();
    groups.Clear();
    for (std::int32_t i = 0; i < groupCount; ++i)
        groups.Add();
    spider.Stop();

    timer = 0;
    clock = 0;
    ropesCut = 0;
    tauntTimer = -4;
    hits = 0;
    state = stateArmed;
    reactionState = -1;
    reactionTimer = 0;
    steadiness = 1;
    zoomFactor = 1;
    viewZoom = 0;
    viewRoll = DegToRad(10);
    focus.Set(510, 420, 0);
    for (const char16_t* set : {u"VO_Spider_Hit", u"VO_Spider_Jump", u"VO_Spider_Laugh", u"VO_Spider_Death"})
        Voices::Instance()->PreloadSet(WideString(set), false);
    // Progress is read after the defaults above, which would otherwise wipe it, and before Resume,
    // which picks the state, the wounds and the missing ropes from it.
    LoadProgress();
    Resume();
    return 0;
}

void SpiderBattle::SetUpSprites()
{
    const float w = ScreenWidthF();
    const float h = ScreenHeightF();
    for (const auto& [sprite, image] : {std::pair{&zoomSprite, "nav.varrokzoom"}, {&shadowSprite, "nav.spidershadow"}}) {
        SetWholeImage(*sprite, FindTexture(image));
        sprite->SetAnchor(0.5f, 0.5f);
        sprite->SetPosition(w / 2, h / 2, 0);
        sprite->SetAlpha(0, 0);
    }
    SetGridImage(swordSprite, FindTexture("nav.sword"), 80, 380, 2, 2, 1);
    // The turning point is pixel (44, 338) of the 80 by 380 cell.
    swordSprite.SetAnchor(0.55f, 0.889473677f);
    swordSprite.SetAlpha(0, 0);
    swordSprite.SetFrame(0);

    SetWholeImage(strokeSprite, FindTexture("nav.swordslash"));
    strokeSprite.SetBlend(0, additiveTinted);
    strokeSprite.SetBlend(1, additiveTinted);
    strokeSprite.SetColor(0xFFFFCCA7);
    strokeSprite.SetAnchor(0.5f, 1);
    strokeSprite.SetAlpha(0, 0);
    strokeScale = 1;
    strokeTilt = 0;
    strokeAngle = 0;
    strokeState = 0;
    strokeTimer = 0;
}

void SpiderBattle::SetUpRopes()
{
    ropes.Clear();
    for (std::int32_t i = 0; i < ropeCount; ++i) {
        const RopeLayout& layout = ropeLayouts[i];
        SpiderBattleItemB& rope = *ropes.Add();
        char name[32];
        std::snprintf(name, sizeof name, "nav.rope%d", i + 1);
        SetWholeImage(rope.image, FindTexture(name));
        const ImageInfo& frame = rope.image.image;
        // A frame of zero size would make the division fail, so the anchor then falls back to 0.
        rope.image.SetAnchor(frame.frameWidth > 0 ? layout.pivotX / static_cast<float>(frame.frameWidth) : 0,
                             frame.frameHeight > 0 ? layout.pivotY / static_cast<float>(frame.frameHeight) : 0);
        rope.image.SetPosition(layout.cornerX + layout.pivotX, layout.cornerY + layout.pivotY, 0);
        rope.image.SetAlpha(0, 1);
        std::snprintf(name, sizeof name, "nav.mask.rope%d", i + 1);
        // The cast gives null when the resource is not found or is not a mask. The lines below,
        // the sparkle set-up and RopeHit each check for that.
        rope.mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find(name));
        // The mask is placed by its middle, so half its size is added to the corner: a half-width
        // of 100 puts the first rope's mask at x = 745.
        rope.maskX = layout.cornerX + (rope.mask ? rope.mask->halfWidth : 0);
        rope.maskY = layout.cornerY + (rope.mask ? rope.mask->halfHeight : 0);
    }
}

void SpiderBattle::SetUpShaders()
{
    ParticleShader0& smoke = smokeShader;
    ImageInfo cells;
    cells.Set(FindTexture("clouds"), 0, 0, 256, 256, 6, 4, 2);
    smoke.SetImageInfo(&cells);
    StartShaderAfresh(smoke, tintedBlend, 2, 6);
    smoke.SetRectangle(170, 10, true);
    smoke.SetSpeed(100, 200);
    smoke.SetDrag(0, 2);
    smoke.SetAcceleration(0, 0, -40, -5);
    SetScreenSpin(smoke, 0, twoPi, -0.1f * pi, 0.1f * pi);
    smoke.SetSize(0.7f, 1);
    smoke.SetColors(0xFF464B4E, 0xFF98ABBE);
    AddKeys(smoke, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.12f}, {0.7f, 0.12f}, {1, 0}});
    AddKeys(smoke, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {0.7f, 0.8f}, {1, 0.8f}});

    ParticleShader0& splatter = splatterShader;
    cells.Set(FindTexture("splatter"), 512, 0, 256, 256, 4, 2, 2);
    splatter.SetImageInfo(&cells);
    splatter.SetPivot(0.3f, 0.5f);
    splatter.SetPhase(0, 1);
    StartShaderAfresh(splatter, tintedBlend, 0.9f, 1.6f);
    SetEmissionBox(splatter, -32, -24, 64, 48, true);
    splatter.SetSpeed(120, 140);
    splatter.SetDirectionFromPoint(0, 32, 0, true);
    splatter.SetDrag(0, 0.75f);
    splatter.SetAcceleration(0, 0, 200, 260);
    splatter.SetStartRotation(0.1f * pi, 0.4f * pi, 0, 0, 0, twoPi);
    splatter.SetSize(0.6f, 1.1f);
    splatter.SetColors(0xFF5F1B7B, 0xFF0C0221);
    AddKeys(splatter, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.02f, 0.8f}, {0.7f, 0.8f}, {1, 0}});
    AddEasedSizeKeys(splatter, 6, 0.3f, 0.7f, 2);
    // Strike adds its wound particles by shader index 1, so the splatter has to keep that place.
    effectEmitter.Reset();
    effectEmitter.SetShader(0, &smokeShader);
    effectEmitter.SetShader(1, &splatterShader);

    ropeEmitter.Reset();
    MemPodPool<std::int32_t> pixels;
    for (std::int32_t i = 0; i < ropes.count; ++i) {
        SpiderBattleItemB& rope = ropes[i];
        ParticleShader0& sparkle = rope.sparkle;
        StartPictureShader(sparkle, "rain", additiveTinted, 0.9f, 1.5f);
        // One list serves all the ropes and is emptied for each. A rope without a mask leaves it
        // empty, so it does not take over the pixels of the rope before.
        pixels.count = 0;
        const std::int32_t rowWidth = rope.mask ? rope.mask->CollectPixels(sparkleLevel, pixels) : 0;
        sparkle.SetPixelList(pixels.data, pixels.count, rowWidth);
        sparkle.SetCenter(ropeLayouts[i].cornerX, ropeLayouts[i].cornerY, 0);
        sparkle.SetStartRotation(0, 0, 0, 0, ropeLayouts[i].sparkleAngle, ropeLayouts[i].sparkleAngle);
        sparkle.SetSize(0.5f, 0.7f);
        sparkle.SetColors(0xFFFFCCA7, 0xFFFFE9A7);
        AddKeys(sparkle, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.22f}, {0.6f, 0.22f}, {1, 0}});
        AddKeys(sparkle, &ParticleShader0::AddSizeKey, {{0, 0.5f}, {1, 1}});
        ropeEmitter.SetShader(i, &sparkle);
    }
}

// A fight broken off resumes in its last phase: in front of the spider, or in the round
// after the last rope cut, the spider jumping to its side.
void SpiderBattle::Resume()
{
    if (ropesCut > 0 || IsFlagSet(u"ExcaliburDropped")) {
        spider.Setup();
        // An even number of cuts puts the spider on its mirrored side, which agrees with
        // StartFight, where no rope is cut yet.
        spider.mirrored = ropesCut % 2 == 0;
        swordSprite.SetAlpha(0, 1);
        timer = 0;
        if (ropesCut == 0) {
            state = stateStrike;
        } else {
            // Two cut ropes give three hits, and so three wounds in the loop below, while five
            // spiderlings are asked for.
            hits = ropesCut + 1;
            state = stateRound;
            LaunchSpiderlings(ropesCut + 3, 0.5f);
            reactionState = 4;
            reactionTimer = 0;
        }
    }
    // This is tested after the phases above, so a defeated spider replaces the state they have
    // chosen.
    if (IsFlagSet(u"GiantSpiderDefeated"))
        state = stateWon;
    for (std::int32_t i = 0; i < ropesCut; ++i)
        ropes[i].image.SetAlpha(0, 0);
    for (std::int32_t i = 0; i < hits; ++i)
        spider.OpenWound();
    // The test takes in the states numbered from stateStrike to stateRound, so renumbering them
    // changes when the music starts on loading.
    if (state >= stateStrike && state <= stateRound)
        EnterBattleSound(3);
}

void SpiderBattle::EnterBattleSound(float fade)
{
    AmbientSound& sound = *AmbientSound::Instance();
    // The running sound is stopped before the scene is switched, and the music then starts with
    // the given fade.
    sound.Stop();
    sound.SetScene(WideString(u"SpiderBattle"));
    sound.StartMusic(fade);
}

bool SpiderBattle::CanUseItem(const HeldItem& item)
{
    if (!scene || (scene->locked && !scene->complete))
        return false;
    // While armed the answer is no, even though UseItem then accepts a drop on the zone to open
    // the view.
    return state == stateViewOpen && IAction::CanUseItem(item);
}

// Any item on the zone opens the view and stays in hand; in the open view the drop goes
// to the interactions.
std::int32_t SpiderBattle::UseItem(const HeldItem& item)
{
    if (!scene || (scene->locked && !scene->complete))
        return dropNotTaken;
    if (state == stateArmed) {
        ZoneHelper zone;
        zone.Set(&scene->zone, nullptr);
        if (!zone.HitTestItem(item))
            return dropNotTaken;
        timer = 0;
        state = stateViewOpen;
        return dropKeptInHand;
    }
    if (state == stateViewOpen)
        return DropItemOnZones(item);
    return dropNotTaken;
}

void SpiderBattle::HandleInput()
{
    if (!IsActive() || (owner && owner->IsBusy()) || SceneClosed())
        return;
    // Hovering is handled before the puzzle information gets its turn, and any cursor it asks for
    // is picked up below as the starting value.
    if (state == stateViewOpen) {
        cursorPriority = depth;
        HandleHover();
    }
    if (PuzzleInfoTakesInput(info, owner, acts.count > 1 && !acts[1].interaction->locked && !acts[1].interaction->done))
        return;

    // The states below replace this only when the mouse is over something of theirs. Zero at the
    // end means that nothing asked for a cursor.
    std::int32_t cursor = mouse->RequestedCursor();
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    const bool pressed = mouse->WasPressed(MouseDevice::buttonLeft);
    switch (state) {
    case stateArmed:
        if (scene->zone.Contains(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)))) {
            cursor = cursorSearch;
            if (pressed) {
                state = stateViewOpen;
                timer = 0;
            }
        }
        break;
    case stateViewOpen:
        // The bottom strip, y from 624 to 768, leaves the view. It is tested before the finished
        // interaction, so the fight does not start while the mouse is over it.
        if (FRect{0, 624, 1280, 144}.Contains(x, y)) {
            cursor = cursorLeave;
            if (pressed) {
                state = stateViewClosing;
                timer = 0;
            }
        } else if (acts.count > 0 && acts[0].interaction->done) {
            StartFight();
        }
        break;
    case stateStrike:
        HandleStrikeInput(x, y, pressed, cursor);
        break;
    case stateRound:
        HandleRoundInput(x, y, pressed, cursor);
        break;
    case stateRope:
        HandleRopeInput(x, y, pressed, cursor);
        break;
    default:
        break;
    }
    if (cursor != 0)
        mouse->SetCursor(cursor, 0);
    else
        mouse->ClearUnsetCursor();
}

void SpiderBattle::StartFight()
{
    swordSprite.SetAlpha(0, 1);
    spider.Setup();
    // Resume works out the same side for a fight with no rope cut.
    spider.mirrored = true;
    PlaySfx("nav.sfx.battlesting", 0);
    PlayVoice(u"VO_Spider_Start", true, 4);
    FadeMusic(0, 1);
    timer = 0;
    state = stateDescent;
}

SpiderBattle::Facing SpiderBattle::GetFacing() const
{
    Facing facing{};
    spider.GetBodyPosition(&facing.body);
    // edgeX is the spider's outer edge and dir points inwards from it, so one offset serves both
    // sides. An offset of 210 gives 310 for a body at x = 100, and 210 left of the right edge for
    // a body at x = 700.
    facing.dir = facing.body.x > 300 ? -1.0f : 1.0f;
    facing.edgeX = facing.body.x > 300 ? facing.body.x + GiantSpider::width : facing.body.x;
    return facing;
}

bool SpiderBattle::AttackRunning() const
{
    for (std::int32_t i = 0; i < groups.count; ++i)
        if (groups[i].attack.state >= 0)
            return true;
    return false;
}

void SpiderBattle::HandleStrikeInput(float x, float y, bool pressed, std::int32_t& cursor)
{
    const Facing f = GetFacing();
    // A box 210 by 200 whose middle lies 210 in from the outer edge.
    const FRect head{f.edgeX + f.dir * 210 - 105, f.body.y + 25, 210, 200};
    // While a spiderling's attack runs the head cannot be struck, and the highlight goes out to
    // show it.
    if (!head.Contains(x, y) || AttackRunning()) {
        headHighlight.Stop();
        return;
    }
    cursor = cursorAttack;
    // The highlight is started once on entering the head; without this test it would start afresh
    // each frame.
    if (!headHighlight.IsActive()) {
        headHighlight.Start(200);
        const Vector3 glow{f.edgeX + f.dir * 214, f.body.y + 112, 0};
        headHighlight.SetPosition(&glow);
    }
    if (pressed)
        Strike();
}

void SpiderBattle::HandleRoundInput(float x, float y, bool pressed, std::int32_t& cursor)
{
    if (AttackRunning())
        return;
    for (std::int32_t i = 0; i < groups.count; ++i) {
        const Spiderling& spiderling = groups[i].spiderling;
        Vector3 at;
        spiderling.GetPosition(&at);
        // The reach is tested on each axis by itself, so the area that can be hit is a square
        // about the spiderling and not a circle.
        if (!spiderling.IsRunning() || std::fabs(at.x - x) >= slashReach || std::fabs(at.y - y) >= slashReach)
            continue;
        cursor = cursorAttack;
        if (pressed)
            Slash(i);
    }
}

// A rope without a mask is hit on its image's rectangle, so the battle stays winnable.
bool SpiderBattle::RopeHit(const SpiderBattleItemB& rope, float x, float y) const
{
    if (rope.mask)
        return rope.mask->HitTest(x, y, rope.maskX, rope.maskY, 1, 0);
    const Sprite& image = rope.image;
    const auto w = static_cast<float>(image.image.frameWidth);
    const auto h = static_cast<float>(image.image.frameHeight);
    // Going back from the pivot by the anchor gives the image's top left corner, which for the
    // first rope is (645, 0) again.
    return FRect{image.x - image.anchorX * w, image.y - image.anchorY * h, w, h}.Contains(x, y);
}

void SpiderBattle::HandleRopeInput(float x, float y, bool pressed, std::int32_t& cursor)
{
    // Only the next rope in order reacts. The count is tested first, so that with all four cut no
    // rope past the end is read.
    if (ropesCut >= ropeCount || !RopeHit(ropes[ropesCut], x, y))
        return;
    cursor = cursorAttack;
    if (pressed)
        CutRope();
}

void SpiderBattle::Strike()
{
    const Facing f = GetFacing();
    ++hits;
    timer = 0;
    state = stateStrikeLands;
    zoomFactor = 3;
    viewRoll = f.dir * DegToRad(6);
    focus.Set(f.edgeX + f.dir * 244, f.body.y + 142, 0);

    // The stroke leans 25 degrees off 90, to a side that depends on where the spider is, with up
    // to 5 degrees of chance either way.
    const float angle = DegToRad(90) + f.dir * DegToRad(25) + globalRng.RandomFloat(-1, 1) * DegToRad(5);
    // The stroke's timer begins at -0.3, in step with the 0.3 s delay of the sword sound and the
    // voice below. A change to one needs the others changed too.
    StartStroke(-0.3f, 1.4f, angle, Vector3{f.edgeX + f.dir * 222, f.body.y + 94, 0});
    PlaySwordHit(0.3f);
    // With ropes left this is an ordinary hit. Once all four are cut it is the last one, with the
    // death voice and larger splashes; the larger size stays in the shader until it is set up
    // again.
    if (ropesCut < ropeCount) {
        PlayVoice(u"VO_Spider_Hit", true, 0.3f);
    } else {
        PlayVoice(u"VO_Spider_Death", true, 0.3f);
        splatterShader.SetSize(2.4f, 3);
    }
    const Vector3 wound{f.edgeX + f.dir * 249, f.body.y + 102, 0};
    // Forty particles are spread from 0.35 s to about 0.69 s, so the first leaves just after the
    // sword is heard.
    for (std::int32_t k = 0; k < 40; ++k)
        effectEmitter.AddParticleAt(1, &wound, 0.35f + static_cast<float>(k) * 0.35f / 40);
}

void SpiderBattle::Slash(std::int32_t group)
{
    timer = 0;
    steadiness = 0;
    state = stateSlash;
    // The group is remembered because the slash outlasts this call. Its position goes into focus,
    // which the roll and the stroke below read, so it has to be fetched before them.
    slashedGroup = group;
    groups[group].spiderling.GetPosition(&focus);
    zoomFactor = 2;
    viewRoll = RollTowards(focus);
    // The stroke is aimed from the middle of the screen's width, at nine tenths of its height,
    // towards the target.
    StartStroke(-0.2f, 2, Atan2Safe(focus.x - ScreenWidthF() / 2, 0.9f * ScreenHeightF() - focus.y), focus);
    PlaySwordHit(0.2f);
}

void SpiderBattle::CutRope()
{
    ++ropesCut;
    // Saving at the cut itself, before its animation, means a fight broken off during the
    // animation resumes with the rope gone.
    SaveProgress();
    timer = 0;
    steadiness = 0;
    // ropesCut has already gone up, so the rope just cut is one below it. HandleRopeInput has
    // checked that it was below ropeCount.
    ropes[ropesCut - 1].image.GetPosition(&focus);
    zoomFactor = 3;
    state = stateRopeCut;
    viewRoll = RollTowards(focus);
    StartStroke(-0.6f, 2, Atan2Safe(focus.x - ScreenWidthF() / 2, 0.9f * ScreenHeightF() - focus.y), focus);
    PlaySwordHit(0.6f);
    PlaySfx("nav.sfx.rope_hit", 0.6f);
    ropeEmitter.ClearSources();
}

// The trail's foot lies off the target along the stroke, tipped back by 60 degrees.
void SpiderBattle::StartStroke(float delay, float scale, float angle, const Vector3& target)
{
    strokeState = 1;
    strokeTimer = delay;
    strokeTilt = DegToRad(-60);
    strokeAngle = angle;
    strokeScale = scale;
    // At an angle of 90 degrees across is 0, and the offset before tipping is (128, 32) times the
    // scale.
    const float across = angle - DegToRad(90);
    Vector3 v{scale * (-32 * std::cos(angle) + 128 * std::cos(across)),
              scale * (32 * std::sin(angle) - 128 * std::sin(across)), 0};
    // Tipping by 60 degrees halves the y part, so that 32 becomes 16 and the rest goes into z.
    Vector3::RotateAroundAxis(DegToRad(60), Vector3{1, 0, 0}, v);
    strokePosition = target + v;
}

void SpiderBattle::LaunchSpiderlings(std::int32_t count, float delay)
{
    PlayVoice(u"VO_Spider_Children", false, 3);
    // Only groups whose spiderling is inactive are used, so fewer than count are launched when too
    // few are free.
    for (std::int32_t i = 0; i < groups.count && count > 0; ++i) {
        SpiderBattleItemA& group = groups[i];
        if (group.spiderling.IsActive())
            continue;
        const float r = globalRng.NextFloat(); // the depth
        const float q = globalRng.NextFloat();
        // A spiderling drawn further back is smaller: 0.46 at r = 0 and 0.345 at r = 1.
        const float scale = (92 - 23 * r) / 200;
        // The range of x narrows with depth, from 180 to 1100 at the front to 296 to 984 at the
        // back, while z goes from 18000 to 26000.
        group.spiderling.Setup(Vector3{q * (920 - 232 * r) + 116 * r + 180, -64, 8000 * r + 18000}, DegToRad(1), scale);
        group.spiderling.SetTarget(1, 0);
        group.spiderling.Start(0, 696 - 52 * r, 10 + 6 * globalRng.NextFloat(), delay);
        group.scale = scale;
        PlaySfx("sfx.spiderling_aggro", delay);
        // The delay adds up, so each spiderling follows the one before by 0.5 to 2.5 s and its
        // sound goes with it.
        delay += 0.5f + 2 * globalRng.NextFloat();
        --count;
    }
}

// Four bytes, the ropes cut as a little-endian int32.
void SpiderBattle::SaveProgress()
{
    MemoryStream stream = ProgressStream();
    WriteInt32(stream, ropesCut);
    StoreProgress(GetSceneName(), stream);
}

// A shorter blob replaces only the low bytes; a damaged value is held to 0 to 4.
void SpiderBattle::LoadProgress()
{
    MemoryStream stream = ProgressStream();
    // RestoreProgress is not used here because it turns down fewer than 4 bytes, while this load
    // takes whatever there is.
    GetGameState()->LoadSceneData(GetSceneName(), stream);
    stream.Seek(0, seekFromStart);
    // ReadInt32 keeps the bytes it does not get, so starting at zero makes an empty save mean that
    // no rope is cut.
    std::int32_t value = 0;
    ReadInt32(stream, value);
    ropesCut = std::clamp(value, 0, ropeCount);
}
