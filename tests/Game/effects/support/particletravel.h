#pragma once
// How moving records travel over a run: those that live through it are followed from
// where they are before it to where they are after it. Particle groups are followed by
// where their particles are drawn.
#include "Engine/particleemitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A moving record seen at one moment: which one, where, and its age.
struct SeenRecord {
    std::int64_t id;
    Vector3 at;
    float age;
};
using RecordLook = std::function<std::vector<SeenRecord>()>;
using Followed = std::vector<std::pair<Vector3, Vector3>>;

// The group's started particles where they are drawn.
inline std::vector<SeenRecord> DrawnParticles(const ParticleEmitter& emitter, std::int32_t group)
{
    std::vector<SeenRecord> seen;
    for (std::int32_t i = 0; i < emitter.drawList.count; ++i) {
        const Particle* p = emitter.drawList[i];
        if (p->group == group && p->age >= 0)
            seen.push_back({reinterpret_cast<std::int64_t>(p), p->DrawnPosition(), p->age});
    }
    return seen;
}

// Where each record that lives through the run is before and after it: the same record,
// older after it, by the run's seconds when they are given (a record reused meanwhile is
// younger, or older by another time, and left out).
inline Followed FollowRecords(const RecordLook& look, const std::function<void()>& run,
                              std::optional<float> seconds = std::nullopt)
{
    const std::vector<SeenRecord> before = look();
    run();
    const std::vector<SeenRecord> after = look();
    Followed followed;
    for (const SeenRecord& was : before)
        for (const SeenRecord& now : after) {
            const bool livedThrough =
                seconds ? std::fabs(now.age - was.age - *seconds) < 0.02f : now.age > was.age;
            if (now.id == was.id && livedThrough)
                followed.emplace_back(was.at, now.at);
        }
    EXPECT_FALSE(followed.empty()) << "no record lived through";
    return followed;
}

// The mean way the followed records travel.
inline Vector3 MeanTravel(const Followed& followed)
{
    Vector3 sum;
    for (const auto& [before, after] : followed)
        sum = sum + (after - before);
    return followed.empty() ? sum : sum * (1.0f / static_cast<float>(followed.size()));
}

// How far the followed records move away from the point on the screen, on the mean.
inline float MeanSpread(const Followed& followed, float x, float y)
{
    const auto distance = [&](const Vector3& at) { return std::hypot(at.x - x, at.y - y); };
    float sum = 0;
    for (const auto& [before, after] : followed)
        sum += distance(after) - distance(before);
    return followed.empty() ? 0 : sum / static_cast<float>(followed.size());
}

// The group's particles that live through the seconds run, followed.
inline Followed FollowParticles(const ParticleEmitter& emitter, std::int32_t group, float seconds,
                                const std::function<void(float)>& run)
{
    return FollowRecords([&] { return DrawnParticles(emitter, group); }, [&] { run(seconds); }, seconds);
}

inline Vector3 ParticleTravel(const ParticleEmitter& emitter, std::int32_t group, float seconds,
                              const std::function<void(float)>& run)
{
    return MeanTravel(FollowParticles(emitter, group, seconds, run));
}

inline float ParticleSpread(const ParticleEmitter& emitter, std::int32_t group, float seconds, float x, float y,
                            const std::function<void(float)>& run)
{
    return MeanSpread(FollowParticles(emitter, group, seconds, run), x, y);
}

// The mean way the group's particles travel over a run of any length.
inline Vector3 ParticleTravel(const ParticleEmitter& emitter, std::int32_t group, const std::function<void()>& run)
{
    return MeanTravel(FollowRecords([&] { return DrawnParticles(emitter, group); }, run));
}
