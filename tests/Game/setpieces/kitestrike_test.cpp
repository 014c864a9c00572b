#include "Game/setpieces/kitestrike.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

// The witch's island's kite on its string, with the mask its glow, sparks and soot come
// from.
class KiteStrikeTest : public SetPieceFixture {
protected:
    KiteStrike piece;

    KiteStrikeTest()
    {
        for (const char* name : {"nav.kite", "nav.kitestring", "flare4", "flare7", "lava", "soot"})
            AddTexture(name, 128, 128);
        AddGrid("lightning3", 64, 64);
        AddMask("nav.mask.kite", 4, 1, {255, 20, 5, 0});
        for (const char* name : {"sfx.lightning1", "sfx.lightning3", "sfx.lightning4"})
            AddSound(name, 1);
        LoadWithFlags("", {"KiteShown", "KiteLightning"});
    }
};

// The kite fades in, the lightning strikes it and runs down its string, and it burns away;
// then until the last of the sparks (living up to 7 s, swaying every 4 to 6.7 s) and soot
// are gone.
TEST_F(KiteStrikeTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/kitestrike.draws", "KiteStrike", 0.25f);
    driver.course = &course;
    piece.Setup();
    Step(piece);
    course.Note("kite shown");
    SetFlag(u"KiteShown");
    for (int i = 0; i < 3 * 60; ++i)
        Step(piece);
    ASSERT_TRUE(IsFlagSet(u"KiteLightning"));
    course.PassUnseen(1, 0.5f);
    Steps(piece, 7 * 60);
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0) << "the last spark gone";
    course.Check();
}

} // namespace
