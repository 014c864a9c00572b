/*
 * Checks where a subtitle goes and who answers whether a menu is active. An installed display
 * receives both calls; with none, the text is kept for GetShownSubtitle and no menu counts as
 * active.
 */
#include "Game/core/subtitles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingDisplay : public ISubtitleDisplay {
public:
    std::vector<std::u16string> shown;
    bool dialogActive = false;
    void ShowSubtitle(const char16_t* text, float) override { shown.emplace_back(text); }
    bool IsDialogActive() const override { return dialogActive; }
};

TEST(ShowSubtitle, KeptUntilADisplayIsInstalled)
{
    ShowSubtitle(u"First line", 0);
    EXPECT_EQ(std::u16string(GetShownSubtitle()), u"First line");

    RecordingDisplay display;
    SetSubtitleDisplay(&display);
    ShowSubtitle(u"Second line", 0);
    // The display is a local object, so it is taken out before it goes; the installed pointer
    // would outlive it.
    SetSubtitleDisplay(nullptr);
    EXPECT_EQ(display.shown, std::vector<std::u16string>{u"Second line"});
    // The second line went to the display alone and left the kept text as it was.
    EXPECT_EQ(std::u16string(GetShownSubtitle()), u"First line");

    ShowSubtitle(u"Third line", 0);
    EXPECT_EQ(std::u16string(GetShownSubtitle()), u"Third line");
}

TEST(IsMenuActive, AnswersFromTheInstalledDisplay)
{
    EXPECT_FALSE(IsMenuActive()) << "nothing installed";
    RecordingDisplay display;
    SetSubtitleDisplay(&display);
    EXPECT_FALSE(IsMenuActive());
    display.dialogActive = true;
    EXPECT_TRUE(IsMenuActive());
    SetSubtitleDisplay(nullptr);
    EXPECT_FALSE(IsMenuActive());
}

} // namespace
