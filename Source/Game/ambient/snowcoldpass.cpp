#include "Game/ambient/snowcoldpass.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

namespace {

constexpr SnowPlace coldPass{{9428, 10000, -63326}, false, DegToRad(15), 640, {80000, 80000, 100000},
                             {-40000, -40000, 0}, {80000, 40000, 100000}, 60, 69, 0.2f};
constexpr SnowLook coldPassLook{10, 3000, 5000, -5000, 5, 6, 0.85f};

} // namespace

void Snow_ColdPass::Setup() { SetupPlace(coldPass); }

void Snow_ColdPass::SpawnFlake(SnowEmitter& emitter, SnowFlake& flake)
{
    PlaceFlake(emitter, flake, coldPassLook);
    flake.colour = Color::Lerp(0xFF566C71, 0xFF516483, globalRng.NextFloat());
}
