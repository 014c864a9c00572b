// The puppet's spoken lines as the subtitles lay them out in the demo's baked font, clear
// of the task cards it shows beside them.
#include "content/democontent.h"
#include "content/demotestbed.h"
#include "Game/effects/subtitle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float subtitleX = 640, subtitleY = 78; // the middle of the screen, the resting anchor
constexpr int cardClearance = 4;                 // pixels kept between a line and a card

// The names of the lines of a voice set of the demo's settings.
std::vector<std::u16string> VoiceLines(const XmlDocument& settings, const std::u16string& set)
{
    std::vector<std::u16string> names;
    const XmlNode* lines = settings.FindPath((u"Settings/Voice/" + set).c_str());
    if (!lines)
        return names;
    for (std::int32_t i = 0; i < lines->GetChildCount(); ++i)
        if (const char16_t* name = lines->GetChild(i)->GetAttribute(u"name"))
            names.emplace_back(name);
    return names;
}

// The box of a picture's pixels that are not clear, placed with its top-left corner at
// (x, y); none when the picture cannot be read or is clear throughout.
std::optional<Extent> OpaqueExtent(const char* picture, int x, int y)
{
    const ReferencePicture& pixels = MediaPicture(picture);
    const std::vector<double> opacities = OpacitiesOf(picture, 0, 0, pixels.width, pixels.height);
    std::optional<Extent> box;
    if (opacities.size() != static_cast<std::size_t>(pixels.width) * pixels.height)
        return box;
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column) {
            if (opacities[static_cast<std::size_t>(row) * pixels.width + column] <= 0)
                continue;
            const Extent pixel{static_cast<float>(x + column), static_cast<float>(y + row),
                               static_cast<float>(x + column + 1), static_cast<float>(y + row + 1)};
            box = box ? Extent{std::min(box->left, pixel.left), std::min(box->top, pixel.top),
                               std::max(box->right, pixel.right), std::max(box->bottom, pixel.bottom)}
                      : pixel;
        }
    return box;
}

class PuppetLines : public DemoTestBed {
protected:
    PuppetLines()
    {
        AddDemoFonts({"font_subtitle2"});
        LoadDemoStrings();
    }
};

} // namespace

// Every line the puppet says (greeting, idle, click, goodbye) stands at the top of the
// screen while a card shows; the first card rests at 150,47 right below the line's height,
// the others lower down. Each line, fully shown, keeps clear of every card's picture.
TEST_F(PuppetLines, ClearTheTaskCards)
{
    const struct {
        const char* picture;
        int x, y;
    } cards[] = {{"puzzle/pinocchio/card1.png", 150, 47},
                 {"puzzle/pinocchio/card2.png", 739, 194},
                 {"puzzle/pinocchio/card3.png", 1016, 469},
                 {"puzzle/pinocchio/card4.png", 235, 551}};
    std::vector<Extent> cardBoxes;
    for (const auto& card : cards) {
        const std::optional<Extent> box = OpaqueExtent(card.picture, card.x, card.y);
        ASSERT_TRUE(box) << card.picture;
        cardBoxes.push_back(Extent{box->left - cardClearance, box->top - cardClearance, box->right + cardClearance,
                                   box->bottom + cardClearance});
    }

    const std::u16string settingsText = MediaText("xml/settings.xml");
    ASSERT_FALSE(settingsText.empty());
    const XmlDocument settings(settingsText.c_str());
    std::vector<std::u16string> lines;
    for (const char16_t* set : {u"VO_PinocchioStart", u"VO_PinocchioTime", u"VO_PinocchioClick", u"VO_PinocchioExit"}) {
        const std::vector<std::u16string> names = VoiceLines(settings, set);
        EXPECT_FALSE(names.empty()) << Narrow(set);
        lines.insert(lines.end(), names.begin(), names.end());
    }

    for (const std::u16string& name : lines) {
        const std::u16string text = Expanded(name.c_str());
        SCOPED_TRACE(Narrow(name.c_str()) + ": " + Narrow(text.c_str()));
        ASSERT_FALSE(text.empty());
        Subtitle line;
        line.Show(text.c_str(), 0, subtitleX, subtitleY, 0);
        Frames({{[] {}, [&line](float seconds) { line.Update(seconds); }, &line}}, 60);
        const std::optional<Extent> drawn = DrawnExtent(line.text);
        ASSERT_TRUE(drawn);
        for (std::size_t i = 0; i < cardBoxes.size(); ++i)
            EXPECT_FALSE(drawn->Overlaps(cardBoxes[i])) << *drawn << " over card " << i + 1 << " " << cardBoxes[i];
    }
}
