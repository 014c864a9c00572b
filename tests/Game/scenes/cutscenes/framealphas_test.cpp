/*
 * Checks the opacity of sprites and water figures at chosen moments of a panel. Each table row
 * loads a fresh frame with the same window, runs the story clock to panelStart plus the row's t,
 * and compares what the updates left in the frame. A picture can be hidden by its sprite's alpha
 * or by the visibility of the whole frame, and CanopyFrame1 has a test for the second way.
 */
#include "Game/scenes/cutscenes/canopyframe1.h"
#include "Game/scenes/cutscenes/canopyframe2.h"
#include "Game/scenes/cutscenes/canopyframe3.h"
#include "Game/scenes/cutscenes/gameintroframe1.h"
#include "Game/scenes/cutscenes/gameintroframe2.h"
#include "Game/scenes/cutscenes/gameintroframe3.h"
#include "framefixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FrameAlphas = FrameFixture;

// Starting at 4 leaves room for rows before the panel: t -2 is 2 on the story clock.
constexpr float panelStart = 4;
constexpr float panelEnd = 16;


TEST_F(FrameAlphas, SpritesFollowTheirPanelTime)
{
    struct Case {
        const char* frame;
        float t;
        std::int32_t sprite;
        float alpha;
    };
    // During a fade-in the alpha is t over the length: BonusIntroFrame1 at t 1 has 1 / 2 = 0.5,
    // CanopyFrame5 at t 0.05 has 0.05 / 0.1 = 0.5. The shard's half fade is multiplied by about
    // 0.78, which gives 0.39.
    const Case cases[] = {
        {"BonusIntroFrame1", -1, 0, 0}, // two seconds of fading in from its start
        {"BonusIntroFrame1", 1, 0, 0.5f},
        {"BonusIntroFrame1", 2.5f, 0, 1},
        {"GameIntroFrame1", -2, 0, 1}, // the story's first panel shows at once
        {"GameIntroFrame1", -2, 1, 1},
        {"GameIntroFrame2", -1, 0, 0},
        {"GameIntroFrame2", 1, 0, 0.5f},
        {"GameIntroFrame2", 3, 0, 1},
        {"CanopyFrame2", -1, 0, 0},
        {"CanopyFrame2", 0.5f, 1, 0.5f},
        {"CanopyFrame3", -1, 0, 0},
        {"CanopyFrame3", 0.5f, 2, 0}, // the heroine waits a second
        {"CanopyFrame3", 1, 2, 0},
        {"CanopyFrame3", 5, 2, 0.75f},
        {"CanopyFrame3", 9, 2, 0},
        {"GameIntroFrame3", -1, 0, 0},
        {"GameIntroFrame3", 0.5f, 0, 0.5f}, // a second of fading in
        {"CanopyFrame4", -1, 1, 0},
        {"CanopyFrame4", 0.5f, 1, 0.5f},
        {"CanopyFrame4", 1.5f, 2, 1},
        {"CanopyFrame5", -1, 1, 0},
        {"CanopyFrame5", 0.05f, 1, 0.5f}, // a tenth of a second
        {"CanopyFrame5", 0.2f, 2, 1},
        {"CanopyFrame6", -1, 0, 0},
        {"CanopyFrame6", 0.5f, 0, 0.5f},
        {"CanopyFrame7", -1, 1, 0},
        {"CanopyFrame7", 0.5f, 1, 0.5f},
        {"CanopyFrame8", -1, 1, 0},
        {"CanopyFrame8", 0.5f, 1, 0.5f},
        {"CanopyFrame8", 0.5f, 2, 0.5f * (0.7f + 0.1f * 0.80901699f)}, // the shard glimmers
        {"CanopyFrame1", -1, 0, 1}, // hidden by the frame, not the sprite
        {"CanopyFrame1", 2.55f, 1, 0},
        {"CanopyFrame1", 2.8f, 1, 0.4f},
        {"CanopyFrame1", 3.1f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " at t " << c.t << " sprite " << c.sprite);
        std::unique_ptr<ICutsceneFrame> frame;
        // A name that AllFrames does not list leaves frame null, and the ASSERT below then ends
        // the test before the null is used.
        for (const FrameMaker& maker : AllFrames())
            if (std::string(maker.name) == c.frame)
                frame = maker.make();
        ASSERT_TRUE(frame);
        frame->Load(panelStart, panelEnd);
        clock = 0;
        RunUntil(*frame, panelStart + c.t);
        EXPECT_NEAR(frame->sprites[c.sprite].alpha0, c.alpha, 0.04f);
        // The frame's own alpha0 may be right while the sprite still holds an older value, so both
        // are compared.
        EXPECT_NEAR(frame->sprites[c.sprite].sprite.GetAlpha(0), c.alpha, 0.04f) << "not committed";
    }
}

TEST_F(FrameAlphas, CanopyFrame1StaysHiddenUntilItsStart)
{
    CanopyFrame1 frame;
    frame.Load(panelStart, panelEnd);
    EXPECT_FALSE(frame.IsVisible());
    RunUntil(frame, panelStart - 0.5f);
    EXPECT_EQ(frame.sprites[0].alpha0, 1);
    EXPECT_TRUE(Draw(frame).empty());
    RunUntil(frame, panelStart + 0.1f);
    EXPECT_TRUE(frame.IsVisible());
    EXPECT_FALSE(Draw(frame).empty());
}

TEST_F(FrameAlphas, GameIntroFrame3HandsTheWaterFromFigureToFigure)
{
    struct Case {
        float t;
        float fades[3];
        // Compared with the figures' amplitude.
        float speeds[3];
    };
    // At 10.5 figures 2 and 3 cross at 0.375 each; a second later figure 2 is at 0 and figure 3 at
    // 0.75. Figure 2's amplitude of 3.75 at 6.5 is the middle between its earlier 7 and its later
    // 0.5. Figure 1 keeps a fade of 0.255 in both of the last rows.
    const Case cases[] = {
        {0.5f, {0.425f, 0, 0}, {0.5f, 7, 0.5f}},
        {4.5f, {0.5525f, 0, 0}, {6, 7, 0.5f}},
        {6.5f, {0.3145f, 0.375f, 0}, {1.025f, 3.75f, 0.5f}},
        {10.5f, {0.255f, 0.375f, 0.375f}, {0.5f, 0.5f, 0.5f}},
        {11.5f, {0.255f, 0, 0.75f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        GameIntroFrame3 frame;
        frame.Load(panelStart, panelEnd);
        clock = 0;
        RunUntil(frame, panelStart + c.t);
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(frame.figures[i].GetFade(), c.fades[i], 0.01f) << "figure " << i + 1;
            EXPECT_NEAR(frame.figures[i].amplitude, c.speeds[i], 0.05f) << "figure " << i + 1;
        }
    }
}

} // namespace
