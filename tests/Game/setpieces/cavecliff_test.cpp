#include "Game/setpieces/cavecliff.h"

#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/gameui/menusystem.h"
#include "Game/setpieces/support/renewals.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class CaveCliffTest : public SetPieceFixture {
protected:
    static constexpr float frame = 1.0f / 30;
    LayerManager sceneLayers;
    CaveCliff cliff;

    CaveCliffTest()
    {
        for (const char* image : {"nav.enchantress", "fire6", "fire7", "fire8", "snow", "star5", "snowflakes",
                                  "nav.mountain", "nav.castle", "nav.cliff", "nav.zeppelin1", "nav.zeppelin2",
                                  "nav.zeppelin3"})
            AddTexture(image, 512, 512);
        AddGrid("clouds", 1280, 512);
        AddGrid("splatter", 1024, 512);
        AddGrid("lightning3", 64, 64);
        for (const char* name : {"sfx.zeppelinfly", "sfx.zeppelinexplode", "sfx.enchantress", "sfx.wandsuperhit"})
            AddSound(name, 0.5);
        VoiceSet lines;
        lines.name.Assign(u"VO_Enchantress_Cliff");
        lines.lines.AddCopy(WideString(u"vo.a"));
        Voices::Instance()->sets.AddCopy(lines);
        LoadWithFlags("<castlegrounds type=\"nav\" path=\"Game/Nav/CastleGrounds\"/>",
                      {"ZeppelinPuzzleSolved", "ZeppelinLaunched", "ZeppelinCrashed", "CaveRope", "Round2"});
    }

    // A frame of the cliff, the layers given drawn after it.
    void Frame(float seconds = frame, std::initializer_list<RenderLayer*> after = {})
    {
        while (IsInputBlocked())
            CountDownInputBlock();
        Step(cliff, after, seconds);
    }
    void Launch()
    {
        SetFlag(u"ZeppelinPuzzleSolved");
        SetFlag(u"CaveRope");
        cliff.Setup(&sceneLayers);
        Frame();
        SetFlag(u"ZeppelinLaunched");
        Frame();
        ASSERT_EQ(cliff.state, CaveCliff::stateFlight);
    }
    // The alpha byte of the bottom corners of the last cloud drawn.
    std::uint32_t BottomAlpha()
    {
        SpriteVertex corner;
        cliff.cloudSprite.GetVertex(0, 2, &corner);
        return corner.colour >> 24;
    }
    bool Pending() { return state.GetPendingLocation().count > 0; }
};

TEST_F(CaveCliffTest, ASolvedPuzzleShowsTheReadyZeppelinAtOnce)
{
    SetFlag(u"ZeppelinPuzzleSolved");
    cliff.Setup(&sceneLayers);
    Frame();
    EXPECT_FLOAT_EQ(cliff.zeppelinSprite.GetAlpha(0), 1) << "no cross-fade";
    EXPECT_FLOAT_EQ(cliff.mooredSprite.GetAlpha(0), 0);
    Vector3 at;
    cliff.zeppelinSprite.GetPosition(&at);
    EXPECT_NEAR(at.y, cliff.zeppelinBase.y, 200 * 0.01f) << "the bob begins from rest";
    EXPECT_GE(at.y, cliff.zeppelinBase.y);
}

TEST_F(CaveCliffTest, TheMooredZeppelinCrossFadesOnceThePuzzleIsSolved)
{
    cliff.Setup(&sceneLayers);
    Frame();
    EXPECT_FLOAT_EQ(cliff.zeppelinSprite.GetAlpha(0), 0);
    EXPECT_FLOAT_EQ(cliff.mooredSprite.GetAlpha(0), 1);
    SetFlag(u"ZeppelinPuzzleSolved");
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_NEAR(cliff.zeppelinSprite.GetAlpha(0), 10 * frame / 0.7f, 1e-4f);
    EXPECT_TRUE(cliff.zeppelinSprite.GetAlpha(0) + cliff.mooredSprite.GetAlpha(0) > 0.999f);
}

TEST_F(CaveCliffTest, ACrashedZeppelinNeverFliesAgain)
{
    SetFlag(u"ZeppelinLaunched");
    SetFlag(u"ZeppelinCrashed");
    cliff.Setup(&sceneLayers);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(cliff.state, CaveCliff::stateAtCliff);
    EXPECT_FALSE(IsInputBlocked());
}

TEST_F(CaveCliffTest, TheFlightExplodesOnceAndTravelsOnOnce)
{
    Launch();
    constexpr float step = 1.0f / 20; // long frames keep the 24 s short
    float clock = 0;
    float exploded = -1;
    float requested = -1;
    int blasts = 0;
    bool sounding = false;
    while (clock < 24) {
        Frame(step);
        clock += step;
        if (exploded < 0 && cliff.burnEmitter.GetSourceCount() > 0)
            exploded = clock;
        const bool now = Playing("sfx.zeppelinexplode");
        blasts += now && !sounding;
        sounding = now;
        if (requested < 0 && Pending()) {
            requested = clock;
            EXPECT_FALSE(IsFlagSet(u"CaveRope"));
            EXPECT_EQ(GetSubtitleAnchor(), 78);
            SetFlag(u"CaveRope"); // not cleared again while the navigation is pending
        }
    }
    EXPECT_NEAR(exploded, 15, 2 * step);
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(cliff.burnEmitter.GetSourceCount(), 2);
    EXPECT_EQ(cliff.trailEmitter.GetSourceCount(), 0) << "the streak ends with the explosion";
    EXPECT_NEAR(requested, 22, 2 * step);
    EXPECT_TRUE(state.GetPendingLocation().Equals(u"castlegrounds"));
    EXPECT_TRUE(IsFlagSet(u"CaveRope"));
    EXPECT_EQ(cliff.state, CaveCliff::stateFlight) << "the piece waits for the scene to change";
}

TEST_F(CaveCliffTest, TheEnchantresssBoltsAreSeenThroughTheMovingView)
{
    Launch();
    for (int frame = 0; !cliff.interfere.bolts[0].IsActive(); ++frame) {
        ASSERT_LT(frame, 1800) << "no bolt in 30 s";
        Frame();
    }
    Frame();
    ASSERT_NE(cliff.camera.view.m43, 0) << "the view has begun to pull away";
    for (const Lightning& bolt : cliff.interfere.bolts)
        EXPECT_EQ(bolt.view.view.m43, cliff.camera.view.m43);
}

TEST_F(CaveCliffTest, AFrameOfNoLengthGivesTheFireNoSpeed)
{
    Launch();
    cliff.timer = 7.5f; // the explosion is due
    Frame(0);
    ASSERT_EQ(cliff.burnEmitter.GetSourceCount(), 2);
    for (const ParticleShader0* fire : {&cliff.blastShader, &cliff.burnShader}) {
        EXPECT_EQ(fire->speed.min, 0);
        EXPECT_EQ(fire->speed.max, 0);
    }
    for (int i = 0; i < 5; ++i)
        Frame();
    const ParticleGroup& blast = cliff.trailEmitter.groups[CaveCliff::blastGroup];
    ASSERT_GT(blast.particles.nodes.count, 0);
    for (std::int32_t i = blast.particles.head; i != -1; i = blast.particles.node(i).next) {
        const Vector3& p = blast.particles.node(i).value.position;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

TEST_F(CaveCliffTest, CloudsNearTheCameraFadeOut)
{
    cliff.Setup(&sceneLayers);
    for (std::int32_t i = 1; i < cliff.clouds.count; ++i)
        cliff.clouds[i].age = -5; // waiting: the first is the one shown
    DriftingCloud& near = cliff.clouds[0];
    near.age = 5; // not fading by age
    near.position.z = cliff.camera.view.m43 + 400; // half the focal length
    near.velocity.Set(0, 0, 0);
    Frame();
    // n = 1 - (1 - 0.5)^2 = 0.75; the bottom corners carry 191.25 x the alpha.
    EXPECT_NEAR(cliff.cloudSprite.GetAlpha(0), 0.75f, 1e-4f);
    EXPECT_EQ(BottomAlpha(), 143u);
    near.position.z = cliff.camera.view.m43 - 100;
    Frame();
    EXPECT_FLOAT_EQ(cliff.cloudSprite.GetAlpha(0), 0);
}

// A cloud lives 10 to 16 s and is then started afresh: it waits up to 2 s, lives 10 to 16 s
// again and drifts right at 100 to 800 a second, level and at its depth. Those of the set-up
// end within 21 s (up to 5 s of waiting), so over 45 s every cloud starts afresh twice.
TEST_F(CaveCliffTest, CloudsStartAfreshWhenTheirLivesEnd)
{
    cliff.Setup(&sceneLayers);
    ASSERT_GT(cliff.clouds.count, 0);
    const std::vector<std::int32_t> restarts = PlayRenewals(
        cliff.clouds, [](const DriftingCloud& cloud) { return cloud.age; },
        [](const DriftingCloud& cloud) { return cloud.life; }, {10, 16, 2}, 45, 0.2f,
        [&](float step) { Frame(step); },
        [](const DriftingCloud& cloud) {
            EXPECT_GE(cloud.velocity.x, 100);
            EXPECT_LT(cloud.velocity.x, 800);
            EXPECT_EQ(cloud.velocity.y, 0);
            EXPECT_EQ(cloud.velocity.z, 0);
        });
    for (std::size_t i = 0; i < restarts.size(); ++i)
        EXPECT_GE(restarts[i], 2) << "cloud " << i;
}

// The zeppelin launched from the cliff: its flight through the clouds, the Enchantress's
// bolts, the explosion and the burning fall, with the scene's snow drawn after it, until
// the piece asks for the castle grounds.
TEST_F(CaveCliffTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/cavecliff.draws", "CaveCliff", 1);
    driver.course = &course;
    AddTexture("flare7", 64, 64); // the bolts' glow
    SetFlag(u"ZeppelinPuzzleSolved");
    SetFlag(u"CaveRope");
    cliff.Setup(&sceneLayers);
    constexpr float step = 1.0f / 20; // long frames keep the 22 s short
    Frame(step, {&sceneLayers});
    course.Note("set ZeppelinLaunched");
    SetFlag(u"ZeppelinLaunched");
    for (int i = 0; i < 30 * 20 && !Pending(); ++i)
        Frame(step, {&sceneLayers});
    ASSERT_TRUE(Pending());
    course.Note("the castle grounds asked for");
    course.Check();
}

// At the cliff before the puzzle is solved the moored zeppelin waits among the clouds;
// once solved it cross-fades to the ready one, which starts to bob (once every 6.7 s).
// Then on, in frames of a twentieth of a second to keep those seconds short, until every
// cloud of the set-up has ended (within 21 s) and the first started afresh show.
TEST_F(CaveCliffTest, DrawsTheZeppelinMadeReady)
{
    DrawCourse course(shader, "Game/setpieces/records/cavecliffready.draws", "CaveCliff", 0.2f);
    driver.course = &course;
    cliff.Setup(&sceneLayers);
    for (int i = 0; i < 30; ++i)
        Frame(frame, {&sceneLayers});
    course.Note("set ZeppelinPuzzleSolved");
    SetFlag(u"ZeppelinPuzzleSolved");
    for (int i = 0; i < 90; ++i)
        Frame(frame, {&sceneLayers});
    course.PassUnseen(19, 1);
    for (int i = 0; i < 22 * 20; ++i)
        Frame(0.05f, {&sceneLayers});
    EXPECT_EQ(cliff.state, CaveCliff::stateAtCliff);
    course.Check();
}

} // namespace
