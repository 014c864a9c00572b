#include "Game/setpieces/forestfog.h"

#include "Game/gameui/panelinventory.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/support/banddrift.h"
#include "Game/setpieces/support/renewals.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The forest entrance with three braziers: the first one's zone has a mask whose solid
// pixels lie in a 10 x 20 box at (30, 40) of it.
class ForestFogTest : public SetPieceFixture {
protected:
    static constexpr float longFrame = 1.0f / 30; // long frames keep the recorded draws short

    ForestFog fog;

    ForestFogTest()
    {
        AddTexture("clouds", 1280, 512);
        AddTexture("fire3", 64, 64);
        std::vector<std::uint8_t> alphas(100 * 100, 0);
        for (int y = 40; y < 60; ++y)
            for (int x = 30; x < 40; ++x)
                alphas[static_cast<std::size_t>(y * 100 + x)] = 255;
        AddMask("brazier1", 100, 100, alphas);
        LoadScenes("<forest type=\"nav\" path=\"Bonus/Nav/ForestEntrance\">"
                   "<forest_fog type=\"action\" class=\"Action_ForestFog\">"
                   "<interaction name=\"Brazier1\" type=\"drop\" item=\"gem\">"
                   "<zone x=\"200\" y=\"300\" width=\"100\" height=\"100\" mask=\"brazier1\"/></interaction>"
                   "<interaction name=\"Brazier2\" type=\"drop\" item=\"gem\">"
                   "<zone x=\"560\" y=\"440\" width=\"80\" height=\"60\"/></interaction>"
                   "<interaction name=\"Brazier3\" type=\"drop\" item=\"gem\">"
                   "<zone x=\"760\" y=\"400\" width=\"80\" height=\"60\"/></interaction>"
                   "</forest_fog></forest>");
    }

    void Complete(const char16_t* name) { state.InteractionComplete(WideString(u"forest_fog"), WideString(name)); }
    void CompleteAll()
    {
        for (const char16_t* name : {u"Brazier1", u"Brazier2", u"Brazier3"})
            Complete(name);
    }
    void Load() { fog.Load(WideString(u"forest_fog"), nullptr); }
    void Update(float seconds)
    {
        shader.LockVertexBuffers();
        fog.Update(seconds);
        shader.UnlockVertexBuffers();
        shader.Flush();
    }

    // A cloud well into a long life, in front of the camera; its place on the screen.
    FogCloud& SteadyCloud(Vector3& screen)
    {
        FogCloud& cloud = fog.clouds[0];
        cloud.time = 5;
        cloud.lifetime = 1000;
        cloud.velocity = Vector3{};
        cloud.position = Vector3{0, 0, 0};
        Vector3 view{0, 0, 60000};
        fog.camera.view.TransformPoint(view);
        cloud.position = view;
        screen = Vector3{0, 0, 60000};
        fog.camera.ProjectToScreen(screen);
        return cloud;
    }
    // The cloud's opacity with no zone lit.
    static constexpr float openTarget = 1; // at 60000 deep, mid-life
};

TEST_F(ForestFogTest, ACompleteSceneHasNoFogAndItsBraziersBurnAtOnce)
{
    CompleteAll();
    Load();
    EXPECT_EQ(fog.state, ForestFog::stateClearing);
    EXPECT_EQ(fog.clouds.count, 0);
    ASSERT_EQ(fog.flames.count, 3);
    Update(1.0f / 60);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(fog.flames[i].IsActive());
        EXPECT_TRUE(fog.clearZones[i].lit);
    }
    EXPECT_FLOAT_EQ(fog.flames[1].baseX, 604);
    EXPECT_FLOAT_EQ(fog.flames[1].baseY, 504);
}

TEST_F(ForestFogTest, EachInteractionGetsABrazierAndThePointerIsTheSixthZone)
{
    Complete(u"Brazier2");
    Load();
    EXPECT_EQ(fog.state, ForestFog::stateFoggy);
    EXPECT_EQ(fog.clouds.count, ForestFog::cloudCount);
    ASSERT_EQ(fog.clearZones.count, 6);
    EXPECT_EQ(fog.pointerZone, &fog.clearZones[5]);
    const struct {
        float x, y;
        bool lit;
    } zones[] = {{235, 350, false}, {600, 470, true}, {800, 430, false}, {-2000, -2000, false}, {-2000, -2000, false}};
    for (std::int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fog.clearZones[i].position.x, zones[i].x);
        EXPECT_EQ(fog.clearZones[i].position.y, zones[i].y);
        EXPECT_EQ(fog.clearZones[i].lit, zones[i].lit);
    }
    ASSERT_EQ(fog.flames.count, 3);
    EXPECT_FALSE(fog.flames[1].IsActive()) << "set up by the first update";
    Update(1.0f / 60);
    EXPECT_FALSE(fog.flames[0].IsActive());
    EXPECT_TRUE(fog.flames[1].IsActive());
    Complete(u"Brazier3");
    Update(1.0f / 60);
    EXPECT_TRUE(fog.flames[2].IsActive());
    EXPECT_TRUE(fog.clearZones[2].lit);
}

TEST_F(ForestFogTest, ThePointerClearsTheFogWhereABrazierOnlyThinsIt)
{
    Load();
    Vector3 screen;
    FogCloud& cloud = SteadyCloud(screen);
    fog.StepClouds(1);
    EXPECT_NEAR(cloud.alpha, openTarget, 0.02f);

    fog.pointerZone->position = Vector3{screen.x, screen.y, 0};
    fog.pointerZone->lit = true;
    fog.StepClouds(1);
    EXPECT_NEAR(cloud.alpha, 0, 1e-6f) << "the pointer clears it completely";

    fog.pointerZone->lit = false;
    fog.StepClouds(0.2f);
    EXPECT_NEAR(cloud.alpha, openTarget, 0.02f) << "back at 5 per second towards the target";

    fog.clearZones[0].position = Vector3{screen.x, screen.y, 0};
    fog.clearZones[0].lit = true;
    fog.StepClouds(1);
    EXPECT_NEAR(cloud.alpha, 0.1f * openTarget, 0.002f) << "a brazier leaves a tenth";
}

// While foggy a cloud lives 10 to 16 s and is then started afresh: it waits up to 2 s,
// lives 10 to 16 s again, drifts with its band of depth (400 a second right to 400 left by
// turns, 80000 / 8.5 deep each band) and up to 100 a second up or down and 200 towards the
// camera, and spins up to 2 degrees a second either way. Over 40 s every cloud starts
// afresh at least twice.
TEST_F(ForestFogTest, CloudsStartAfreshWhenTheirLivesEndWithTheirBandsDrift)
{
    Load();
    ASSERT_GT(fog.clouds.count, 0);
    const std::vector<std::int32_t> renewals = PlayRenewals(
        fog.clouds, [](const FogCloud& cloud) { return cloud.time; },
        [](const FogCloud& cloud) { return cloud.lifetime; }, {10, 16, 2}, 40, 0.05f,
        [&](float frame) { fog.StepClouds(frame); },
        [](const FogCloud& cloud) {
            ExpectBankDrift(cloud.velocity, cloud.spin, (cloud.position.z - 20000) / 80000);
        });
    for (std::size_t i = 0; i < renewals.size(); ++i)
        EXPECT_GE(renewals[i], 2) << "cloud " << i;
}

TEST_F(ForestFogTest, OnceCompleteTheFogFadesAndIsNotRenewed)
{
    Load();
    Vector3 screen;
    FogCloud& cloud = SteadyCloud(screen);
    cloud.alpha = 1;
    FogCloud& ending = fog.clouds[1];
    ending.time = 3;
    ending.lifetime = 3.5f;
    CompleteAll();
    Update(1.0f / 60);
    ASSERT_EQ(fog.state, ForestFog::stateClearing);
    for (int i = 0; i < 78; ++i)
        fog.StepClouds(0.1f);
    EXPECT_GT(cloud.alpha, 0) << "still there after 7.8 s";
    fog.StepClouds(0.3f);
    EXPECT_EQ(cloud.alpha, 0) << "gone after 8 s";
    EXPECT_EQ(ending.lifetime, -1);
    for (std::int32_t i = fog.fogLayers.layers.head; i != -1; i = fog.fogLayers.layers.node(i).next)
        EXPECT_NE(fog.fogLayers.layers.node(i).value, &fog.cloudLayers[1]) << "its layer is gone";
}

// The fog drifting with the pointer over the path, the three braziers lit one after the
// other, then the fog clearing.
TEST_F(ForestFogTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/forestfog.draws", "ForestFog", 0.5f);
    driver.course = &course;
    Load();
    course.Note("pointer at 640,400");
    Point(640, 400);
    for (const char16_t* brazier : {u"Brazier1", u"Brazier2", u"Brazier3"}) {
        Steps(fog, 45, longFrame);
        course.Note("complete a brazier");
        Complete(brazier);
    }
    Steps(fog, 9 * 30, longFrame);
    ASSERT_EQ(fog.state, ForestFog::stateClearing);
    course.Check();
}

// The fog over the path, cleared under the pointer while the fog flame is in hand and
// drifting back once it is put away; then on until every cloud there at entry has ended
// and the first started afresh show (18 s: up to 16 s of life and 2 of waiting).
TEST_F(ForestFogTest, DrawsTheFogClearedUnderTheFlameInHand)
{
    DrawCourse course(shader, "Game/setpieces/records/forestfogflame.draws", "ForestFog", 0.2f);
    driver.course = &course;
    UIPanel panel;
    PanelInventory& bar = *panel.GetInventoryPanel();
    bar.entries.Add()->name.Assign(u"inv_fogflame");
    fog.Load(WideString(u"forest_fog"), &panel);
    course.Note("pointer at 640,400");
    Point(640, 400);
    Steps(fog, 30, longFrame);
    course.Note("the fog flame in hand");
    bar.heldEntry = 0;
    Steps(fog, 45, longFrame);
    course.Note("the flame put away");
    bar.heldEntry = -1;
    Steps(fog, 45, longFrame);
    course.PassUnseen(15, 1);
    Steps(fog, 19 * 30, longFrame);
    course.Check();
}

} // namespace
