/*
 * Picks colours, opacity and place for one of two snowfalls in Setup, then gives each flake a
 * random shade between the two colours as it is placed.
 */
#include "Game/ambient/snowtitle.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

namespace {

constexpr SnowPlace title{{0, 0, -43326}, true, DegToRad(15), 640, {60000, 60000, 40000},
                          {-30000, -30000, 10000}, {60000, 45000, 30000}, 120, 138, 0.3f};
constexpr SnowPlace extras{{-20000, 10000, -53326}, false, DegToRad(-45), 640, {60000, 60000, 40000},
                           {-30000, -30000, 10000}, {60000, 45000, 30000}, 120, 138, 0.3f};

} // namespace

void Snow_Title::Setup(std::int32_t newMode)
{
    // Kept as one byte, so 256 would wrap to 0 and count as the title.
    mode = static_cast<std::uint8_t>(newMode);
    if (mode == 0) {
        colourA = 0xFFB7B4D3;
        colourB = 0xFFB19B9E;
        flakeAlpha = 0.85f;
    } else {
        colourA = 0xFF353B39;
        colourB = 0xFF393331;
        flakeAlpha = 0.75f;
    }
    // Comes last, so that the colours and alpha read by SpawnFlake are already set.
    SetupPlace(mode == 0 ? title : extras);
}

void Snow_Title::SpawnFlake(SnowEmitter& emitter, SnowFlake& flake)
{
    PlaceFlake(emitter, flake, SnowLook{5, 1000, 1000, -5000, 5, 8, flakeAlpha});
    flake.colour = Color::Lerp(colourA, colourB, globalRng.NextFloat());
}
