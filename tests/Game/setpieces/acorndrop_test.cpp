#include "Game/setpieces/acorndrop.h"

#include "Game/director/actionzoom.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The wolf creek's swing, with its acorn, the interaction its fall completes and a zoom
// spot whose close-up can be opened over it.
class AcornDropTest : public SetPieceFixture {
protected:
    AcornDrop piece;
    UIPanel panel;
    Action_Zoom zoom;

    AcornDropTest()
    {
        AddTexture("nav.acorn", 64, 64);
        AddTexture("nav.swing", 64, 300);
        AddTexture("leaves", 160, 64);
        AddSound("sfx.swingpush");
        AddSound("sfx.acornleaves");
        LoadWithFlags("<wolfcreek type=\"nav\" path=\"Game/Nav/WolfCreek\">"
                      "<Spot type=\"zoom\" x=\"10\" y=\"10\" width=\"50\" height=\"50\">"
                      "<interaction name=\"Look\" type=\"click\"><zone x=\"0\" y=\"0\" width=\"9\" height=\"9\"/>"
                      "</interaction></Spot></wolfcreek>"
                      "<hangingacorn type=\"action\"><interaction name=\"Swing\" type=\"custom\">"
                      "<award event=\"AcornFallen\"/></interaction></hangingacorn>",
                      {});
    }

    // The swing's change of speed from a click at (x, y) in this frame.
    float Click(int x, int y)
    {
        const float before = piece.swing.swingSpeed;
        Point(x, y, true);
        piece.HandleInput();
        Point(x, y);
        return piece.swing.swingSpeed - before;
    }

    // Runs frames until the swing turns, at most 5 s.
    void UntilTurned()
    {
        for (int i = 0; i < 300 && !piece.pushReady; ++i)
            Step(piece);
        ASSERT_TRUE(piece.pushReady);
    }

    // Holds the swing still at that angle: without gravity or speed it stays there.
    void HoldSwingAt(float angle)
    {
        piece.swing.gravity = 0;
        piece.swing.swingSpeed = 0;
        piece.swing.swingAngle = angle;
    }
};

TEST_F(AcornDropTest, PushesAlternateAndGrowEachAfterATurn)
{
    piece.Setup();
    piece.swing.gravity = 5000; // stiff enough never to reach the drop angle
    const float pushes[] = {0.5585054f, -0.6702065f, 0.8042478f};
    for (const float push : pushes) {
        UntilTurned();
        EXPECT_NEAR(Click(780, 400), push, 1e-5f);
        EXPECT_TRUE(Playing("sfx.swingpush"));
        EXPECT_EQ(Click(780, 400), 0) << "a second click before the swing turns";
    }
    EXPECT_EQ(piece.state, AcornDrop::stateSwinging);
}

TEST_F(AcornDropTest, ClicksOutsideInTheFallOrUnderACloseUpDoNothing)
{
    const struct {
        const char* what;
        int x, y;
        bool closeUp;
    } cases[] = {{"right edge", 880, 400, false}, {"bottom edge", 780, 460, false},
                 {"left of it", 679, 400, false}, {"above it", 780, 329, false},
                 {"close-up open", 780, 400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        piece.Setup();
        if (c.closeUp) {
            driver.Write([&] {
                zoom.Load(WideString(u"Spot"), &panel);
                zoom.ToggleZoom(0);
                zoom.Update(0.2f);
            });
            ASSERT_EQ(Action_Zoom::GetOpenZoom(), &zoom);
        }
        EXPECT_EQ(Click(c.x, c.y), 0);
        EXPECT_TRUE(piece.pushReady);
    }
    zoom.Stop();
    ASSERT_EQ(Action_Zoom::GetOpenZoom(), nullptr);

    piece.Setup();
    HoldSwingAt(0.3f);
    Step(piece);
    ASSERT_EQ(piece.state, AcornDrop::stateFalling);
    piece.swing.swingAngle = 0; // where even the small push would help
    piece.swing.swingSpeed = 0.1f;
    EXPECT_EQ(Click(780, 400), 0) << "during the fall";
}

TEST_F(AcornDropTest, OnlyASwingPastTheDropAngleToTheRightDropsTheAcorn)
{
    const struct {
        float angle;
        bool falls;
    } cases[] = {{-0.5f, false}, {-0.2444f, false}, {0.244f, false}, {0.2444f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle));
        piece.Setup();
        HoldSwingAt(c.angle);
        Steps(piece, 30);
        EXPECT_EQ(piece.state == AcornDrop::stateSwinging, !c.falls);
    }
}

TEST_F(AcornDropTest, TheFallScattersFiftyLeavesOnceAndCompletesTheSwingOnce)
{
    piece.Setup();
    HoldSwingAt(0.3f);
    int burstFrame = -1;
    int landingFrame = -1;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        const std::int32_t before = piece.leaves.GetParticleCount();
        const std::int32_t stateBefore = piece.state;
        Step(piece);
        const std::int32_t after = piece.leaves.GetParticleCount();
        if (before == 0 && after > 0) {
            ASSERT_EQ(burstFrame, -1) << "a second burst";
            burstFrame = frame;
            EXPECT_EQ(after, 50);
            EXPECT_TRUE(Playing("sfx.acornleaves"));
            EXPECT_GT(piece.position.y, piece.landingPosition.y - 16);
        }
        if (stateBefore == AcornDrop::stateFalling && piece.state == AcornDrop::stateFallen) {
            landingFrame = frame;
            EXPECT_EQ(piece.acorn.GetAlpha(0), 0) << "gone at the landing";
            EXPECT_TRUE(IsFlagSet(u"AcornFallen"));
        }
        EXPECT_LE(after, 50);
    }
    EXPECT_NE(burstFrame, -1);
    EXPECT_NE(landingFrame, -1);
    EXPECT_LE(burstFrame, landingFrame);
    EXPECT_TRUE(Interaction(u"hangingacorn", u"Swing").done);
    EXPECT_EQ(piece.state, AcornDrop::stateFallen);
}

TEST_F(AcornDropTest, AFallenAcornIsHiddenAndTheSwingTakesOnlySmallPushes)
{
    SetFlag(u"AcornFallen");
    piece.Setup();
    EXPECT_EQ(piece.state, AcornDrop::stateFallen);
    EXPECT_EQ(piece.acorn.GetAlpha(0), 0);
    Steps(piece, 60);
    EXPECT_EQ(piece.leaves.GetParticleCount(), 0);

    piece.swing.swingAngle = 0.1f;
    piece.swing.swingSpeed = -0.2f;
    EXPECT_NEAR(Click(780, 400), -(0.139626f - 0.1f), 1e-6f);
    piece.swing.swingAngle = -0.3f;
    EXPECT_EQ(Click(780, 400), 0) << "no push far from hanging straight";
    EXPECT_FALSE(Playing("sfx.swingpush"));
}

// Pushed at each turn until the acorn drops, then its fall into the leaves until the
// last leaf is gone; entered again, the swing hangs alone and takes a small push, then
// swings on through two whole swings after it (a swing takes 3.9 s on its 280-pixel rod
// under gravity 500) while the push dies away.
TEST_F(AcornDropTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/acorndrop.draws", "AcornDrop");
    driver.course = &course;
    piece.Setup();
    for (int i = 0; i < 900 && piece.state != AcornDrop::stateFallen; ++i) {
        if (piece.pushReady && piece.state == AcornDrop::stateSwinging) {
            course.Note("push at 780,400");
            Click(780, 400);
        }
        Step(piece);
    }
    ASSERT_EQ(piece.state, AcornDrop::stateFallen);
    for (int i = 0; i < 10 * 60 && piece.leaves.GetParticleCount() > 0; ++i)
        Step(piece);
    ASSERT_EQ(piece.leaves.GetParticleCount(), 0) << "the leaves settle";
    course.Note("the wolf creek entered again");
    piece.Setup();
    Steps(piece, 30);
    course.Note("push at 780,400");
    Click(780, 400);
    Steps(piece, 90);
    course.PassUnseen(1, 0.25f);
    Steps(piece, 13 * 30);
    course.Check();
}

} // namespace
