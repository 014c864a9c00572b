// The whirlwind's particle shader: how a particle looks follows its place on the orbit.
#include "Game/setpieces/tempestuousair.h"

#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Equal channels of 0x40 let the red channel alone stand for the whole colour.
constexpr std::uint32_t grey = 0xFF404040;

// The turn limits start far outside any real value, so the first sample replaces both.
struct OrbitLook {
    float minTurn = 1e9f, maxTurn = -1e9f;
    float maxWhitening = 0; // fraction of the way to white
    float maxDensity = 0;   // drawn alpha over the particle's own
};

// One orbit (1 s at 2 pi rad/s) in small steps.
OrbitLook FollowOneOrbit(bool styling)
{
    TempestuousAir::WindShader shader;
    shader.orbitStyling = styling;
    // Each minimum equals its maximum, which leaves no random spread in radius, height or speed.
    shader.SetOrbit(100, 100, 0, 0, 0.3f, 0.3f, twoPi, twoPi);
    shader.SetColors(grey, grey);
    // A 10 s life outlasts the 1 s orbit, so the particle is there for every sample.
    shader.SetLife(10, 10);
    shader.ClearCurves();
    // With a single alpha key of 0.2, dividing the drawn alpha by 0.2 leaves just the orbit's own
    // factor.
    shader.AddAlphaKey(0, 0.2f);
    Particle p;
    shader.InitParticle(&p);
    OrbitLook look;
    for (int step = 0; step < 240; ++step) {
        shader.UpdateParticle(&p, 1.0f / 240);
        ParticleRenderParams drawn;
        shader.GetRenderParams(&p, &drawn);
        look.minTurn = std::min(look.minTurn, p.rotY);
        look.maxTurn = std::max(look.maxTurn, p.rotY);
        const float red = static_cast<float>((drawn.colour >> 16) & 0xFF);
        // For example, red 121 gives (121 - 64) / 191, about 0.298. Whole colour steps like this
        // keep the peak slightly under 0.3, hence the looser lower bound of 0.28 in the tests.
        look.maxWhitening = std::max(look.maxWhitening, (red - 0x40) / (255 - 0x40));
        look.maxDensity = std::max(look.maxDensity, drawn.alpha / 0.2f);
    }
    return look;
}

TEST(WindShader, OverOneOrbitTheLookStaysInItsBounds)
{
    const OrbitLook look = FollowOneOrbit(true);
    EXPECT_GE(look.minTurn, 0);
    EXPECT_NEAR(look.minTurn, 0, 1e-3f) << "face-on twice per orbit";
    // The turn peaks at 0.4 pi, which is 72 degrees, so the particle never goes fully edge-on.
    EXPECT_LE(look.maxTurn, 0.4f * pi + 1e-5f);
    EXPECT_NEAR(look.maxTurn, 0.4f * pi, 1e-3f);
    EXPECT_LE(look.maxWhitening, 0.3f + 1e-5f);
    EXPECT_GT(look.maxWhitening, 0.28f);
    EXPECT_LE(look.maxDensity, 2.5f + 1e-5f);
    EXPECT_GT(look.maxDensity, 2.49f);
}

TEST(WindShader, TheTurnComesOnlyWithOrbitStyling)
{
    const OrbitLook look = FollowOneOrbit(false);
    EXPECT_FLOAT_EQ(look.minTurn, 0);
    EXPECT_FLOAT_EQ(look.maxTurn, 0);
    EXPECT_GT(look.maxWhitening, 0.28f) << "the colour and alpha follow the orbit all the same";
    EXPECT_GT(look.maxDensity, 2.49f);
}

} // namespace
