// A frame of an emitter: Update(1/60) of a standard shader with curves, oscillation and
// orbit, which also commits one sprite instance per particle, and the shader manager's
// flush, at 1,000, 5,000 and 10,000 live particles with and without depth sorting,
// against a plain loop over an array that takes the same step with the same
// acceleration and drag and, like the emitter, starts afresh the points whose life is
// over (the arithmetic baseline). The emitter keeps how many particles its last timed frame
// drew, the plain loop how many points its last timed frame stepped at a normal speed
// (none decaying towards nothing); they must be the same within 5 %.
// And particle start positions drawn from the opaque pixels of a 256 x 256 surface: one
// second of emission at 200 particles per second, with the pixel list kept between
// particles against reading the surface again for every particle (two modes of ours;
// both keep a digest of the particles of their first timed run, which must be the same).
#include "Engine/particleemitter.h"
#include "Engine/particleseeds.h"
#include "Engine/particleshader.h"
#include "Strevan/Common/mathutil.h"

#include "support/alphasurface.h"
#include "support/recordingshadermanager.h"

#include "ratioreporter.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int surfaceSide = 256;
constexpr int particlesPerSecond = 200;

// An opaque disc on a clear square.
std::unique_ptr<Surface> DiscSurface()
{
    std::vector<std::uint8_t> alphas(static_cast<std::size_t>(surfaceSide) * surfaceSide);
    const int centre = surfaceSide / 2;
    for (int y = 0; y < surfaceSide; ++y)
        for (int x = 0; x < surfaceSide; ++x) {
            const int dx = x - centre;
            const int dy = y - centre;
            alphas[static_cast<std::size_t>(y) * surfaceSide + x] = dx * dx + dy * dy < centre * centre ? 255 : 0;
        }
    return AlphaSurface(surfaceSide, surfaceSide, alphas);
}

void EmitFromSurface(benchmark::State& state, bool cached)
{
    ParticleSeedHook::Fix(1);
    const std::unique_ptr<Surface> surface = DiscSurface();
    ParticleShader0 shader;
    shader.pixelCacheEnabled = cached;
    shader.SetEmissionSurface(surface.get());
    shader.emissionLayout.SetWholeTexture(surface.get());
    Particle particle;
    std::vector<Vector3> firstRun; // the seed gives the same particles to each side's first
    firstRun.reserve(particlesPerSecond);
    for (auto _ : state) {
        for (int i = 0; i < particlesPerSecond; ++i) {
            shader.InitParticle(&particle);
            benchmark::DoNotOptimize(particle.position);
            if (firstRun.size() < particlesPerSecond)
                firstRun.push_back(particle.position);
        }
    }
    WorkDigest digest;
    for (const Vector3& position : firstRun)
        digest.Add(position.x).Add(position.y);
    KeepWork(state, digest);
    state.SetItemsProcessed(state.iterations() * particlesPerSecond);
    ParticleSeedHook::Release();
}

void EmissionCached(benchmark::State& state) { EmitFromSurface(state, true); }
void EmissionUncached(benchmark::State& state) { EmitFromSurface(state, false); }

BENCHMARK(EmissionCached);
BENCHMARK(EmissionUncached);

constexpr float frameSeconds = 1.0f / 60;
constexpr float lifeSeconds = 2;
constexpr float gravity = 20;
constexpr float dragThreshold = 30;
constexpr float dragFactor = 0.5f;
const int liveCounts[] = {1000, 5000, 10000};

void Configure(ParticleShader0& shader, const ImageInfo& image)
{
    shader.SetImageInfo(&image);
    shader.SetLife(lifeSeconds, lifeSeconds);
    shader.SetDirectionAngle(0, twoPi);
    shader.SetSpeed(50, 100);
    shader.SetAcceleration(0, 0, gravity, gravity);
    shader.SetDrag(dragThreshold, dragFactor);
    shader.AddAlphaKey(0, 0);
    shader.AddAlphaKey(0.2f, 1);
    shader.AddAlphaKey(1, 0);
    shader.AddSizeKey(0, 0.5f);
    shader.AddSizeKey(1, 1.5f);
    shader.SetOscillationX(5, 10, 2, 4, 0, twoPi, 0, 0);
    shader.SetOrbit(10, 20, 5, 5, 0, twoPi, 1, 2);
}

// Emission that keeps the live count: count per life.
class SteadyEmitter {
public:
    SteadyEmitter(int live, bool sorted)
    {
        ParticleSeedHook::Fix(1);
        shaders_.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 16384, 4);
        image_.Set(nullptr, 0, 0, 16, 16, 1, 1, 1);
        Configure(shader_, image_);
        emitter_.SetShader(0, &shader_);
        emitter_.SetDepthSort(sorted);
        const Vector2 rate{live / lifeSeconds, live / lifeSeconds};
        const Vector2 noDelay{0, 0};
        emitter_.AddSource(0, &rate, &noDelay);
        for (int frame = 0; frame < 150; ++frame) // past one life: the count is steady
            Frame();
    }
    ~SteadyEmitter() { ParticleSeedHook::Release(); }
    SteadyEmitter(const SteadyEmitter&) = delete;
    SteadyEmitter& operator=(const SteadyEmitter&) = delete;

    // One frame; the particles it drew.
    std::int32_t Frame()
    {
        emitter_.Update(frameSeconds);
        const std::int32_t drawn = shaders_.Used(sharedVertexKey) / 4;
        shaders_.Flush();
        return drawn;
    }

    int Count() const { return emitter_.GetParticleCount(); }

private:
    RecordingShaderManager shaders_;
    ImageInfo image_;
    ParticleShader0 shader_;
    ParticleEmitter emitter_;
};

void EmitterUpdate(benchmark::State& state)
{
    SteadyEmitter emitter(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::int32_t drawn = 0;
    for (auto _ : state)
        drawn = emitter.Frame();
    KeepWork(state, drawn);
    state.counters["live"] = emitter.Count();
}

// Points over a plain array, as many as the emitter keeps alive, each frame the oldest
// 1/120 started afresh (a life is two seconds) and then all stepped with the same
// acceleration and drag.
class PlainPoints {
public:
    struct Point {
        float x, y, vx, vy;
    };

    explicit PlainPoints(std::size_t count) : points_(count)
    {
        for (std::size_t i = 0; i < points_.size(); ++i)
            Start(points_[i], i);
        for (std::size_t frame = 0; frame < bornPerFrameDivisor; ++frame) // every point born once
            Frame();
    }

    // One frame; the points it stepped at a normal speed.
    std::size_t Frame()
    {
        const std::size_t born = (points_.size() + bornPerFrameDivisor - 1) / bornPerFrameDivisor;
        for (std::size_t i = 0; i < born; ++i) {
            Start(points_[next_], started_++);
            next_ = (next_ + 1) % points_.size();
        }
        const float dt = ParticleEmitter::stepSeconds;
        std::size_t normal = 0;
        for (Point& p : points_) {
            const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
            normal += speed >= FLT_MIN && speed < 1000;
            float ax = 0, ay = gravity;
            if (speed > dragThreshold) {
                const float slow = (speed - dragThreshold) * dragFactor / speed;
                ax -= p.vx * slow;
                ay -= p.vy * slow;
            }
            p.x += (p.vx + ax * (dt / 2)) * dt;
            p.y += (p.vy + ay * (dt / 2)) * dt;
            p.vx += ax * dt;
            p.vy += ay * dt;
        }
        benchmark::DoNotOptimize(points_.data());
        return normal;
    }

private:
    static constexpr std::size_t bornPerFrameDivisor = static_cast<std::size_t>(lifeSeconds * 60);

    static void Start(Point& p, std::size_t n)
    {
        const float angle = static_cast<float>(n % 628) * 0.01f;
        const float speed = 50 + static_cast<float>(n % 51);
        p = {0, 0, speed * std::cos(angle), -speed * std::sin(angle)};
    }

    std::vector<Point> points_;
    std::size_t next_ = 0;
    std::size_t started_ = 0;
};

void PlainLoop(benchmark::State& state)
{
    PlainPoints points(static_cast<std::size_t>(state.range(0)));
    std::size_t normal = 0;
    for (auto _ : state)
        normal = points.Frame();
    KeepWork(state, static_cast<double>(normal));
}

BENCHMARK(EmitterUpdate)->ArgsProduct({{1000, 5000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::vector<BenchmarkPair> Pairs()
{
    std::vector<BenchmarkPair> pairs{{"EmissionCached", "EmissionUncached", "two modes of ours"}};
    for (const int live : liveCounts)
        for (const int sorted : {0, 1})
            pairs.push_back({.ours = "EmitterUpdate/" + std::to_string(live) + "/" + std::to_string(sorted),
                             .reference = "PlainLoop/" + std::to_string(live),
                             .tolerance = 0.05});
    return pairs;
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, Pairs());
}
