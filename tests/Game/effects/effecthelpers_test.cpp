// The size keys that the shared helpers lay out for the effects.
#include "Game/effects/effecthelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The keys stand at equal steps of t from 0 to 1, each with the value base + span (1 - (1 -
// t)^power). In the row of five keys, t = 0.25 gives 0.5 + (1 - 0.75^3) = 1.078125.
TEST(EasedSizeKeys, RiseFromTheBaseByTheSpanEasingOutAndASingleKeyHoldsTheBase)
{
    struct Case {
        std::int32_t count;
        float base;
        float span;
        int power;
        std::vector<CurveKey> expected;
    };
    const Case cases[] = {
        {3, 1, 2, 2, {{0, 1}, {0.5f, 2.5f}, {1, 3}}},                 // 1 + 2 (1 - 0.5^2) halfway
        {5, 0.5f, 1, 3, {{0, 0.5f}, {0.25f, 1.078125f}, {0.5f, 1.375f}, {0.75f, 1.484375f}, {1, 1.5f}}},
        {1, 0.4f, 0.6f, 2, {{0, 0.4f}}}, // one key, at the start of the life
    };
    for (const Case& c : cases) {
        ParticleShader0 shader;
        AddEasedSizeKeys(shader, c.count, c.base, c.span, c.power);
        // Asserted rather than expected, because the loop below runs to the curve's own count and
        // a surplus key would read past the end of the expected ones.
        ASSERT_EQ(shader.sizeCurve.count, static_cast<std::int32_t>(c.expected.size())) << c.count << " keys";
        for (std::int32_t i = 0; i < shader.sizeCurve.count; ++i) {
            const CurveKey& key = shader.sizeCurve[i];
            EXPECT_FLOAT_EQ(key.t, c.expected[i].t) << "key " << i << " of " << c.count;
            EXPECT_FLOAT_EQ(key.value, c.expected[i].value) << "key " << i << " of " << c.count;
        }
    }
}

} // namespace
