/*
 * Runs a whole GameProcess from start to end and compares the order of what happened. The process
 * and its root scene write to one log, and the scene's afterUpdate hook posts a scenario's
 * requests at fixed update counts. The child process prints the log, and the parent picks its
 * lines out of the captured text. The test clock makes frame times exact, so they can be part of
 * the expected lines. The second-instance test runs in the test process itself, because its run
 * stops early.
 */
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/recordingscene.h"
#include "Engine/gamesave.h"
#include "Port/w32/handles.h"
#include "Port/w32/module.h"
#include "Port/w32/mutex.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/shadermanager.h"
#include "packtool.h"
#include "support/childexit.h"
#include "support/dummyaudio.h"
#include "support/tempfolder.h"
#include "support/testclock.h"

#include <gmock/gmock.h>
#include <openssl/sha.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

constexpr int testFps = 50; // a frame-cap sleep of 20 ms under the test clock
// 20 ms at 1,000,000 ticks each, kept as text because it is joined into log lines.
constexpr const char* frameTicks = "20000000";
constexpr const char* vendorKeyBytes = "the vendor's own key";

std::string Hex(const std::uint8_t* bytes, std::size_t count)
{
    std::string text;
    // Room for two digits and the terminator. The format keeps leading zeros, so a 20-byte digest
    // gives 40 characters.
    char digits[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// By OpenSSL, which also digests the large executable much faster than the game's
// unoptimised SHA-1 of this build.
std::string Sha1Hex(const std::string& bytes)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    ::SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return Hex(digest, sizeof digest);
}

// A game that logs every call of the process, and a root scene whose updates post the
// requests of a scenario.
class RecordingProcess : public GameProcess {
public:
    // root is built from the parameter log and not from the member of the same name, a reference
    // declared after root and so not yet bound at that point.
    RecordingProcess(Log& log, const std::string& media, const std::string& keyFile)
        : root("root", log), log(log), keyFile(keyFile)
    {
        // The second-instance test takes a mutex of exactly this name, so the two texts must stay
        // equal.
        title.Assign("Orvendel Thornmere process test");
        shortTitle.Assign("Process test");
        mediaFolder.Assign(media.c_str());
        maxFps = testFps;
        // Differs from the 8 that a full run leaves here, so a test can tell whether the sound
        // system was opened.
        soundChannels = 4;
        pinThread = false;
    }

    bool GetVendorInfo(VendorInfo& out) override
    {
        log.push_back("vendor");
        out.keyFile.Assign(keyFile.c_str());
        return true;
    }
    // The logged line tells whether the save folder was already known when the root was asked for.
    // The scene is a member, so the pointer is good for as long as this object lives.
    IScene* CreateRootScene() override
    {
        log.push_back(GameSave::Instance()->folder.count > 0 ? "create root, saves open" : "create root");
        if (rootFails)
            throw Exception{"no root scene", __FILE__, __LINE__, 0};
        return &root;
    }
    void OnInit() override { log.push_back("init"); }
    void OnShutdown() override { log.push_back("shutdown"); }
    void OnDisplayModeChanged(bool fullScreen, int, int) override
    {
        log.push_back(fullScreen ? "display full screen" : "display windowed");
    }
    bool CanQuit() override
    {
        log.push_back(canQuit ? "can quit: yes" : "can quit: no");
        return canQuit;
    }

    static bool ClosesAWindow() { return currentWindow != nullptr; }

    RecordingScene root;
    bool canQuit = false;
    bool rootFails = false;

private:
    Log& log;
    std::string keyFile;
};

enum class Scenario { closeTwice, quit, leftoverTransforms, rootFails };

// Runs a process headless in this (child) process, under the test clock, in a fresh
// media folder with an empty archive, and prints what happened as "log: " lines.
[[noreturn]] void RunAndReport(Scenario scenario)
{
    {
        // The inner block ends before the last LeaveChild, which does not return, so the process,
        // the clock and the folder are destroyed first.
        TempFolder folder;
        std::filesystem::create_directories(folder / "run");
        // These have to be set before Run looks for its folders, so that it works inside the
        // temporary one.
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        UseDummyAudioDriver();
        std::filesystem::create_directories(folder / "media");
        if (WritePack(folder / "media" / "media.pack", {}, 6) != "")
            LeaveChild(2);
        const bool withKey = scenario == Scenario::closeTwice;
        if (withKey)
            folder.Write("media/vendorkey.bin", vendorKeyBytes);

        // Declared before the process, which keeps a reference to it.
        Log log;
        ScopedTestClock testClock;
        RecordingProcess process(log, (folder / "media").string(), withKey ? "vendorkey.bin" : "");
        Matrix4 frameTransforms[ShaderManager::transformCount];
        process.root.afterUpdate = [&process, &log, &frameTransforms, scenario](int update) {
            if (scenario == Scenario::leftoverTransforms) {
                // A shake and a turn set in one pass are gone at the next.
                ShaderManager& shaders = *ShaderManager::Instance();
                // The copy is taken before the changes, so it holds the matrices this pass began
                // with. In update 2 each matrix must match its copy byte for byte, which fails if
                // the turn or the shake survived.
                if (update == 1) {
                    for (std::int32_t i = 0; i < ShaderManager::transformCount; ++i)
                        frameTransforms[i] = shaders.GetTransform(i);
                    Matrix4 turned;
                    turned.RotateAboutZ(0.3f);
                    shaders.SetTransform(0, turned, false);
                    shaders.SetScreenTransform(30, 20, 1.2f, 1.1f);
                } else if (update == 2) {
                    bool same = true;
                    for (std::int32_t i = 0; i < ShaderManager::transformCount; ++i)
                        same &= std::memcmp(&frameTransforms[i], &shaders.GetTransform(i), sizeof(Matrix4)) == 0;
                    log.push_back(same ? "the frame's own transforms" : "transforms left over");
                    GameProcess::RequestQuit();
                }
                return;
            }
            // The second request differs in both values; if it won, the log would show a full
            // screen line.
            if (update == 2) {
                GameProcess::RequestDisplayChange(false, false);
                GameProcess::RequestDisplayChange(true, true);
            }
            if (scenario == Scenario::quit && update == 3)
                GameProcess::RequestQuit();
            // The close in update 4 is refused and the one in update 5 allowed. The process asks
            // after the frame is drawn, so the answer is set together with the request.
            if (scenario == Scenario::closeTwice && (update == 4 || update == 5)) {
                process.canQuit = update == 5;
                GameProcess::RequestClose();
            }
        };
        process.rootFails = scenario == Scenario::rootFails;
        // A failed run must still report whether a window is left, so the exception becomes a log
        // line here.
        try {
            process.Run();
        } catch (const Exception& error) {
            log.push_back(std::string("run failed: ") + error.message);
        }
        log.push_back(RecordingProcess::ClosesAWindow() ? "a close request reaches a window" : "no window to close");

        const GameSave& saves = *GameSave::Instance();
        log.push_back("sound channels " + std::to_string(process.soundChannels));
        log.push_back("build digest " + Hex(saves.buildDigest, sizeof saves.buildDigest));
        log.push_back("vendor digest " + Hex(saves.vendorDigest, sizeof saves.vendorDigest));
        // A death test captures the child's stderr, which makes it the way back to the parent.
        for (const std::string& line : log)
            std::fprintf(stderr, "log: %s\n", line.c_str());
    }
    LeaveChild(0);
}

// Runs the scenario in a process of its own (a run makes the process's singletons and
// its window once) and returns the child's log.
Log RunInChild(Scenario scenario)
{
    std::string output;
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The matcher accepts any text and just copies it out, so the exit code alone decides here.
    // The threadsafe style starts the test program anew for the child instead of carrying on from
    // a fork.
    EXPECT_EXIT(RunAndReport(scenario), testing::ExitedWithCode(0),
                testing::Truly([&output](const std::string& text) {
                    output = text;
                    return true;
                }));
    GTEST_FLAG_SET(death_test_style, style);

    Log log;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("log: ", 0) == 0)
            log.push_back(line.substr(5));
    return log;
}

std::string ExecutableDigest()
{
    // The child runs the same program file, so the digest it reports must equal the one computed
    // here.
    char path[260] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return Sha1Hex(TempFolder::Read(path));
}

const std::string zeroDigest(40, '0');
const std::string regularUpdate = std::string("root update ") + frameTicks;

TEST(GameProcessRun, RunsTheLifeInOrderAndACloseNeedsTheGamesConsent)
{
    const Log log = RunInChild(Scenario::closeTwice);
    // Five updates in all: 1 enters, 2 posts the display requests, 3 follows the mode change with
    // zero time, 4 and 5 ask to close. Each later update is followed by its render, even when a
    // close is pending.
    const Log expected = {
        "vendor", "create root, saves open", "init",
        "display windowed", // the canvas filled in its part of the window's mode
        // The first active pass: the root enters and is updated still, not drawn.
        "root enter", "root update 0",
        regularUpdate, "root render", // the two display requests
        "display windowed",           // applied once, the first request's
        "root update 0", "root render", // applying a mode zeroes the frame time
        regularUpdate, "root render",   // close requested
        "can quit: no", regularUpdate, "root render", // the close was dropped: goes on
        "can quit: yes",
        "root exit", "shutdown",
        "no window to close",
        "sound channels 8",
        "build digest " + ExecutableDigest(),
        "vendor digest " + Sha1Hex(vendorKeyBytes),
    };
    EXPECT_EQ(log, expected);
}

TEST(GameProcessRun, AQuitRequestEndsTheLoopAtTheTopOfTheNextPass)
{
    // Unlike a close, a quit is not put to the game: no "can quit" line appears. The frame of
    // update 3 is still drawn before the loop ends.
    const Log log = RunInChild(Scenario::quit);
    const Log expected = {
        "vendor", "create root, saves open", "init",
        "display windowed",
        "root enter", "root update 0",
        regularUpdate, "root render",
        "display windowed",
        "root update 0", "root render", // quit requested here
        "root exit", "shutdown",
        "no window to close",
        "sound channels 8",
        "build digest " + ExecutableDigest(),
        "vendor digest " + zeroDigest, // no key file: nothing to digest
    };
    EXPECT_EQ(log, expected);
}

TEST(GameProcessRun, ARunThatFailsLeavesNoWindowForACloseRequest)
{
    const Log log = RunInChild(Scenario::rootFails);
    EXPECT_THAT(log, testing::Contains("run failed: no root scene"));
    EXPECT_THAT(log, testing::Contains("no window to close"));
}

TEST(GameProcessRun, EveryPassStartsFromTheFramesOwnTransforms)
{
    const Log log = RunInChild(Scenario::leftoverTransforms);
    EXPECT_THAT(log, testing::Contains("the frame's own transforms"));
    // This check alone would also pass on an empty log; the one above proves that the comparison
    // was reached.
    EXPECT_THAT(log, testing::Not(testing::Contains("transforms left over")));
}

TEST(GameProcessRun, ASecondInstanceReturnsAtOnceAndMakesNothing)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "run");
    setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);

    Log log;
    RecordingProcess process(log, (folder / "media").string(), "");
    // Holding the named mutex plays the part of a first instance. Run then returns right after
    // asking for the vendor info, which is why it needs neither a media folder nor a child
    // process.
    HANDLE firstInstance = CreateMutexA(nullptr, TRUE, "Orvendel Thornmere process test");
    ASSERT_NE(firstInstance, nullptr);
    process.Run();
    CloseHandle(firstInstance);
    // Later tests in this process must not inherit paths into this test's temporary folder.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(log, Log{"vendor"});
    EXPECT_FALSE(std::filesystem::exists(folder / "data")) << "no data folder was looked for";
    EXPECT_EQ(process.soundChannels, 4) << "the sound system was not opened";
}

} // namespace
