/*
 * Checks which folder GameProcess::FindDataFolder chooses for a vendor and a title, and what it
 * creates on the way. The tests point XDG_DATA_HOME and HOME into a temporary folder, so the
 * user's real data is not touched. The returned path joins its parts with backslashes, while the
 * folder on disk is checked with forward slashes.
 */
#include "Engine/Win32/gameprocess.h"

#include "Port/w32/environment.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the tests
    // pass literals.
    ScopedVariable(const char* name, const std::string& value) : name(name)
    {
        // Copied before setenv, which may invalidate the string getenv returned. A variable that
        // was not set leaves `previous` empty and is unset again at the end.
        if (const char* old = std::getenv(name))
            previous = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

std::string CurrentDirectoryFolder()
{
    return std::filesystem::current_path().string() + "\\";
}

std::string Find(const char* vendor, const char* title)
{
    NarrowString out;
    GameProcess::FindDataFolder(vendor, title, out);
    return out.data;
}

TEST(FindDataFolder, MadeUserOnlyBelowTheUserDataFolder)
{
    TempFolder data;
    ScopedVariable dataHome("XDG_DATA_HOME", (data / "share").string());
    // The vendor appears twice in the path, as two nested folders.
    const std::string expected = (data / "share").string() + "\\Lumenway\\Lumenway\\Thornmere\\";
    EXPECT_EQ(Find("Lumenway", "Thornmere"), expected);
    const std::filesystem::path made = data / "share/Lumenway/Lumenway/Thornmere";
    struct stat status{};
    ASSERT_EQ(stat(made.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask drops the file type bits; what remains must be access for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // Finding the folder also makes it the crash folder, here with forward slashes and one at the
    // end.
    EXPECT_EQ(std::string(port::CrashFolder()), made.string() + "/");

    EXPECT_EQ(Find("Lumenway", "Thornmere"), expected) << "an existing folder is taken as it is";
}

TEST(FindDataFolder, FallsBackToTheCurrentDirectory)
{
    TempFolder data;
    // A regular file where a folder is needed: nothing can be created below it, so the first case
    // fails for both variables.
    data.Write("file", "not a folder");
    struct Case {
        const char* what;
        std::string dataHome;
        std::string home;
        const char* vendor;
        bool warns;
    } cases[] = {
        {"user data below a file", (data / "file/share").string(), (data / "file").string(), "Lumenway", false},
        {"vendor leaving its folder", (data / "share").string(), (data / "home").string(), "../x", true},
        {"vendor with a separator", (data / "share").string(), (data / "home").string(), "a\\b", true},
        {"vendor with a drive", (data / "share").string(), (data / "home").string(), "c:", true},
        {"vendor naming its folder", (data / "share").string(), (data / "home").string(), ".", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedVariable home("HOME", c.home);
        // The warning goes to stdout, so the capture has to surround the call to Find.
        testing::internal::CaptureStdout();
        EXPECT_EQ(Find(c.vendor, "Thornmere"), CurrentDirectoryFolder());
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("is not a folder name") != std::string::npos, c.warns) << printed;
        // "../x" must not have been followed: from the share folder it would lead to x beside it.
        EXPECT_FALSE(std::filesystem::exists(data / "share/Lumenway/x"));
        EXPECT_FALSE(std::filesystem::exists(data / "x"));
    }
    EXPECT_FALSE(std::filesystem::exists(data / "share/x"));
}

} // namespace
