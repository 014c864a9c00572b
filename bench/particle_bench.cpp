// Particle start positions drawn from the opaque pixels of a 256 x 256 surface: one
// second of emission at 200 particles per second, with the pixel list kept between
// particles against reading the surface again for every particle.
#include "Engine/particleseeds.h"
#include "Engine/particleshader.h"

#include "support/alphasurface.h"

#include "ratioreporter.h"

#include <cstdint>
#include <memory>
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

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"EmissionCached", "EmissionUncached"}});
}
