// The instructions of the fights and set pieces name only the controls their scene gives.
#include "content/democontent.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// The fights that hold every click (the spider, the phoenix dragon) are left only through
// the menu; the rooftop and the lair leave the scene's way back open; the leave strip and
// Escape belong to puzzle scenes and the spider's zoomed view before the fight, never to a
// fight's instructions. Each says what a fight broken off keeps; the spider's, how it ends,
// when its head can be struck, how far a small spider may come by what can be seen (its
// thread fades as it lengthens, so the thread's end is never named), and what the small
// spiders do while the view is drawn in: a quarter of their pace after a slash, with no
// leap; no new wave after a strike or cut until the view is back.
TEST_F(DemoContent, InstructionsNameOnlyTheControlsTheirSceneGives)
{
    const struct {
        const char16_t* key;
        std::vector<std::string> required;
    } cases[] = {
        {u"Puzzle_ThroneSpider",
         {"only the menu leaves", "green slime", "ropes you cut stay cut", "four ropes are cut, one more strike",
          "reaches the floor", "only while no small spider is coming down",
          "every small spider of a wave has been slashed", "click it to cut it",
          "click again once it is back", "drawn in after a slash", "slow to a quarter pace and none leaps",
          "after a strike or cut, the next wave waits until it is back"}},
        {u"Puzzle_PhoenixDragon", {"only the menu leaves", "starts again"}},
        {u"Puzzle_EnchantressRooftop", {"way back", "strikes you took are kept", "lair"}},
        {u"Puzzle_EnchantressLair", {"way back", "stay gone"}},
        {u"Puzzle_Leprechaun", {}},
    };
    const std::vector<std::string> forbidden = {"strip", "bottom of the screen", "step back", "escape", "end of its thread",
                                              "end of their thread"};
    for (const auto& c : cases) {
        const std::string text = Lower(Narrow(Expanded(c.key).c_str()));
        SCOPED_TRACE(Narrow(c.key) + ": " + text);
        ASSERT_FALSE(text.empty());
        for (const std::string& phrase : forbidden)
            EXPECT_EQ(text.find(phrase), std::string::npos) << "names \"" << phrase << "\"";
        for (const std::string& phrase : c.required)
            EXPECT_NE(text.find(phrase), std::string::npos) << "lacks \"" << phrase << "\"";
    }
}
