/*
 * Start sets up an empty running effect, Emit fills free records with waiting sparks, and Update
 * moves them in fixed steps before turning them into sprite instances that Render draws. A
 * record's age and life alone tell whether it is waiting, flying or free, so there is no separate
 * flag to keep in step. Start clears the planes and resets gravity, alpha and scale, which means
 * that AddEmitPoint and the setters take effect only when called after it. Render uses the counts
 * left by the last Update.
 */
#include "Game/effects/sparks.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

#include <algorithm>

namespace {

constexpr float drag = 0.5f; // of the velocity, per second

// 0 at 20 pixels per second or slower, 1 at 400 or faster.
float SpeedFraction(const Vector3& velocity)
{
    // A speed of 210 gives (210 - 20) / 380 = 0.5.
    float fraction = (Length(velocity) - 20) / 380;
    ClampFloat(fraction, 0, 1);
    return fraction;
}

void PlaceInstance(Sprite& sprite, std::int32_t instance, const Vector3& position, std::uint32_t colour,
                   float scaleX, float scaleY, float alpha)
{
    sprite.SelectInstance(instance);
    sprite.SetPositionV3(&position);
    sprite.SetColor(colour);
    sprite.SetScale(scaleX, scaleY);
    sprite.SetAlpha(0, alpha);
    sprite.Commit();
}

// A waiting spark has a negative age and so is not free, which keeps a later burst from taking its
// record.
bool IsFree(const SparksItem& spark) { return spark.life <= spark.age; }

bool IsFlying(const SparksItem& spark) { return spark.age >= 0 && spark.age < spark.life; }

} // namespace

void Sparks::Start(const Vector3* newOrigin, const Vector3* newDirection, const Vector3* newAxis, float newSpread,
                   float newTwist)
{
    Stop();
    SetWholeImage(glowSprite, FindTexture("dust2"));
    glowSprite.SetBlend(0, additiveTinted);
    glowSprite.SetAnchor(0.5f, 0.5f);
    SetWholeImage(raySprite, FindTexture("lightray"));
    raySprite.SetBlend(0, additiveTinted);
    raySprite.SetColor(0xFFFFB83D);
    raySprite.SetAnchor(0.2f, 0.5f);
    SetWholeImage(sparkSprite, FindTexture("flare5"));
    sparkSprite.SetBlend(0, additiveTinted);
    sparkSprite.SetAnchor(0.5f, 0.5f);
    sparkSprite.SetAlpha(0, 0);

    origin = *newOrigin;
    direction = Normalized(*newDirection);
    axis = Normalized(*newAxis);
    spread = newSpread;
    twist = newTwist;
    sparkInstances = rayInstances = 0;
    state = 0;
    gravity.Set(0, 200, 0);
    clock = secondClock = stepClock = 0;
    alpha = 1;
    scale = 1;
}

void Sparks::Emit(const float count[2], const float spacing[2], const float life[2], const float speed[2])
{
    if (state != 0)
        return;
    // The fraction is cut off, so a draw of 2.9 gives two sparks and a draw below 1 gives none.
    const auto n = static_cast<std::int32_t>(globalRng.RandomFloat(count[0], count[1]));
    if (n <= 0)
        return;
    // Records are added only for the shortfall. The life of -1 lies below the zeroed age, which
    // marks the new record as free for the loop below.
    for (std::int32_t free = sparks.count - GetLiveCount(); free < n; ++free)
        sparks.AddZeroed()->life = -1;

    // The spacing is the time for the whole burst, shared among its sparks: 0.5 seconds over 10
    // sparks leaves 0.05 between starts.
    const float gap = globalRng.RandomFloat(spacing[0], spacing[1]) / static_cast<float>(n);
    std::int32_t j = 0;
    for (std::int32_t i = 0; i < sparks.count && j < n; ++i) {
        SparksItem& spark = sparks[i];
        if (!IsFree(spark))
            continue;
        spark.position = origin;
        // Spark j waits j gaps plus a random part of a quarter gap, so starts are uneven but stay
        // in order.
        spark.age = -static_cast<float>(j) * gap - globalRng.NextFloat() * gap / 4;
        spark.life = globalRng.RandomFloat(life[0], life[1]);
        Vector3 velocity = direction;
        // The first turn swings the direction up to half the spread either way about the axis. The
        // second tilts the result about the line square to both, out of the plane of that swing.
        Vector3::RotateAroundAxis(globalRng.RandomFloat(-spread / 2, spread / 2), axis, velocity);
        Vector3::RotateAroundAxis(globalRng.NextFloat() * twist, Normalized(Cross(velocity, axis)), velocity);
        spark.velocity = velocity * globalRng.RandomFloat(speed[0], speed[1]);
        // The record may have belonged to an earlier spark, so its trail must be emptied or the
        // first ray would stretch back to the old path.
        spark.trailCount = 0;
        spark.newestTrail = 0;
        spark.trailTimer = -trailSteps;
        ++j;
    }
}

// The normal is made unit length because Bounce reads its dot products as distances. A plane acts
// on all sparks and stays until Stop or the next Start.
void Sparks::AddEmitPoint(const Vector3* point, const Vector3* normal)
{
    if (state == 0)
        planes.AddCopy(BouncePlane{*point, Normalized(*normal)});
}

std::int32_t Sparks::GetLiveCount() const
{
    std::int32_t live = 0;
    for (std::int32_t i = 0; i < sparks.count; ++i)
        live += IsFree(sparks[i]) ? 0 : 1;
    return live;
}

void Sparks::Stop()
{
    sparks.Clear();
    planes.Clear();
    clock = 0;
    state = -1;
}

void Sparks::Update(float seconds)
{
    if (state != 0)
        return;
    clock += seconds;
    secondClock += seconds;
    stepClock += seconds;
    // Motion does not depend on the frame rate: a frame of 0.04 seconds makes two steps and
    // carries about 0.0067 over to the next.
    while (stepClock >= stepSeconds) {
        stepClock -= stepSeconds;
        bounces = 0;
        for (std::int32_t i = 0; i < sparks.count; ++i)
            Step(sparks[i]);
    }
    // Instances are rebuilt even when no step was due, so a changed alpha or scale shows at once.
    BuildInstances();
}

void Sparks::Step(SparksItem& spark)
{
    const float h = stepSeconds;
    spark.age += h;
    if (!IsFlying(spark))
        return;
    // Drag grows with speed, so under the starting gravity of 200 a falling spark tends towards
    // 200 / 0.5 = 400 pixels per second, where SpeedFraction reaches 1.
    const Vector3 acceleration = gravity - drag * spark.velocity;
    Vector3 displacement = spark.velocity * h + acceleration * (h * h / 2);
    spark.velocity += acceleration * h;
    // Bounce may move the spark to the plane and swap the displacement for what is left of the
    // step, so it has to run before the displacement is added. It needs the updated velocity to
    // reflect.
    Bounce(spark, displacement);
    spark.position += displacement;
    if (++spark.trailTimer >= 0)
        KeepTrailPoint(spark);
}

void Sparks::Bounce(SparksItem& spark, Vector3& displacement)
{
    const float length = Length(displacement);
    if (!(length > 0))
        return; // a spark that does not move meets nothing
    const Vector3 way = displacement * (1 / length);
    const BouncePlane* hit = nullptr;
    float hitDistance = length;
    for (std::int32_t i = 0; i < planes.count; ++i) {
        const BouncePlane& plane = planes[i];
        const float facing = Dot(plane.normal, way);
        // Planes work from one side only: a spark moving along one or away from it passes. A zero
        // normal gives 0 here and is skipped too, which also keeps the division below valid.
        if (facing >= 0 || IsNearZero(facing))
            continue;
        // This is the distance along the path, not the height. With normal (0, -1, 0) and a spark
        // 10 above the plane moving straight down, facing is -1 and the distance is -10 / -1 = 10.
        const float distance = Dot(plane.normal, plane.point - spark.position) / facing;
        // A spark already behind a plane gets a negative distance, which counts as a hit and pulls
        // it back to the surface. Only the nearest plane is used, so there is at most one bounce
        // per spark and step.
        if (distance < hitDistance) {
            hit = &plane;
            hitDistance = distance;
        }
    }
    if (!hit)
        return;
    ++bounces;
    spark.position += way * hitDistance;
    const Vector3& n = hit->normal;
    // The velocity is mirrored in the plane and then slowed: a head-on hit at 100 leaves at 60.
    spark.velocity = (spark.velocity - 2 * Dot(spark.velocity, n) * n) * keptSpeed;
    // A hit a quarter of the way along leaves 0.75 of the step at the new velocity. The floor of 0
    // keeps a spark pulled back from behind from getting more than a whole step.
    displacement = spark.velocity * ((1 - std::max(hitDistance / length, 0.0f)) * stepSeconds);
}

void Sparks::KeepTrailPoint(SparksItem& spark)
{
    spark.trailTimer = -trailSteps;
    if (spark.trailCount < SparksItem::trailLength) {
        spark.newestTrail = spark.trailCount;
        spark.trail[spark.trailCount++] = spark.position;
        return;
    }
    // Once four points are held, the slot after the newest is the oldest and is overwritten, so
    // after slot 3 comes slot 0.
    spark.newestTrail = (spark.newestTrail + 1) % SparksItem::trailLength;
    spark.trail[spark.newestTrail] = spark.position;
}

void Sparks::BuildInstances()
{
    sparkInstances = rayInstances = 0;
    for (std::int32_t i = 0; i < sparks.count; ++i)
        if (IsFlying(sparks[i]))
            BuildInstances(sparks[i]);
}

void Sparks::BuildInstances(const SparksItem& spark)
{
    // The fade stays at 1 until 0.2 seconds are left; with 0.05 left it is 0.25.
    float fade = (spark.life - spark.age) / fadeSeconds;
    ClampFloat(fade, 0, 1);
    const float a = alpha * fade;
    const float o = SpeedFraction(spark.velocity);
    const float t = o * o;
    const std::uint32_t glowColour = Color::Lerp(0xFFF99620, 0xFFFFE2AB, t);
    const std::uint32_t sparkColour = Color::Lerp(0xFFFF8F22, 0xFF43ADFF, t);
    const float glowScale = (0.075f * o + 0.075f) * scale;
    const float sparkScale = (0.2f * t + 0.2f) * scale;
    PlaceInstance(glowSprite, sparkInstances, spark.position, glowColour, glowScale, glowScale, a);
    PlaceInstance(sparkSprite, sparkInstances, spark.position, sparkColour, sparkScale, sparkScale,
                  (0.1f * o + 0.3f) * a);
    ++sparkInstances;

    const float count = static_cast<float>(spark.trailCount);
    const float frameWidth = static_cast<float>(raySprite.image.frameWidth);
    Vector3 from = spark.position;
    // The walk goes from the newest point back to the oldest. Adding trailLength keeps the index
    // from going negative: newest 1 and k = 2 give (1 - 2 + 4) % 4 = 3. An empty trail skips the
    // loop, so count is never 0 as a divisor.
    for (std::int32_t k = 0; k < spark.trailCount; ++k) {
        const Vector3& to =
            spark.trail[(spark.newestTrail - k + SparksItem::trailLength) % SparksItem::trailLength];
        const Vector3 span = to - from;
        const float along = static_cast<float>(k + 1) / count;
        raySprite.SetRotation(Atan2Safe(span.x, -span.y));
        // Each ray is 1.4 times as long as its span so that neighbours overlap. Four points give
        // alpha factors 1, 0.75, 0.5 and 0.25, and the factor t hides the trail of a slow spark
        // altogether.
        PlaceInstance(raySprite, rayInstances, from, Color::Lerp(glowColour, 0xFFFF960D, along),
                      Length(span) * 1.4f / frameWidth, (0.18f - 0.04f * along) * scale,
                      a * (1 - static_cast<float>(k) / count) * t * scale);
        ++rayInstances;
        from = to;
    }
}

void Sparks::Render()
{
    if (state != 0)
        return;
    RenderInstances(sparkSprite, sparkInstances);
    RenderInstances(glowSprite, sparkInstances);
    RenderInstances(raySprite, rayInstances);
}
