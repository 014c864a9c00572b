/*
 * Gives generators of one kind different seeds even within the same millisecond, by adding a
 * growing counter to the clock.
 */
#include "Engine/particleseeds.h"

#include "Port/w32/clock.h"

#include <optional>

namespace {

std::uint32_t emitterCounter = 10000;
std::uint32_t generatorCounter = 0;
std::optional<std::uint32_t> fixedSeed;

std::uint32_t NextSeed(std::uint32_t& counter)
{
    // The counter advances even when the fixed seed is returned instead.
    const std::uint32_t seed = timeGetTime() + counter++;
    return fixedSeed ? *fixedSeed : seed;
}

} // namespace

std::uint32_t NextEmitterSeed()
{
    return NextSeed(emitterCounter);
}

std::uint32_t NextGeneratorSeed()
{
    return NextSeed(generatorCounter);
}

void ParticleSeedHook::Fix(std::uint32_t seed)
{
    fixedSeed = seed;
}

void ParticleSeedHook::Release()
{
    fixedSeed.reset();
}
