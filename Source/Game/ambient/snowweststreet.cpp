/*
 * Sets up one fixed place for the snow and tints each flake by its depth in the snow volume.
 */
#include "Game/ambient/snowweststreet.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"

namespace {

constexpr SnowPlace westStreet{{0, 0, -112000}, false, DegToRad(-25), 800, {60000, 100000, 100000},
                               {-12000, -50000, 0}, {24000, 30000, 100000}, 60, 69, 0.2f};
constexpr SnowLook westStreetLook{10, 3000, 5000, -5000, 5, 6, 0.85f};

} // namespace

void Snow_WestStreet::Setup() { SetupPlace(westStreet); }

void Snow_WestStreet::SpawnFlake(SnowEmitter& emitter, SnowFlake& flake)
{
    PlaceFlake(emitter, flake, westStreetLook);
    // Needs the position from PlaceFlake: z at volumeOrigin.z gives the first colour, halfway
    // through an even mix.
    flake.colour = Color::Lerp(0xFF749CB5, 0xFF4E6A8A, (flake.position.z - volumeOrigin.z) / volumeSize.z);
}
