#include "Game/ambient/snowcaveentrance.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

namespace {

constexpr SnowPlace caveEntrance{{-3064, 0, -63428}, false, DegToRad(-40), 640, {40000, 80000, 40000},
                                 {-20000, -40000, 0}, {40000, 40000, 40000}, 60, 69, 0.3f};
constexpr SnowLook caveEntranceLook{10, 3000, 4000, -6000, 5, 6, 0.75f};

} // namespace

void Snow_CaveEntrance::Setup() { SetupPlace(caveEntrance); }

void Snow_CaveEntrance::SpawnFlake(SnowEmitter& emitter, SnowFlake& flake)
{
    PlaceFlake(emitter, flake, caveEntranceLook);
    flake.colour = Color::Lerp(0xFF7F9CA3, 0xFFBED5FC, globalRng.NextFloat());
}
