#include "Game/setpieces/cottagesmoke.h"

#include "Game/setpieces/support/banddrift.h"
#include "Game/setpieces/support/renewals.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A puff lives 10 to 16 s, and is then started afresh: it waits up to 2 s, lives 10 to 16 s
// again, drifts with its band of depth (400 a second right to 400 left by turns, 0.34
// deep each band) and up to 100 a second up or down and 200 towards the room, and spins
// up to 2 degrees a second either way. Over 40 s every puff starts afresh at least twice.
TEST_F(CottageSmokeTest, PuffsStartAfreshWhenTheirLivesEndWithTheirBandsDrift)
{
    SetFlag(u"CottageEnchantressVanish");
    using Puff = CottageSmoke::Puff;
    const std::vector<std::int32_t> renewals = PlayRenewals(
        piece.puffs, [](const Puff& puff) { return puff.age; }, [](const Puff& puff) { return puff.lifetime; },
        {10, 16, 2}, 40, 0.05f, [&](float frame) { Step(piece, frame); },
        [](const Puff& puff) { ExpectBankDrift(puff.velocity, puff.spin, (puff.position.z - 20000) / 50000); });
    for (std::size_t i = 0; i < renewals.size(); ++i)
        EXPECT_GE(renewals[i], 2) << "puff " << i;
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
// room at full strength from the first frame, on until every puff there at entry has ended
// and the first started afresh show (18 s: up to 16 s of life and 2 of waiting), in frames
// of a twentieth of a second to keep those seconds short, until the window is opened.
TEST_F(CottageSmokeTest, DrawsTheSmokeAlreadyThereAtEntry)
{
    DrawCourse course(shader, "Game/setpieces/records/cottagesmokeentered.draws", "CottageSmoke", 0.5f);
    driver.course = &course;
    SetFlag(u"CottageEnchantressVanish");
    course.Note("entered with CottageEnchantressVanish set");
    piece.Setup();
    Steps(piece, 90);
    course.PassUnseen(16.5, 1);
    Steps(piece, 21 * 20, 0.05f);
    course.PassUnseen(0, 0.5f);
    course.Note("set CottageWindowOpen");
    SetFlag(u"CottageWindowOpen");
    Steps(piece, 3 * 60);
    course.Check();
}

} // namespace
