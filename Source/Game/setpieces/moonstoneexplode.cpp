/*
 * Plays a moonstone's descent and burst, after which an ice crystal hovers among circling shards
 * until it is acquired. Setup builds the sprites, shards and emitter and picks the starting state
 * from the story flags. Update moves through waiting, descending, hovering and falling on one
 * shared timer, then places everything for the frame. The start, end and scale found through the
 * camera feed the sizes and positions set up after them. The layers hold pointers to the sprites
 * and the emitter, and Render draws them in the set piece's own view.
 */
#include "Game/setpieces/moonstoneexplode.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/particlebirth.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* defeated = u"GuardianDefeated";
constexpr const char16_t* available = u"IceCrystalAvailable";
constexpr const char16_t* iceCrystalAcquired = u"IceCrystalAcquired";

// A draw of the global generator between a and b.

} // namespace

void MoonstoneExplode::Setup()
{
    Stop();
    // Once the crystal has been acquired nothing is built and the set piece stays stopped.
    if (IsFlagSet(iceCrystalAcquired))
        return;
    PlaceCameraOverScreen(camera, focalLength);
    start = {627, 174, 4000};
    // UnprojectToWorld converts the point in place and returns the scale that the lengths below
    // are multiplied by, so this has to come before any sprite or shader is set up.
    scale = camera.UnprojectToWorld(start);
    end = {627, 350, 3600};
    camera.UnprojectToWorld(end);
    position = start;
    // Setup adds the same sprites each time it runs, so the earlier entries have to go first.
    layers.Clear();

    moonstone.ResetDefaults();
    SetGridImage(moonstone, FindTexture("nav.moonstone"), 64, 64, 8, 4, 2);
    moonstone.SetAnchor(0.5f, 0.5f);
    moonstone.SetPositionV3(&start);
    moonstone.SetAlpha(0, 0);
    moonstone.SetScale(scale, scale);
    // Stone and crystal keep the depth of the end point, while MoveShards updates each shard's
    // own, so shards can pass behind and in front of them.
    moonstone.SetDepth(-end.z);
    layers.Add(&moonstone);

    crystal.ResetDefaults();
    SetWholeImage(crystal, FindTexture("nav.icecrystal"));
    crystal.SetAnchor(0.5f, 0.5f);
    crystal.SetPositionV3(&start);
    crystal.SetAlpha(0, 0);
    crystal.SetScale(0.7f * scale, 0.7f * scale);
    crystal.SetDepth(-end.z);
    layers.Add(&crystal);

    SetUpShards();
    SetUpSnow();
    SetUpSnowflakes();
    emitter.Reset();
    emitter.SetShader(snowGroup, &snowShader);
    emitter.SetShader(snowflakeGroup, &snowflakeShader);
    const Vector2 rate{3, 4}, delay{0, 0.1f};
    emitter.AddSource(snowGroup, &rate, &delay);
    emitter.SetDepth(0);
    // Runs the emitter two seconds ahead, so the snow does not start from nothing.
    emitter.Advance(2);
    layers.Add(&emitter);

    timer = 0;
    runClock = 0;
    ramp = 0;
    state = stateWaiting;
    // With the guardian already defeated the descent and burst are skipped, and a ramp of 1 puts
    // the shards straight onto their full orbits.
    if (IsFlagSet(defeated)) {
        ramp = 1;
        position = end;
        state = stateHovering;
        moonstone.SetAlpha(0, 0);
        crystal.SetAlpha(0, 1);
        emitter.SetGroupAlpha(snowGroup, 1);
    }
}

void MoonstoneExplode::SetUpShards()
{
    shards.Clear();
    ITexture* glass = FindTexture("nav.glassshards");
    for (std::int32_t i = 0; i < shardCount; ++i) {
        MoonstoneExplodeItem& item = *shards.Add();
        Sprite& shard = item.shard;
        shard.ResetDefaults();
        SetGridImage(shard, glass, 128, 128, 8, 4, 2);
        // The low three bits give 0 to 7, one of the eight frames.
        shard.SetFrame(static_cast<std::int32_t>(globalRng.NextUInt32() & 7));
        shard.SetAnchor(0.5f, 0.5f);
        shard.SetAlpha(0, 0);
        shard.SetScale(0.16f * scale, 0.16f * scale);
        // While the shards orbit, point is an offset from the stone, in height only; the orbit
        // supplies x and z.
        item.point = {0, Uniform(-44 * scale, 44 * scale), 0};
        item.velocity = {};
        item.orbitRadius = Uniform(40 * scale, 52 * scale);
        item.orbitAngle = Uniform(0, twoPi);
        item.spinSpeed = Uniform(-0.16f * pi, 0.16f * pi);
        item.clock = 0;
        layers.Add(&shard);
    }
}

void MoonstoneExplode::SetUpSnow()
{
    ParticleShader0& s = snowShader;
    StartCentredShader(s, "snow", additiveTinted, 3, 4);
    SetEmissionSquare(s, end, 24 * scale);
    SetScreenSpin(s, 0, twoPi, -pi / 10, pi / 10);
    s.SetDirectionAngle(0, twoPi);
    s.SetSpeed(0, 10 * scale);
    s.SetAcceleration(0, 0, -50 * scale, 50 * scale);
    s.SetDrag(0, 1.5f);
    s.SetColors(0xFF98CAD0, 0xFFC6DCF0);
    // Alpha is zero at both ends of a particle's life and holds at a quarter from 0.4 to 0.6 of
    // it, so snow neither pops in nor cuts off.
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.25f}, {0.6f, 0.25f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0}, {0.01f, 0.6f * scale}, {1, 0.2f * scale}});
}

// No source feeds this group: flakes appear only when Burst adds them, around the end point, which
// the stone has reached by then.
void MoonstoneExplode::SetUpSnowflakes()
{
    ParticleShader0& s = snowflakeShader;
    StartShaderAfresh(s, additiveTinted, 0.8f, 1.2f);
    ImageInfo cells;
    cells.Set(FindTexture("snowflakes"), 0, 0, 64, 64, 4, 4, 1);
    s.SetImageInfo(&cells);
    s.SetPhase(0, 1);
    s.SetPivot(0.5f, 0.5f);
    SetEmissionSquare(s, end, 24 * scale);
    SetScreenSpin(s, 0, twoPi, -pi / 10, pi / 10);
    s.SetDirectionFromPoint(end.x, end.y, end.z, true);
    s.SetSpeed(30 * scale, 300 * scale);
    s.SetAcceleration(0, 0, 60 * scale, 120 * scale);
    s.SetDrag(0, 3);
    s.SetOscillationX(-30, 30, 0.7f * pi, 1.4f * pi, 0, 0, 0, 0);
    s.SetOscillationY(-30, 30, 0.7f * pi, 1.4f * pi, 0, 0, 0, 0);
    s.SetOscillationZ(-30, 30, 0.7f * pi, 1.4f * pi, 0, 0, 0, 0);
    s.SetColors(0xFF7CCFE0, 0xFFAFCDFA);
    s.SetSize(0.2f * scale, 0.6f * scale);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.4f, 0.5f}, {1, 0}});
}

void MoonstoneExplode::Update(float seconds)
{
    if (!IsActive())
        return;
    runClock += seconds;
    timer += seconds;
    if (state == stateWaiting && timer > 0 && IsFlagSet(defeated)) {
        // The stone shows at once but rests at the start for a second before it moves. The random
        // clocks turn the shards to different angles, since rotation is spinSpeed times clock.
        timer = -1;
        state = stateDescending;
        moonstone.SetAlpha(0, 1);
        for (std::int32_t i = 0; i < shards.count; ++i)
            shards[i].clock = Uniform(0, 2);
    }
    if (state == stateDescending && timer > 0) {
        const float p = std::min(timer / 4, 1.0f);
        const float e = EaseInOut(p);
        position = start + (end - start) * e;
        if (timer >= 4)
            Burst();
    }
    if (state == stateHovering && timer > 0) {
        SetFlagOnce(available);
        // Each frame closes a share of the remaining gap, so the ramp slows as it nears 1: steps
        // of 0.1 s give 0.1, 0.19, 0.271.
        ramp += (1 - ramp) * seconds;
        crystal.SetAlpha(0, Clamped01(crystal.GetAlpha(0) + seconds / 0.1f));
        moonstone.SetAlpha(0, 1 - crystal.GetAlpha(0));
        if (IsFlagSet(iceCrystalAcquired))
            LetShardsFall();
    }
    if (state == stateFalling && timer > 0) {
        const float f = std::min(timer / 0.1f, 1.0f);
        crystal.SetAlpha(0, 1 - f);
        emitter.SetGroupAlpha(snowGroup, 1 - f);
        // A shard waits at most 0.5 s and is invisible 0.45 s after it starts falling, so all have
        // vanished by now.
        if (timer > 1.5f) {
            Stop();
            return;
        }
    }
    MoveShards(seconds);
    // runClock is not reset between states, so the bob runs on without a jump, one cycle in about
    // nine seconds. The shards circle the unbobbed position.
    const Vector3 bob{0, 8 * scale * std::sin(0.22f * pi * runClock), 0};
    const Vector3 shown = position + bob;
    moonstone.SetPositionV3(&shown);
    moonstone.Commit();
    crystal.SetPositionV3(&shown);
    crystal.Commit();
    emitter.Update(seconds);
}

// The stone bursts: a flurry of snowflakes within 0.06 s, the shards start their orbit.
void MoonstoneExplode::Burst()
{
    timer = 0;
    state = stateHovering;
    constexpr std::int32_t flakes = 48;
    // The flakes are spaced 0.00125 s apart, the last at 0.05875 s.
    for (std::int32_t i = 0; i < flakes; ++i)
        emitter.AddParticle(snowflakeGroup, static_cast<float>(i) * 0.06f / flakes);
    emitter.SetGroupAlpha(snowGroup, 1);
    PlaySfx("sfx.moonstoneexplode", 0);
}

void MoonstoneExplode::LetShardsFall()
{
    timer = 0;
    state = stateFalling;
    emitter.ClearSources();
    for (std::int32_t i = 0; i < shards.count; ++i) {
        MoonstoneExplodeItem& item = shards[i];
        // From here on point is an absolute position, read from the sprite so that the fall begins
        // where the orbit left it. The negative clock makes each shard hang for up to half a
        // second.
        item.shard.GetPosition(&item.point);
        item.velocity = {};
        item.clock = Uniform(-0.5f, 0);
    }
}

void MoonstoneExplode::MoveShards(float seconds)
{
    const auto n = static_cast<float>(shards.count);
    for (std::int32_t i = 0; i < shards.count; ++i) {
        MoonstoneExplodeItem& item = shards[i];
        Sprite& shard = item.shard;
        item.clock += seconds;
        if (state == stateHovering) {
            const float r = ramp * item.orbitRadius;
            // At ramp 0 the shards sit together in the middle; as it grows they spread and wind
            // through one and a half turns. Later shards circle faster, from 0.2 to just under 0.6
            // radians a second.
            const float angle = item.orbitAngle + 3 * pi * (1 - ramp) -
                                (0.2f + 0.4f * static_cast<float>(i) / n) * runClock;
            const Vector3 at = position + item.point * ramp + Vector3{r * std::cos(angle), 0, r * std::sin(angle)};
            shard.SetPositionV3(&at);
            shard.SetAlpha(0, std::clamp(8 * ramp, 0.0f, 0.75f));
            shard.SetRotation(item.spinSpeed * item.clock);
        } else if (state == stateFalling && item.clock > 0) {
            // Adding half the acceleration times the square of the step keeps the fall independent
            // of the frame rate: two steps of 0.1 s give 25 + 75 = 100, the same as one of 0.2 s.
            item.point += item.velocity * seconds + Vector3{0, 2500 * seconds * seconds, 0};
            item.velocity += Vector3{0, 5000 * seconds, 0};
            // Alpha holds at 0.75 until the clock reaches 0.375, is 0.5 at 0.4 and 0 from 0.45.
            shard.SetAlpha(0, std::clamp(1 - (item.clock - 0.35f) / 0.1f, 0.0f, 0.75f));
            shard.SetPositionV3(&item.point);
        }
        Vector3 at;
        shard.GetPosition(&at);
        shard.SetDepth(-at.z);
        shard.Commit();
    }
}

void MoonstoneExplode::Render()
{
    if (IsActive())
        RenderLayersInView(camera, layers);
}
