/*
 * Checks how a GL driver library is found on disk and then kept loaded until the process exits.
 * The first test runs the search over small folder trees; the second runs the loading on top of it
 * and compares both the returned result and what is written to stderr. Both take the same inputs:
 * a driver name, a colon-separated folder list that may be null, and Mesa's folder. The trees live
 * in a temporary folder made anew for each test.
 */
#include "Port/d3d8/leakcheck/keepgldriver.h"

#include "support/tempfolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

using port::leakcheck::FindGlDriver;
using port::leakcheck::KeepGlDriverLoaded;

constexpr const char* testDriver = "test_dri.so";

// Folders a, b, c and mesa/dri; all but a hold the driver.
class KeepGlDriver : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder / "a");
        // The files are empty, which is enough for a search that goes by name and place; folder a
        // exists but stays without one.
        for (const char* holder : {"b", "c", "mesa/dri"})
            folder.Write(std::string(holder) + "/" + testDriver, "");
    }

    std::string In(const char* relative) const { return (folder / relative).string(); }

    TempFolder folder;
};

TEST_F(KeepGlDriver, IsLookedForWhereMesaLoadsIt)
{
    const std::string a = In("a"), mesa = In("mesa");
    // With a:b:c the search must pass over a, which lacks the driver, and stop at b although c
    // holds one too. A list of a alone gives an empty result, even though Mesa's folder would have
    // had the driver.
    const std::string list = a + ":" + In("b") + ":" + In("c");
    const struct {
        const char* name;
        const char* driversPath;
        std::string mesaFolder;
        std::string found;
    } cases[] = {
        {"the first folder of the list that holds it", list.c_str(), mesa, In("b/test_dri.so")},
        {"the list searched alone", a.c_str(), mesa, ""},
        {"no list: the dri folder beside Mesa", nullptr, mesa, In("mesa/dri/test_dri.so")},
        {"an empty list: the dri folder beside Mesa", "", mesa, In("mesa/dri/test_dri.so")},
        {"no list and no Mesa", nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindGlDriver(testDriver, c.driversPath, c.mesaFolder), c.found) << c.name;
}

// One that cannot be kept is named in one line that says why; one that can says nothing.
TEST_F(KeepGlDriver, ADriverThatCannotBeKeptIsNamedOnce)
{
    // A library already loaded, under the driver's name: kept without a second copy.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(egl, nullptr) << "the test program uses EGL";
    char eglFolder[PATH_MAX];
    ASSERT_EQ(dlinfo(egl, RTLD_DI_ORIGIN, eglFolder), 0);
    // This gives back the reference that dlopen took just above; the library stays loaded through
    // the program's own use of it.
    dlclose(egl);
    std::filesystem::create_directories(folder / "good");
    std::filesystem::create_symlink(std::string(eglFolder) + "/libEGL.so.1", folder / "good" / testDriver);
    // Not a library at all.
    folder.Write(std::string("broken/") + testDriver, "not a library");

    const std::string a = In("a"), good = In("good"), broken = In("broken");
    const std::string notKept = std::string(testDriver) + " is not kept loaded until exit (";
    const std::string effect = "): leak reports may show its blocks without frames\n";
    const struct {
        const char* name;
        const char* driversPath;
        std::string mesaFolder;
        std::string printed; // the reason, in the line that names the driver; empty: kept
    } cases[] = {
        {"kept", good.c_str(), "", ""},
        {"not found", a.c_str(), "", "not found in " + a},
        {"no folder to look in", nullptr, "", "Mesa's EGL library, beside which it lies, was not loaded"},
        {"not a library", broken.c_str(), "", broken + "/" + testDriver + ": "},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const bool kept = KeepGlDriverLoaded(testDriver, c.driversPath, c.mesaFolder);
        const std::string printed = testing::internal::GetCapturedStderr();
        // An empty expected text doubles as the mark of a driver that is kept, so it decides both
        // the result and the silence.
        EXPECT_EQ(kept, c.printed.empty()) << c.name;
        if (c.printed.empty()) {
            EXPECT_EQ(printed, "") << c.name;
            continue;
        }
        // Only the start and the end are compared, because the loader's own words for a broken
        // file stand between them.
        EXPECT_TRUE(printed.starts_with(notKept + c.printed)) << c.name << ": " << printed;
        EXPECT_TRUE(printed.ends_with(effect)) << c.name << ": " << printed;
        // The first line break must be the last character, which proves that the message is a
        // single line.
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << c.name << ": " << printed;
    }
}

} // namespace
