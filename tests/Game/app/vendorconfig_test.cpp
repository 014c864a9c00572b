/*
 * Checks how TmrProcess reads vendor.xml from the current folder into a VendorInfo. Each test
 * writes a file into a temporary folder, which the fixture makes current, calls GetVendorInfo and
 * looks at the result. Some settings land outside that struct, in the process itself, in global
 * flags or in string variables, so they are read back from there. The info object is reused
 * between reads within a test, which shows what a new read resets and what it leaves alone.
 */
#include "Game/app/tmrprocess.h"
#include "Game/core/voiceallowance.h"
#include "Strevan/Common/stringvar.h"
#include "buildsettings.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class GetVendorInfo : public testing::Test {
protected:
    TempFolder folder;
    // Taken while the fixture is constructed, before SetUp changes the current folder. TearDown
    // goes back to it before the temporary folder is destroyed.
    std::filesystem::path previousFolder = std::filesystem::current_path();
    TmrProcess process;
    VendorInfo info;

    void SetUp() override
    {
        std::filesystem::current_path(folder.Path());
        // The locale is the caller's to supply: a read without a usable Locale element leaves it,
        // so a recognisable value is put in first.
        info.locale.Assign("caller");
    }
    void TearDown() override { std::filesystem::current_path(previousFolder); }

    // Reads a vendor.xml whose Vendor element holds the text.
    void ReadVendor(const std::string& elements)
    {
        folder.Write("vendor.xml", "<Vendor>" + elements + "</Vendor>");
        EXPECT_TRUE(process.GetVendorInfo(info));
    }
};

TEST_F(GetVendorInfo, WithoutTheFileTheDefaultsHold)
{
    // Stale values prove that the defaults are written even when there is no file, not merely left
    // in place.
    info.name.Assign("stale");
    info.startupFullScreen = true;
    EXPECT_TRUE(process.GetVendorInfo(info));
    EXPECT_STREQ(info.name.data, "Lumenway");
    EXPECT_STREQ(info.supportEmail.data, buildsettings::supportEmail);
    EXPECT_STREQ(info.keyFile.data, "vendorkey.bin");
    EXPECT_STREQ(info.locale.data, "caller");
    EXPECT_FALSE(info.startupFullScreen);
    EXPECT_FALSE(process.startupFullScreen);
    EXPECT_TRUE(IsAllVoiceAllowed());
}

TEST_F(GetVendorInfo, ElementsReplaceTheirValuesAndMissingOnesKeepThem)
{
    ReadVendor("<Name>Acme Games</Name><Locale>de</Locale>");
    EXPECT_STREQ(info.name.data, "Acme Games");
    EXPECT_STREQ(info.locale.data, "de");
    EXPECT_STREQ(info.supportEmail.data, buildsettings::supportEmail);
    EXPECT_STREQ(info.keyFile.data, "vendorkey.bin");

    // This file has no Name, so the name falls back to its default instead of keeping Acme Games
    // from the first read.
    ReadVendor("<Email>help@acme.example</Email>");
    EXPECT_STREQ(info.name.data, "Lumenway");
    EXPECT_STREQ(info.supportEmail.data, "help@acme.example");
    EXPECT_STREQ(info.locale.data, "de"); // the caller's value stays
}

TEST_F(GetVendorInfo, StartUpFullScreenOnlyForTrueInAnyCase)
{
    // The word is compared whole, with surrounding blanks ignored: \" true \" counts, while
    // \"truely\" does not. The false rows come after true ones, so the setting has to be cleared
    // on each read.
    const struct {
        const char* text;
        bool fullScreen;
    } cases[] = {{"TRUE", true}, {"true", true}, {"True", true}, {" true ", true},
                 {"yes", false}, {"1", false},  {"", false},    {"truely", false}};
    for (const auto& c : cases) {
        ReadVendor(std::string("<StartupFullScreen>") + c.text + "</StartupFullScreen>");
        EXPECT_EQ(info.startupFullScreen, c.fullScreen) << c.text;
        EXPECT_EQ(process.startupFullScreen, c.fullScreen) << c.text;
    }
}

TEST_F(GetVendorInfo, AllowAllVoiceFalseInAnyCaseClearsTheFlag)
{
    // Only the word false clears the flag; \"no\", an empty attribute and a missing one leave it
    // set.
    const struct {
        const char* locale;
        bool allowed;
    } cases[] = {
        {"<Locale allowAllVoice=\"False\">en</Locale>", false},
        {"<Locale allowAllVoice=\"FALSE\">en</Locale>", false},
        {"<Locale allowAllVoice=\"no\">en</Locale>", true},
        {"<Locale allowAllVoice=\"\">en</Locale>", true},
        {"<Locale>en</Locale>", true},
    };
    for (const auto& c : cases) {
        // The flag is global and outlives a read, so it is raised again before each row.
        SetAllVoiceAllowed(true);
        ReadVendor(c.locale);
        EXPECT_EQ(IsAllVoiceAllowed(), c.allowed) << c.locale;
    }
}

TEST_F(GetVendorInfo, ShowMoreGamesOnlyForTrue)
{
    ReadVendor("<ShowMoreGames>TRUE</ShowMoreGames>");
    EXPECT_TRUE(IsShowMoreGamesOn());
    // Read after the flag was turned on, so \"yes\" has to turn it off, not just fail to set it.
    ReadVendor("<ShowMoreGames>yes</ShowMoreGames>");
    EXPECT_FALSE(IsShowMoreGamesOn());
}

TEST_F(GetVendorInfo, UrlsBecomeStringVariables)
{
    ReadVendor("<URL_UpgradeGame>https://acme.example/buy</URL_UpgradeGame>"
               "<URL_DemoSurvey>https://acme.example/survey</URL_DemoSurvey>");
    WideString value;
    // The variable carries the element's own name, prefix included.
    ExpandStringVar(u"URL_UpgradeGame", value);
    EXPECT_TRUE(value.Equals(u"https://acme.example/buy"));
    ExpandStringVar(u"URL_DemoSurvey", value);
    EXPECT_TRUE(value.Equals(u"https://acme.example/survey"));
}

TEST_F(GetVendorInfo, NameAndLocaleThatAreNotPlainFolderNamesAreRefused)
{
    // Covers parent folders, both kinds of separator, a drive colon and a rooted path. Such a
    // value is dropped whole: the name gets its default and the locale stays the caller's.
    for (const char* value : {"../x", "..", "a/b", "a\\b", "c:", "/abs"}) {
        info.locale.Assign("caller");
        ReadVendor(std::string("<Name>") + value + "</Name><Locale>" + value + "</Locale>");
        EXPECT_STREQ(info.name.data, "Lumenway") << value;
        EXPECT_STREQ(info.locale.data, "caller") << value;
    }
}

TEST_F(GetVendorInfo, UnreadableFileKeepsTheDefaults)
{
    for (const char* bytes : {"\xFF\xFE\x00", "<Vendor><Name>Acme", "not xml at all"}) {
        folder.Write("vendor.xml", bytes);
        // A file that cannot be parsed still counts as success, as a missing one does.
        EXPECT_TRUE(process.GetVendorInfo(info));
        EXPECT_STREQ(info.keyFile.data, "vendorkey.bin") << bytes;
        EXPECT_STREQ(info.locale.data, "caller") << bytes;
    }
}

} // namespace
