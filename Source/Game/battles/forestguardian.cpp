/*
 * Runs the battle as a state machine fed by the story flags. Setup picks the starting state from
 * them; each Update steps the shards, moves the state on from guarding through stone set and
 * shards rising to defeated, and then animates the stone, wings, bolts and explosion for that
 * state. Attack stands apart and acts only while guarding. A negative timer or shard clock is a
 * wait that ends at zero. Bolts find their ends by projecting a point to the screen and taking it
 * back to the world at another depth.
 */
#include "Game/battles/forestguardian.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float readySeconds = 0.2f;
constexpr float riseSeconds = 3;
constexpr float resumeSeconds = 0.5f;
constexpr float fadeSeconds = 0.4f;
constexpr float explosionShake = 4;
constexpr float strikeShake = 1;
constexpr std::uint32_t blueA = 0xFF168DC4;
constexpr std::uint32_t blueB = 0xFF8CFBFF;
constexpr float shardPlaces[ForestGuardian::shardCount][2] = {
    {428, 505}, {532, 532}, {635, 478}, {765, 532}, {850, 502}};

// Shard indices start at 0 and flag names at 1, so index 4 reads MoonShard5.
bool ShardFlagSet(std::int32_t i)
{
    WideString flag;
    flag.Format(u"MoonShard%d", i + 1);
    return IsFlagSet(flag);
}

} // namespace

ForestGuardian::ForestGuardian() : mouse(InputDevicePool::Instance()->GetMouse())
{
    wings[0].partner = &wings[1];
    wings[1].partner = &wings[0];
}

Vector3 ForestGuardian::WorldPoint(float x, float y, float depth) const
{
    Vector3 p{x, y, depth};
    camera.UnprojectToWorld(p);
    return p;
}

// Taken by value because both steps rewrite the point in place, first into the camera's space and
// then to the screen.
Vector3 ForestGuardian::ScreenPoint(Vector3 world) const
{
    camera.view.InverseTransformPoint(world);
    camera.ProjectToScreen(world);
    return world;
}

Vector2 ForestGuardian::StoneOnScreen() const
{
    Vector3 stone;
    moonstoneA.GetPosition(&stone);
    const Vector3 screen = ScreenPoint(stone);
    return {screen.x, screen.y};
}

void ForestGuardian::Setup()
{
    // Stop comes before the flag test, so a Setup after the defeat also ends a fight still in
    // progress.
    Stop();
    if (IsFlagSet(u"GuardianDefeated"))
        return;
    camera.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
    // The sprites and bolts are added again below, so the old entries must go first. This also has
    // to precede SetUpShards, which clears the pool whose shards the layers still point to.
    layers.Clear();
    explosion.Stop();

    SetWholeImage(demon, FindTexture("nav.demon"));
    demon.SetAnchor(0, 0);
    const Vector3 demonCorner = WorldPoint(373, -443, focalLength);
    demon.SetPositionV3(&demonCorner);
    demon.SetAlpha(0, 1);
    demon.SetDepth(0);
    layers.Add(&demon);
    const Vector3 eye = WorldPoint(627, 174, focalLength);
    for (Sprite* stone : {&moonstoneA, &moonstoneB}) {
        SetGridImage(*stone, FindTexture("nav.moonstone"), 64, 64, 8, 4, 2);
        stone->SetBlend(1, additiveBlend);
        stone->SetAnchor(0.5f, 0.5f);
        stone->SetAlpha(0, 0);
        stone->SetPositionV3(&eye);
        stone->SetDepth(0.5f);
        layers.Add(stone);
    }

    const Vector3 leftWing{623, 259, 1400};
    const Vector2 leftPivot{490, 328};
    const Vector3 rightWing{622, 277, 1400};
    const Vector2 rightPivot{28, 346};
    wings[0].Setup(true, &leftWing, &leftPivot);
    wings[1].Setup(false, &rightWing, &rightPivot);
    // Size follows depth, with 1400 as scale 1.
    for (DemonWing& wing : wings)
        wing.scaleX = wing.scaleY = wing.position.z / 1400;
    wings[0].partner = &wings[1];
    wings[1].partner = &wings[0];

    strikeBolt.Stop();
    strikeBolt.SetDepth(20);
    layers.Add(&strikeBolt);
    eyeBolt.Stop();
    eyeBolt.SetDepth(1);
    layers.Add(&eyeBolt);

    std::int32_t placedCount = 0;
    SetUpShards(placedCount);

    StartCentredShader(flashShader, "cloud6", additiveTinted, 0.2f, 0.2f);
    flashShader.SetEllipse(0.7f * ScreenWidthF(), 0.7f * ScreenHeightF(), false);
    flashShader.SetCenter(0.15f * ScreenWidthF(), 0.15f * ScreenHeightF(), 2);
    flashShader.SetSpeed(0, 0);
    SetScreenSpin(flashShader, 0, 2 * pi, 0, 0);
    flashShader.SetSize(4, 6);
    flashShader.SetColors(0xFFCF96FF, 0xFFABDCFF);
    AddKeys(flashShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.5f, 0.3f}, {1, 0}});
    flashes.Reset();
    flashes.SetShader(0, &flashShader);

    // With all five shards placed the fight resumes at the rise, whether or not the moonstone flag
    // is set. With fewer, the moonstone flag decides: four shards and the stone give
    // stateStoneSet, four without it stateGuarding.
    state = placedCount < shardCount ? stateGuarding : stateShardsRising;
    if (state == stateGuarding && IsFlagSet(u"MoonStoneSet"))
        state = stateStoneSet;
    timer = shakeClock = shakeDuration = moonstoneClock = eyeBoltCountdown = 0;
    if (state == stateShardsRising) {
        // A resumed rise skips the three seconds of lifting: the shards start at the top and the
        // explosion follows after half a second. Their clocks pass zero in the first update that
        // takes time, which fires their bolts.
        timer = -resumeSeconds;
        for (std::int32_t i = 0; i < shards.count; ++i) {
            ForestGuardianItem& shard = shards[i];
            shard.sprite.SetPositionV3(&shard.raisedPosition);
            shard.sprite.SetAlpha(0, 1);
            shard.shardState = ForestGuardianItem::raised;
            shard.clock = 0;
        }
    }
}

// Adds to placedCount without resetting it, so the caller passes zero. The layers must have been
// cleared before, as the old shards are destroyed here.
void ForestGuardian::SetUpShards(std::int32_t& placedCount)
{
    shards.Clear();
    ITexture* picture = FindTexture("nav.moonshard");
    for (std::int32_t i = 0; i < shardCount; ++i) {
        ForestGuardianItem& shard = *shards.Add();
        // The demon has depth 0, so the middle shard sorts on the other side of it from the other
        // four.
        const float depth = i == 2 ? -2.0f : 2.0f;
        SetWholeImage(shard.sprite, picture);
        shard.sprite.SetAnchor(0.5f, 0.5f);
        shard.sprite.SetAlpha(0, 0);
        shard.sprite.SetDepth(depth);
        layers.Add(&shard.sprite);
        shard.bolt.SetDepth(depth);
        layers.Add(&shard.bolt);
        shard.home = WorldPoint(shardPlaces[i][0], shardPlaces[i][1], focalLength);
        shard.raisedPosition = shard.home + Vector3{0, -60, 0};
        shard.sprite.SetPositionV3(&shard.home);
        shard.shardState = ForestGuardianItem::notPlaced;
        shard.clock = 0;
        if (ShardFlagSet(i)) {
            shard.shardState = ForestGuardianItem::placed;
            shard.sprite.SetAlpha(0, 1);
            ++placedCount;
        }
    }
}

// Scales the offset from the stone by reach / length. With the stone at (600, 200), a cursor at
// (650, 200) is 50 away and moves out by 200 / 50 to (800, 200); a cursor 200 or more away stays
// where it is.
Vector2 ForestGuardian::AimPoint(const Vector2& stone, Vector2 cursor)
{
    float length = std::hypot(cursor.x - stone.x, cursor.y - stone.y);
    const float reach = std::max(length, nearestAim);
    // A cursor on the stone gives no direction and would divide by zero, so it is nudged to the
    // right. Exactly on the stone, the aim ends 200 pixels to its right.
    if (length < 1) {
        cursor.x += 2;
        length = 2;
    }
    return {stone.x + (cursor.x - stone.x) * reach / length, stone.y + (cursor.y - stone.y) * reach / length};
}

void ForestGuardian::Attack()
{
    if (state != stateGuarding || !mouse->WasPressed(MouseDevice::buttonLeft))
        return;
    const Vector2 cursor{static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                         static_cast<float>(mouse->GetAxis(MouseDevice::axisY))};
    if (cursor.y >= playAreaBottom)
        return;
    const Vector2 stone = StoneOnScreen();
    const Vector2 aim = AimPoint(stone, cursor);
    const Vector3 from = WorldPoint(stone.x, stone.y, 25000);
    const Vector3 through = WorldPoint(aim.x, aim.y, 8000);
    // Extends the line from the stone through the aim point until z is 2000. With the two points
    // at z 25000 and 8000 the factor is -23000 / -17000 = 1.35, so the bolt runs on past the aim
    // point. The depths must differ, or this divides by zero.
    const Vector3 to = from + (through - from) * ((2000 - from.z) / (through.z - from.z));
    strikeBolt.Build(&from, &to, 0xFFAB9BFF, 0xFF9A4FFF, 0.18f, 2, 2, 0.3f, 0, true);
    strikeBolt.SetWidth(100, 50);
    strikeBolt.SetFlareAlpha(1);
    PlaySfx("sfx.attack", 0);
    for (std::int32_t i = 0; i < 8; ++i)
        flashes.AddParticle(0, 0.05f + 0.0375f * static_cast<float>(i));
    for (DemonWing& wing : wings)
        wing.BeatFor(5 + 3 * Uniform());
    // Restarting the clock lets a new strike begin its shake at full strength even while the last
    // one fades.
    shakeClock = 0;
    shakeDuration = strikeShake;
}

// Both ends keep their pixels but get new depths, 20000 at the shard and 30000 at the stone, so
// the bolt joins them on the screen whatever their own depths are.
void ForestGuardian::BoltIntoStone(ForestGuardianItem& shard, const Vector3& from)
{
    const Vector3 onScreen = ScreenPoint(from);
    const Vector3 start = WorldPoint(onScreen.x, onScreen.y, 20000);
    const Vector2 stone = StoneOnScreen();
    const Vector3 end = WorldPoint(stone.x, stone.y, 30000);
    shard.bolt.Build(&start, &end, blueA, blueB, 0.22f, 1, 2, 5, 0, true);
    shard.bolt.SetWidth(150, 100);
    shard.bolt.SetFlareAlpha(0.65f);
}

// Returns how many shards are placed and have been so for at least readySeconds, the time their
// fade-in takes. Update waits for all five, so the rise cannot begin with a shard still half faded
// in.
std::int32_t ForestGuardian::UpdateShards(float seconds)
{
    std::int32_t ready = 0;
    for (std::int32_t i = 0; i < shards.count; ++i) {
        ForestGuardianItem& shard = shards[i];
        shard.clock += seconds;
        Vector3 p;
        shard.sprite.GetPosition(&p);
        float alpha = shard.sprite.GetAlpha(0);
        switch (shard.shardState) {
        case ForestGuardianItem::notPlaced:
            alpha = 0;
            // The flag is read on each update, so a shard set down during the fight appears
            // without another Setup.
            if (ShardFlagSet(i)) {
                shard.shardState = ForestGuardianItem::placed;
                shard.clock = 0;
            }
            break;
        case ForestGuardianItem::placed:
            if (shard.clock > 0) {
                // The shard bobs 7 units either way every 5 seconds. The clock starts at 0, where
                // the sine is 0, so it begins at home without a jump.
                p = shard.home + Vector3{0, 7 * std::sin(0.4f * pi * shard.clock), 0};
                alpha = std::clamp(alpha + seconds / readySeconds, 0.0f, 1.0f);
            }
            break;
        case ForestGuardianItem::rising:
            if (shard.clock > 0) {
                // The speed falls with the distance left, from 2 * 60 + 0.05 * 60 = 123 units a
                // second at home to 3 near the top. Without the constant part the shard would
                // creep ever closer and not arrive.
                const Vector3 velocity =
                    (shard.raisedPosition - p) * 2 + (shard.raisedPosition - shard.home) * 0.05f;
                p += velocity * seconds;
                // Once the rest of the way no longer points along the velocity, the shard has
                // reached or passed the top. Snapping it there stops a long frame from carrying it
                // beyond.
                if (Dot(shard.raisedPosition - p, velocity) <= 0) {
                    p = shard.raisedPosition;
                    shard.clock = 0;
                    shard.shardState = ForestGuardianItem::raised;
                }
            }
            break;
        case ForestGuardianItem::raised:
            // A bolt that has run out is built again, so the stream into the stone lasts until
            // Explode changes the shard's state.
            if (shard.clock > 0 && !shard.bolt.IsActive())
                BoltIntoStone(shard, p);
            break;
        default:
            alpha = 0;
            break;
        }
        if (shard.shardState == ForestGuardianItem::placed && shard.clock >= readySeconds)
            ++ready;
        const float glow = shard.shardState >= 0 ? RaisedCosine(1.2f * pi * shard.clock) : 0;
        shard.sprite.SetPositionV3(&p);
        shard.sprite.SetAlpha(0, alpha);
        if (shard.shardState >= 0)
            shard.sprite.SetAlpha(1, glow);
        shard.sprite.Commit();
        shard.bolt.Update(seconds);
    }
    return ready;
}

void ForestGuardian::Explode()
{
    const Vector2 stone = StoneOnScreen();
    const Vector2 ground{ScreenWidthF() / 2, 0.65f * ScreenHeightF()};
    explosion.Start(&stone, &ground, 0);
    for (DemonWing& wing : wings) {
        // Wings in any other state keep their state and timer.
        if (wing.state >= DemonWing::stateResting && wing.state <= DemonWing::stateSlowing) {
            wing.state = DemonWing::stateFlyingOff;
            wing.timer = 0;
        }
    }
    eyeBolt.Stop();
    for (std::int32_t i = 0; i < shards.count; ++i) {
        shards[i].bolt.Stop();
        // The state has to change along with the bolt: a shard left raised would build a new one
        // on the next update.
        shards[i].shardState = ForestGuardianItem::gone;
        shards[i].sprite.SetAlpha(0, 0);
    }
    shakeClock = 0;
    shakeDuration = explosionShake;
}

// Each bolt draws the wait for the next one. A draw of 0.5 waits 0.6 seconds, and one for the
// radius ends the bolt 140 pixels from the stone.
void ForestGuardian::FireEyeBolt()
{
    eyeBoltCountdown = 0.2f + 0.8f * Uniform();
    const Vector2 stone = StoneOnScreen();
    const float angle = 2 * pi * Uniform();
    const float radius = 80 + 120 * Uniform();
    const Vector3 from = WorldPoint(stone.x, stone.y, 50000);
    const Vector3 to = WorldPoint(stone.x + radius * std::cos(angle), stone.y - radius * std::sin(angle), 40000);
    eyeBolt.Build(&from, &to, blueA, blueB, 0.3f, 1, 2, 0.05f, 0, true);
    eyeBolt.SetWidth(800, 100);
    eyeBolt.SetFlareAlpha(0.65f);
    char sound[16];
    // The mask leaves 0 to 3, so the names end in 1 to 4. They take 13 bytes with the terminator,
    // within the 16.
    std::snprintf(sound, sizeof sound, "sfx.eyebolt%u", 1 + (globalRng.NextUInt32() & 3));
    PlaySfx(sound, 0);
}

void ForestGuardian::TurnMoonstone(float seconds)
{
    // The stone stays visible through the demon's fade, which is still part of stateShardsRising,
    // and goes out with the change to stateDefeated.
    if (state != stateStoneSet && state != stateShardsRising) {
        moonstoneA.SetAlpha(0, 0);
        moonstoneB.SetAlpha(0, 0);
        return;
    }
    moonstoneClock += seconds;
    const float alpha = std::clamp(moonstoneClock / 0.2f, 0.0f, 1.0f);
    float glow = moonstoneA.GetAlpha(1) * 5 * seconds;
    if (glow < 0.2f)
        glow = 1;
    // Four frames a second turn the stone once in two seconds. At clock 1.9 the count is 7.6: A
    // shows frame 7, and B shows frame 0 over it at 0.6 of the alpha.
    const float frames = 4 * moonstoneClock;
    const float whole = std::trunc(frames);
    const std::int32_t frame = static_cast<std::int32_t>(whole) % 8;
    moonstoneA.SetAlpha(0, alpha);
    moonstoneA.SetAlpha(1, glow);
    moonstoneA.SetFrame(frame);
    moonstoneB.SetAlpha(0, (frames - whole) * alpha);
    moonstoneB.SetAlpha(1, glow);
    moonstoneB.SetFrame((frame + 1) % 8);
}

void ForestGuardian::Tremble()
{
    if (shakeClock <= 0 || shakeClock >= shakeDuration)
        return;
    // The squared fade makes the shake die away quickly: halfway through, a quarter is left, 2.5
    // pixels instead of 10.
    const float fade = 1 - shakeClock / shakeDuration;
    const float e = fade * fade;
    const float amplitude = 10 * e;
    const float t = timer;
    const float zoomX = (0.02f + 0.002f * (1 - std::cos(24 * pi * t))) * e;
    const float zoomY = (0.02f + 0.002f * (1 - std::cos(21 * pi * t))) * e;
    const auto displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
    const auto displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
    // Moving back by half the growth keeps the zoom centred: a zoom of 0.02 on a width of 1000
    // adds 20 pixels, so the picture shifts 10 to the left.
    ShaderManager::Instance()->SetScreenTransform(amplitude * std::sin(23 * pi * t) - displayWidth * zoomX / 2,
                                                  amplitude * std::cos(20 * pi * t) - displayHeight * zoomY / 2,
                                                  1 + zoomX, 1 + zoomY);
}

void ForestGuardian::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    shakeClock += seconds;
    // The state changes below need this count. They are tested in turn, so setting the stone with
    // all shards ready starts the rise in the same update.
    const std::int32_t ready = UpdateShards(seconds);
    if (state == stateGuarding && IsFlagSet(u"MoonStoneSet")) {
        timer = 0;
        state = stateStoneSet;
    }
    if (state == stateStoneSet && ready >= shardCount) {
        for (std::int32_t k = 0; k < shards.count; ++k) {
            shards[k].shardState = ForestGuardianItem::rising;
            // Staggers the start by 0.08 seconds a shard: with five, the clocks begin at 0, -0.08,
            // -0.16, -0.24 and -0.32.
            shards[k].clock = -0.4f * static_cast<float>(k) / static_cast<float>(shards.count);
        }
        state = stateShardsRising;
        timer = -riseSeconds;
        for (DemonWing& wing : wings)
            wing.BeatFor(1.2f);
        PlaySfx("sfx.guardianexplode", 0);
    }
    if (state == stateShardsRising && timer > 0) {
        // The fade takes several updates; while the explosion runs, this keeps them from starting
        // it again.
        if (!explosion.IsActive())
            Explode();
        demon.SetAlpha(0, 1 - std::min(timer / fadeSeconds, 1.0f));
        if (timer > fadeSeconds) {
            timer = 0;
            state = stateDefeated;
            // The flag is set only when the demon has faded out. A Setup before that finds all
            // shards placed and resumes at the rise.
            SetFlagOnce(u"GuardianDefeated");
        }
    }
    // The timer was just reset, so the piece stays active for at least one more update and then
    // until the explosion has ended.
    if (state == stateDefeated && timer > 0 && !explosion.IsActive()) {
        Stop();
        return;
    }
    if (state == stateStoneSet) {
        for (DemonWing& wing : wings)
            wing.BeatFor(1000);
        // Setup leaves the countdown at zero, so the first update with the stone set fires at
        // once.
        eyeBoltCountdown -= seconds;
        if (eyeBoltCountdown < 0)
            FireEyeBolt();
    }
    TurnMoonstone(seconds);
    for (DemonWing& wing : wings)
        wing.Update(seconds);
    for (Sprite* sprite : {&demon, &moonstoneA, &moonstoneB})
        sprite->Commit();
    strikeBolt.Update(seconds);
    eyeBolt.Update(seconds);
    explosion.Update(seconds);
    flashes.Update(seconds);
    Tremble();
}

// The wings are drawn before the camera view begins, beneath everything else; the explosion and
// flashes come after it ends and lie on top.
void ForestGuardian::Render()
{
    if (!IsActive())
        return;
    for (DemonWing& wing : wings)
        wing.Render();
    BeginCameraView(camera, farPlane);
    layers.Sort(true);
    layers.Render();
    EndCameraView();
    explosion.Render();
    flashes.Render();
}
