// The scene decorations manager: what its set-up places from a scene's layers element,
// and the event triggers of the locations it watches.
#include "Game/sceneambient/sceneambienteffects.h"
#include "Game/effects/support/effectfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Lists(const EffectManager& manager, const IEffect* effect)
{
    for (std::int32_t i = 0; i < manager.effects.count; ++i) {
        if (manager.effects[i] == effect)
            return true;
    }
    return false;
}

class SceneAmbientEffectsTest : public EffectFixture {
protected:
    LayerManager sceneLayers;
    SceneAmbientEffects ambient;

    SceneAmbientEffectsTest()
    {
        AddTexture("lamp", 64, 64);
        AddGrid("water", 256, 256);
        AddTexture("banner", 32, 32);
        AddGrid("nav.membrane2", 128, 256);
    }

    // One nav scene named "Here" at that path with that layers element, and the events
    // the tests set.
    void LoadScene(const std::string& path, const std::string& layers = "")
    {
        LoadDefinition("<Here type=\"nav\" path=\"" + path + "\">" + layers +
                       "<interaction name=\"Lever\" type=\"click\">"
                       "<award event=\"GateOpen\"/><award event=\"GateShut\"/>"
                       "<award event=\"FoyerWebBlast\"/><award event=\"FoyerWebDestroyed\"/>"
                       "<award event=\"CourtyardVarrokFreed\"/>"
                       "</interaction></Here>");
    }

    void SetUpHere() { ambient.Setup(&sceneLayers, WideString(u"Here")); }
};

TEST_F(SceneAmbientEffectsTest, SetUpStaysIdleWithoutARecordOrPath)
{
    LoadScene("", "<layers><Flicker texture=\"lamp\"/></layers>");
    for (const char16_t* name : {u"Nowhere", u"Here"}) {
        ambient.Setup(&sceneLayers, WideString(name));
        EXPECT_FALSE(ambient.IsActive()) << "scene " << WideString(name).count;
        EXPECT_EQ(ambient.mainEffects.effects.count, 0);
    }
}

TEST_F(SceneAmbientEffectsTest, PathIsComparedInLowerCaseWithForwardSlashes)
{
    LoadScene("Game\\Nav\\Willow");
    SetUpHere();
    EXPECT_TRUE(ambient.IsActive());
    EXPECT_TRUE(ambient.locationPath.Equals(u"game/nav/willow"));
}

TEST_F(SceneAmbientEffectsTest, UnknownLocationRunsWithItsLayersOnly)
{
    LoadScene("Game/Nav/Elsewhere", "<layers><Flicker texture=\"lamp\"/></layers>");
    SetUpHere();
    EXPECT_TRUE(ambient.IsActive());
    EXPECT_EQ(ambient.mainEffects.effects.count, 1);
    EXPECT_EQ(ambient.backgroundEffects.effects.count, 0);
}

TEST_F(SceneAmbientEffectsTest, NineFlickersPlaceEight)
{
    std::string flickers;
    for (int i = 0; i < 9; ++i)
        flickers += "<Flicker texture=\"lamp\"/>";
    LoadScene("Game/Nav/Elsewhere", "<layers>" + flickers + "</layers>");
    SetUpHere();
    EXPECT_EQ(ambient.mainEffects.effects.count, 8);
}

TEST_F(SceneAmbientEffectsTest, TargetsAndDepthsOfFlickersAndDistortions)
{
    LoadScene("Game/Nav/Elsewhere", "<layers>"
                                    "<Distortion texture=\"water\"/>"
                                    "<Flicker texture=\"lamp\"/>"
                                    "<Flicker texture=\"lamp\" target=\"BackGround\" depth=\"7\"/>"
                                    "<Distortion texture=\"water\" target=\"main\" depth=\"\"/>"
                                    "</layers>");
    SetUpHere();
    SceneFlicker& untargeted = *ambient.flickers.elements[0];
    SceneFlicker& background = *ambient.flickers.elements[1];
    Distortion& plain = *ambient.distortions.elements[0];
    Distortion& main = *ambient.distortions.elements[1];
    EXPECT_TRUE(Lists(ambient.mainEffects, &untargeted));
    EXPECT_EQ(untargeted.GetDepth(), 1);
    EXPECT_TRUE(Lists(ambient.backgroundEffects, &background));
    EXPECT_EQ(background.GetDepth(), 7);
    EXPECT_TRUE(Lists(ambient.backgroundEffects, &plain));
    EXPECT_EQ(plain.GetDepth(), -1);
    EXPECT_TRUE(Lists(ambient.mainEffects, &main));
    EXPECT_EQ(main.GetDepth(), -1);
}

TEST_F(SceneAmbientEffectsTest, MasksFollowTheirEvents)
{
    LoadScene("Game/Nav/Elsewhere", "<layers>"
                                    "<MaskTexture texture=\"banner\" enable=\"GateOpen\" x=\"380\" y=\"240\"/>"
                                    "<MaskTexture texture=\"banner\" disable=\"GateShut\" x=\"10\" depth=\"3\"/>"
                                    "</layers>");
    SetUpHere();
    ASSERT_EQ(ambient.maskSprites.count, 1) << "the first waits for GateOpen";
    EXPECT_EQ(ambient.maskSprites[0].GetDepth(), 3);
    EXPECT_EQ(ambient.maskSprites[0].x, 10);

    state.SetEvent(WideString(u"GateOpen"), true);
    state.SetEvent(WideString(u"GateShut"), true);
    sceneLayers.Clear();
    SetUpHere();
    ASSERT_EQ(ambient.maskSprites.count, 1);
    EXPECT_EQ(ambient.maskSprites[0].GetDepth(), 100);
    EXPECT_EQ(ambient.maskSprites[0].x, 380);
    EXPECT_EQ(ambient.maskSprites[0].y, 240);
}

TEST_F(SceneAmbientEffectsTest, FoyerWebBlastStartsOnceAndMarksTheWebGone)
{
    LoadScene("Game/Nav/Foyer");
    state.SetEvent(WideString(u"FoyerWebBlast"), true);
    SetUpHere();
    ambient.Update(0.05f);
    EXPECT_TRUE(state.IsEventSet(WideString(u"FoyerWebDestroyed")));
    EXPECT_EQ(ambient.foyerWebBlast.GetDepth(), 20);
}

TEST_F(SceneAmbientEffectsTest, CourtyardMembraneFadesWithinAFifthOfASecond)
{
    LoadScene("Game/Nav/Courtyard");
    SetUpHere();
    ambient.Update(0.05f);
    Distortion& membrane = *ambient.distortions.elements[0];
    ASSERT_TRUE(membrane.IsActive());
    EXPECT_EQ(membrane.GetDepth(), 6);
    state.SetEvent(WideString(u"CourtyardVarrokFreed"), true);
    float last = membrane.GetFade();
    int frames = 0;
    while (membrane.IsActive() && frames < 10) {
        ambient.Update(0.05f);
        ++frames;
        if (membrane.IsActive()) {
            EXPECT_LT(membrane.GetFade(), last);
            last = membrane.GetFade();
        }
    }
    EXPECT_EQ(frames, 4);
}

} // namespace
