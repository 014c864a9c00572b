// A frame of an emitter: Update(1/60) of a standard shader with curves, oscillation and
// orbit, which also commits one sprite instance per particle, and the shader manager's
// flush, at 1,000, 5,000 and 10,000 live particles with and without depth sorting,
// against a plain loop over an array that takes the same step with the same
// acceleration and drag (the arithmetic floor).
// And particle start positions drawn from the opaque pixels of a 256 x 256 surface: one
// second of emission at 200 particles per second, with the pixel list kept between
// particles against reading the surface again for every particle.
#include "Engine/particleemitter.h"
#include "Engine/particleseeds.h"
#include "Engine/particleshader.h"
#include "Strevan/Common/mathutil.h"

#include "support/alphasurface.h"
#include "support/recordingshadermanager.h"

#include "ratioreporter.h"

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
    for (auto _ : state) {
        for (int i = 0; i < particlesPerSecond; ++i) {
            shader.InitParticle(&particle);
            benchmark::DoNotOptimize(particle.position);
        }
    }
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
void EmitterUpdate(benchmark::State& state)
{
    const int live = static_cast<int>(state.range(0));
    ParticleSeedHook::Fix(1);
    RecordingShaderManager shaders;
    shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 16384, 4);
    ImageInfo image;
    image.Set(nullptr, 0, 0, 16, 16, 1, 1, 1);
    ParticleShader0 shader;
    Configure(shader, image);
    ParticleEmitter emitter;
    emitter.SetShader(0, &shader);
    emitter.SetDepthSort(state.range(1) != 0);
    const Vector2 rate{live / lifeSeconds, live / lifeSeconds};
    const Vector2 noDelay{0, 0};
    emitter.AddSource(0, &rate, &noDelay);
    for (int frame = 0; frame < 150; ++frame) { // past one life: the count is steady
        emitter.Update(frameSeconds);
        shaders.Flush();
    }
    for (auto _ : state) {
        emitter.Update(frameSeconds);
        shaders.Flush();
    }
    state.counters["live"] = emitter.GetParticleCount();
    ParticleSeedHook::Release();
}

// The same step, acceleration and drag over a plain array.
void PlainLoop(benchmark::State& state)
{
    struct Point {
        float x, y, vx, vy;
    };
    std::vector<Point> points(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float angle = static_cast<float>(i) * 0.01f;
        points[i] = {0, 0, 75 * std::cos(angle), -75 * std::sin(angle)};
    }
    const float dt = ParticleEmitter::stepSeconds;
    for (auto _ : state) {
        for (Point& p : points) {
            const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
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
        benchmark::DoNotOptimize(points.data());
    }
}

BENCHMARK(EmitterUpdate)->ArgsProduct({{1000, 5000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::vector<BenchmarkPair> Pairs()
{
    std::vector<BenchmarkPair> pairs{{"EmissionCached", "EmissionUncached"}};
    for (const int live : liveCounts)
        for (const int sorted : {0, 1})
            pairs.push_back({"EmitterUpdate/" + std::to_string(live) + "/" + std::to_string(sorted),
                             "PlainLoop/" + std::to_string(live)});
    return pairs;
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, Pairs());
}
