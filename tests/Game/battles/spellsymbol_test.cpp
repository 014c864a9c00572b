/*
 * Records the draws of a glow whose owner sets its place, size, alpha and state directly, as the
 * test does here in the order start, fade, end.
 */
#include "Game/battles/spellsymbol.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class SpellSymbolTest : public SetPieceFixture {
protected:
    SpellSymbol glow;

    SpellSymbolTest()
    {
        AddTexture("lightningorb", 64, 64);
        glow.Setup();
    }
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += EffectDriver::frameSeconds)
            Step(glow);
    }
};

// The owner's part: a cast shows the glow at full alpha, then fades it out and ends it.
TEST_F(SpellSymbolTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/spellsymbol.draws", "SpellSymbol");
    driver.course = &course;
    glow.position.Set(640, 100, 0);
    glow.sizeFactor = 64;
    glow.state = SpellSymbol::stateStarting;
    glow.emitter.SetGroupAlpha(0, 1);
    Run(1);
    course.Note("fade out");
    // Alpha drops by 2 a second, so the fade takes half a second, with a frame drawn at each
    // value.
    for (float alpha = 1; alpha > 0; alpha -= 2 * EffectDriver::frameSeconds) {
        glow.emitter.SetGroupAlpha(0, alpha);
        Step(glow);
    }
    course.Note("end");
    glow.state = SpellSymbol::stateEnding;
    // The timer is cleared along with the state, so the ending is timed from its own start.
    glow.timer = 0;
    for (int i = 0; i < 60 && glow.state != SpellSymbol::stateFinished; ++i)
        Step(glow);
    ASSERT_EQ(glow.state, SpellSymbol::stateFinished);
    Run(0.2f);
    course.Check();
}

} // namespace
