/*
 * Steps a KeyDrop piece through waiting, falling, bouncing and lying, and checks the key's
 * position, its sounds and its flags at the turns between them. The tests raise
 * ToyMakerKeyDropped, and the piece answers by setting ToyMakerKeyFallen. Raised before Setup, the
 * flag skips the whole fall; raised afterwards, it starts it.
 */
#include "Game/setpieces/keydrop.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class KeyDropTest : public SetPieceFixture {
protected:
    KeyDrop piece;

    KeyDropTest()
    {
        AddTexture("nav.keyup", 32, 64);
        AddTexture("nav.keydown", 64, 32);
        AddSound("sfx.keybounce1");
        AddSound("sfx.keybounce2", 2);
        LoadWithFlags("", {"ToyMakerKeyDropped", "ToyMakerKeyFallen"});
    }

    // Frames of 1/60 s until the state changes, at most 3 s; the seconds they took.
    float UntilLeaves(std::int32_t phase)
    {
        // Returns 0 if the piece is in another state already. The cap of 180 frames ends the loop
        // for a piece that stays in the phase, so the caller's next check fails instead of the
        // test hanging.
        float seconds = 0;
        for (int i = 0; i < 180 && piece.state == phase; ++i) {
            Step(piece, 1.0f / 60);
            seconds += 1.0f / 60;
        }
        return seconds;
    }
};

TEST_F(KeyDropTest, TheKeyFallsBouncesOnceAndLiesThenTheFallIsSet)
{
    piece.Setup();
    Step(piece);
    EXPECT_EQ(piece.state, KeyDrop::stateWaiting);
    SetFlag(u"ToyMakerKeyDropped");
    UntilLeaves(KeyDrop::stateWaiting);
    UntilLeaves(KeyDrop::stateFalling);
    ASSERT_EQ(piece.state, KeyDrop::stateBouncing);
    EXPECT_NEAR(piece.bounceTime, 1.031f, 5e-4f);
    EXPECT_TRUE(Playing("sfx.keybounce1"));
    EXPECT_EQ(piece.position.y, 362);

    const float bounce = UntilLeaves(KeyDrop::stateBouncing);
    // The bounce of 1.031 s is followed by 0.2 s in the same state, 1.231 s in all. Whole frames
    // can't hit that exactly, hence two frames of tolerance.
    EXPECT_NEAR(bounce, 1.031f + 0.2f, 2.0f / 60);
    EXPECT_EQ(piece.position.x, 401);
    EXPECT_EQ(piece.position.y, 581);
    EXPECT_TRUE(IsFlagSet(u"ToyMakerKeyFallen"));
    // Counted by name in the log, because Playing(name) only tells that a sound plays, not how
    // many times.
    int bounces = 0;
    for (const SoundLog::Play& play : sound.Playing())
        bounces += play.name == "sfx.keybounce2";
    EXPECT_EQ(bounces, 1) << "the landing sound plays once while it sounds";
    UntilLeaves(KeyDrop::stateLying);
    EXPECT_FALSE(piece.IsActive());
}

TEST_F(KeyDropTest, AKeyDroppedBeforeEntrySetsTheFallAndShowsNothing)
{
    SetFlag(u"ToyMakerKeyDropped");
    piece.Setup();
    EXPECT_FALSE(piece.IsActive());
    EXPECT_TRUE(IsFlagSet(u"ToyMakerKeyFallen"));
}

// The key hangs, falls, bounces and lies.
TEST_F(KeyDropTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/keydrop.draws", "KeyDrop");
    driver.course = &course;
    piece.Setup();
    Step(piece, 0.2f);
    course.Note("key dropped");
    SetFlag(u"ToyMakerKeyDropped");
    for (int i = 0; i < 600 && piece.IsActive(); ++i)
        Step(piece);
    ASSERT_FALSE(piece.IsActive());
    course.Check();
}

} // namespace
