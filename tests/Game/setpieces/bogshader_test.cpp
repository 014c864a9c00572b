// The bog's particle shader: points on the bog's surface in perspective, sizes from the
// focal length alone, and the one splash each bubble ends in.
#include "Game/setpieces/bogstones.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "Strevan/Common/camera.h"

#include <gtest/gtest.h>

namespace {

Camera ScreenCamera(float focalLength)
{
    Camera camera;
    camera.Reset(1280, 768, focalLength);
    return camera;
}

// A shader whose particles are all born at one screen point.
void BornAt(ParticleShader0& shader, float x, float y)
{
    shader.SetRectangle(0, 0, true);
    shader.SetCenter(x, y, 0);
}

TEST(BogShader, DepthFollowsTheScreenRowAndEachPointIsDrawnBackWhereItWasBorn)
{
    const struct {
        float y;
        float depth;
    } rows[] = {{236, 50000}, {616, 10000}, {426, 30000}};
    BogStones::BogShader shader;
    const Camera camera = ScreenCamera(800);
    shader.SetCamera(camera);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.y);
        BornAt(shader, 700, row.y);
        Particle p;
        shader.InitParticle(&p);
        EXPECT_NEAR(p.position.z, row.depth, 0.01f);
        Vector3 back = p.position;
        camera.ProjectToScreen(back);
        EXPECT_NEAR(back.x, 700, 1e-3f);
        EXPECT_NEAR(back.y, row.y, 1e-3f);
        EXPECT_FLOAT_EQ(p.motion.startSize, 12.5f) << "10000 / the focal length, whatever the size range";
    }
}

TEST(BogShader, SplashStartsInItsBoxAroundTheBubbleWithoutTheDepthRule)
{
    const Camera camera = ScreenCamera(800);
    BogStones::BogShader bubbles;
    bubbles.SetCamera(camera);
    BornAt(bubbles, 500, 300);
    Particle bubble;
    bubbles.InitParticle(&bubble);

    BogStones::BogShader splashes;
    splashes.SetCamera(camera);
    splashes.SetRectangle(8, 8, true);
    splashes.SetCenter(-4, -300, -1);
    splashes.SetSize(0.4f, 0.6f);
    for (int i = 0; i < 20; ++i) {
        Particle splash;
        splashes.InitChild(&bubble, &splash);
        const Vector3 offset = splash.position - bubble.DrawnPosition();
        EXPECT_GE(offset.x, -4);
        EXPECT_LE(offset.x, 4);
        EXPECT_GE(offset.y, -300);
        EXPECT_LE(offset.y, -292);
        EXPECT_FLOAT_EQ(offset.z, -1);
        EXPECT_FLOAT_EQ(splash.motion.startSize, 12.5f);
    }
}

class BogStonesTest : public SetPieceFixture {
protected:
    BogStones piece;

    BogStonesTest()
    {
        for (const char* name : {"ripple", "nav.bubble", "fire6", "nav.stones"})
            AddTexture(name, 32, 32);
        AddMask("nav.mask.stones", 2, 2, {255, 255, 255, 255});
        LoadWithFlags("", {"MermaidShell1", "MermaidShell2", "MermaidShell3", "BogStonesRaised"});
    }
};

TEST_F(BogStonesTest, EachBubbleEndsInExactlyOneSplash)
{
    piece.Setup();
    ASSERT_TRUE(piece.IsActive());
    for (int i = 0; i < 7; ++i)
        piece.emitter.AddParticle(BogStones::bubbleGroup, 0);
    Step(piece);
    for (int frame = 0; frame < 130 && piece.emitter.GetGroupParticleCount(BogStones::bubbleGroup) > 0; ++frame)
        Step(piece);
    EXPECT_EQ(piece.emitter.GetGroupParticleCount(BogStones::bubbleGroup), 0);
    EXPECT_EQ(piece.emitter.GetGroupParticleCount(BogStones::splashGroup), 7);
    for (int frame = 0; frame < 120; ++frame)
        Step(piece);
    EXPECT_EQ(piece.emitter.GetParticleCount(), 0) << "splashes spawn nothing further";
}

// The shells placed one by one, each stirring the bog and shaking the screen, the third
// raising the stones.
TEST_F(BogStonesTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/bogstones.draws", "BogStones", 0.25f);
    driver.course = &course;
    piece.Setup();
    Step(piece);
    for (const char16_t* shell : {u"MermaidShell1", u"MermaidShell2", u"MermaidShell3"}) {
        course.Note("place a shell");
        SetFlag(shell);
        Steps(piece, 150);
    }
    ASSERT_EQ(piece.state, BogStones::stateRaised);
    Steps(piece, 2 * 60);
    course.Check();
}

// Entered with two shells already placed: both steps stir the bog at once under a single
// tremor; the third raises the stones. Entered again once they are raised, the stones
// stand from the first frame, the bog calm.
TEST_F(BogStonesTest, DrawsTheBogEnteredWithShellsPlaced)
{
    DrawCourse course(shader, "Game/setpieces/records/bogstonesentered.draws", "BogStones", 0.25f);
    driver.course = &course;
    SetFlag(u"MermaidShell1");
    SetFlag(u"MermaidShell2");
    course.Note("entered with two shells placed");
    piece.Setup();
    Steps(piece, 120);
    course.Note("place the third shell");
    SetFlag(u"MermaidShell3");
    Steps(piece, 250); // past the tremor
    ASSERT_EQ(piece.state, BogStones::stateRaised);
    course.Note("entered again with BogStonesRaised set");
    SetFlag(u"BogStonesRaised");
    piece.Setup();
    Steps(piece, 60);
    course.Check();
}

} // namespace
