// The fights' instructions as their overlay lays them out in the demo's baked font: inside
// the overlay's text box, and below the line where the fight's voice lines are subtitled.
#include "content/democontent.h"
#include "content/demotestbed.h"
#include "Game/effects/subtitle.h"
#include "Game/gameui/puzzleinfo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class InstructionLayout : public DemoTestBed {
protected:
    InstructionLayout()
    {
        AddGrid("ui_inventory", 1024, 1024);
        AddDemoFonts({"font_subtitle", "font_subtitle2"});
        AddSounds({"sfx.buttonover", "sfx.buttonclick"});
        LoadDemoStrings();
    }

    void Run(const UIWidget& widget, float seconds)
    {
        for (float t = 0; t < seconds; t += frameSeconds)
            Frame({widget});
    }
};

} // namespace

// The overlay's box is 128,16 1024x512; subtitles stand centred on y 78 at the top.
TEST_F(InstructionLayout, FightInstructionsFitTheirBoxBelowTheSubtitles)
{
    const Extent box{128, 16, 1152, 528};
    Subtitle line;
    line.Show(Expanded(u"VO_Spider_Start1").c_str(), 0, 640, 78, 0);
    Run({[] {}, [&line](float seconds) { line.Update(seconds); }, &line}, 1);
    const std::optional<Extent> subtitle = DrawnExtent(line.text);
    ASSERT_TRUE(subtitle);

    for (const char16_t* key : {u"Puzzle_ThroneSpider", u"Puzzle_PhoenixDragon", u"Puzzle_EnchantressRooftop",
                                u"Puzzle_EnchantressLair", u"Puzzle_Leprechaun"}) {
        SCOPED_TRACE(Narrow(key));
        PuzzleInfo info;
        info.Setup(WideString(Expanded(key).c_str()));
        info.Open();
        Run({[&info] { info.HandleInput(); }, [&info](float seconds) { info.Update(seconds); }, &info}, 0.5f);
        ASSERT_EQ(info.state, PuzzleInfo::stateOpen);
        const std::optional<Extent> text = DrawnExtent(info.instructionText);
        ASSERT_TRUE(text);
        EXPECT_GE(text->left, box.left) << *text;
        EXPECT_LE(text->right, box.right) << *text;
        EXPECT_GE(text->top, subtitle->bottom) << *text << " under the subtitle " << *subtitle;
        EXPECT_LE(text->bottom, box.bottom) << *text;
    }
}
