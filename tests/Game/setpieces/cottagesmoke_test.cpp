#include "Game/setpieces/cottagesmoke.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class CottageSmokeTest : public SetPieceFixture {
protected:
    CottageSmoke piece;

    CottageSmokeTest()
    {
        AddTexture("clouds", 1280, 512);
        AddSound("sfx.enchantresssmoke", 2);
        LoadWithFlags("", {"CottageEnchantressVanish", "CottageWindowOpen", "CottageGardenOpen",
                           "CottageSmokeRemoved"});
        piece.Setup();
    }

    std::vector<float> LayerDepths() const
    {
        std::vector<float> depths;
        const auto& list = piece.layers.layers;
        for (std::int32_t i = list.head; i != -1; i = list.node(i).next)
            depths.push_back(list.node(i).value->depth);
        return depths;
    }

    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += EffectDriver::frameSeconds)
            Step(piece);
    }
};

TEST_F(CottageSmokeTest, PuffsStayInDepthOrderAsTheyAreRenewed)
{
    ASSERT_EQ(piece.puffs.count, 90);
    const std::vector<float> first = LayerDepths();
    ASSERT_EQ(first.size(), 90u);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end())) << "after set-up";
    Run(12);
    const std::vector<float> depths = LayerDepths();
    EXPECT_EQ(depths.size(), 90u);
    EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end())) << "after renewals";
}

TEST_F(CottageSmokeTest, AnOpenWindowWaitsForTheSmokeThenDrawsItOut)
{
    Run(1);
    SetFlag(u"CottageWindowOpen");
    Step(piece);
    EXPECT_EQ(piece.state, CottageSmoke::stateHidden) << "no smoke to draw out yet";
    EXPECT_FALSE(IsFlagSet(u"CottageSmokeRemoved"));

    SetFlag(u"CottageEnchantressVanish");
    Step(piece);
    EXPECT_EQ(piece.state, CottageSmoke::stateDrawnOut) << "through the shown state in one frame";
    EXPECT_EQ(piece.strength, 1);
    EXPECT_TRUE(IsFlagSet(u"CottageGardenOpen"));
    EXPECT_TRUE(IsFlagSet(u"CottageSmokeRemoved"));
    EXPECT_TRUE(Playing("sfx.enchantresssmoke"));

    // Drawn out, a puff past its lifetime stays where it is and only fades.
    CottageSmoke::Puff& puff = piece.puffs[0];
    puff.age = puff.lifetime + 1;
    puff.alpha = 0.5f;
    const float lifetime = puff.lifetime;
    Run(1);
    EXPECT_EQ(puff.lifetime, lifetime) << "not renewed";
    EXPECT_LT(puff.alpha, 0.5f);
    EXPECT_GT(puff.age, lifetime + 1);
}

// Hidden, thickening once the Enchantress vanishes, then drawn out of the window.
TEST_F(CottageSmokeTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/cottagesmoke.draws", "CottageSmoke", 0.25f);
    driver.course = &course;
    Steps(piece, 60); // in the room before she vanishes
    course.Note("set CottageEnchantressVanish");
    SetFlag(u"CottageEnchantressVanish");
    Steps(piece, 90);
    course.Note("set CottageWindowOpen");
    SetFlag(u"CottageWindowOpen");
    for (int i = 0; i < 20 * 60 && !driver.draws.empty(); ++i)
        Step(piece);
    ASSERT_TRUE(driver.draws.empty()) << "the smoke is drawn out of the window";
    course.Check();
}

// Entered after the Enchantress vanished with the window still shut: the smoke fills the
// room at full strength from the first frame, until the window is opened.
TEST_F(CottageSmokeTest, DrawsTheSmokeAlreadyThereAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/cottagesmokeentered.draws", "CottageSmoke", 0.5f);
    driver.course = &course;
    SetFlag(u"CottageEnchantressVanish");
    course.Note("entered with CottageEnchantressVanish set");
    piece.Setup();
    Steps(piece, 90);
    course.Note("set CottageWindowOpen");
    SetFlag(u"CottageWindowOpen");
    Steps(piece, 3 * 60);
    course.Check();
}

} // namespace
