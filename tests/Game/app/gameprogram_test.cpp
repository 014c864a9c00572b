// The game program run as a player starts it: headless, from a folder with its media.
#include "Game/app/tmrprocess.h"
#include "Port/w32/exceptions.h"
#include "Strevan/Win32/winmain.h"
#include "packtool.h"
#include "support/heldsignals.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr auto runLimit = std::chrono::seconds(90);

// A program folder with the game program and its own data and lock folders below it.
class ProgramFolder : public TempFolder {
public:
    ProgramFolder()
    {
        // A link to the built program (a copy where no link can be made), so that the
        // program's own folder is this one.
        std::error_code failure;
        std::filesystem::create_hard_link(GAME_PROGRAM, Program(), failure);
        if (failure)
            std::filesystem::copy_file(GAME_PROGRAM, Program());
    }

    std::filesystem::path Program() const { return *this / "orvendel"; }
    std::filesystem::path DataFolder() const { return *this / "data/Lumenway/Lumenway/Orvendel Thornmere"; }
    std::filesystem::path ErrorFile() const { return *this / "stderr.txt"; }

    // A media folder that starts the intro: the index and an empty archive (a zero-byte
    // file would not open).
    void WriteStartMedia() const
    {
        Write("media/resources.xml", "<Resources><Startup>"
                                     "<Resource type=\"raw\" name=\"startup_index\" path=\"resources.xml\"/>"
                                     "</Startup></Resources>");
        std::filesystem::create_directories(*this / "empty");
        ASSERT_EQ(BuildPack(*this / "empty", *this / "media/media.pack", 9), "");
    }

    // The environment a headless run gets, set in this process.
    void SetEnvironment() const
    {
        std::filesystem::create_directories(*this / "run");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (*this / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (*this / "run").c_str(), 1);
    }
};

// What a run changes in the headless environment, in the child before the program starts.
using EnvironmentChange = void (*)();

// The folder's game program in a child on a terminal, so that its output arrives line by
// line; its stderr goes to the folder's error file.
class GameRun {
public:
    GameRun(const ProgramFolder& folder, const std::filesystem::path& workingDirectory,
            EnvironmentChange change = nullptr)
    {
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            folder.SetEnvironment();
            if (change)
                change();
            const int errors = open(folder.ErrorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (errors >= 0 && dup2(errors, STDERR_FILENO) >= 0 && chdir(workingDirectory.c_str()) == 0)
                execl(folder.Program().c_str(), "orvendel", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~GameRun()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0)
            close(terminal_);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool Started() const { return pid_ > 0; }
    // SDL turns the signal into a quit event, which reaches the window as a close request.
    void RequestClose() const { kill(pid_, SIGTERM); }
    const std::string& Output() const { return output_; }

    // Reads the output until it holds the text; false when the program ends or the
    // time runs out first.
    bool WaitForOutput(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + runLimit;
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !ReadSome(100))
                return false;
        }
        return true;
    }

    // The exit code once the program has ended, -1 when it was killed or took too long.
    int WaitForExit()
    {
        const auto deadline = std::chrono::steady_clock::now() + runLimit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            ReadSome(100);
        }
        exited_ = true;
        while (ReadSome(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int terminal_ = -1;
    bool exited_ = false;
    std::string output_;

    // False once the terminal has nothing more to give.
    bool ReadSome(int waitMilliseconds)
    {
        pollfd ready{terminal_, POLLIN, 0};
        if (poll(&ready, 1, waitMilliseconds) <= 0)
            return waitMilliseconds > 0;
        char buffer[4096];
        const ssize_t n = read(terminal_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
};

// A run closed as the player closes it keeps the players' store.
void ExpectSaved(const ProgramFolder& folder, const std::string& when)
{
    for (const char* file : {"system.sav", "game.sav", "highscores.sav"})
        EXPECT_TRUE(std::filesystem::exists(folder.DataFolder() / file)) << when << ": " << file;
}

TEST(GameProgram, StartsFromAnyWorkingDirectoryWithTheIntroAndSavesWhenClosed)
{
    ProgramFolder folder;
    folder.WriteStartMedia();
    // Elsewhere, the media and settings of the folder are not at hand.
    std::filesystem::create_directories(folder / "elsewhere");

    // The debug switch shows the debug output on the console as well as in the log.
    GameRun game(folder, folder / "elsewhere", [] { setenv("ORVENDEL_DEBUG", "1", 1); });
    ASSERT_TRUE(game.Started());
    // The intro has started: these start media have no title group, and it says so.
    ASSERT_TRUE(game.WaitForOutput("SceneIntro: no resource group")) << game.Output()
                                                                       << ProgramFolder::Read(folder.ErrorFile());
    game.RequestClose();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output() << ProgramFolder::Read(folder.ErrorFile());
    ExpectSaved(folder, "closed in the intro");
    EXPECT_NE(ProgramFolder::Read(folder.DataFolder() / "debug.log").find("SceneIntro: no resource group"),
              std::string::npos);
}

// As the close in the intro above: one requested earlier in the start ends the run the
// same way, even one that waits from before the program runs.
TEST(GameProgram, ACloseRequestedAtAnyMomentOfTheStartSavesAndEndsWithZero)
{
    struct Moment {
        const char* name;
        const char* line; // the output that shows the moment came; null: before the program runs
    };
    const Moment moments[] = {
        {"before the program runs", nullptr},
        {"once the device is made", "ShaderManager::Restore()"},
        {"in the first frame", "SetupThreadAffinity(): "},
    };
    for (const Moment& moment : moments) {
        ProgramFolder folder;
        folder.WriteStartMedia();
        // The program forked meanwhile starts with SIGTERM held back, so a close requested
        // then waits in it until the program takes it.
        std::optional<SignalsHeldBack> heldBack;
        if (!moment.line)
            heldBack.emplace({SIGTERM});
        GameRun game(folder, folder.Path(), [] { setenv("ORVENDEL_DEBUG", "1", 1); });
        ASSERT_TRUE(game.Started());
        if (moment.line) {
            ASSERT_TRUE(game.WaitForOutput(moment.line)) << moment.name << ": " << game.Output()
                                                         << ProgramFolder::Read(folder.ErrorFile());
        }
        game.RequestClose();
        heldBack.reset();
        EXPECT_EQ(game.WaitForExit(), 0) << moment.name << ": " << game.Output()
                                         << ProgramFolder::Read(folder.ErrorFile());
        ExpectSaved(folder, moment.name);
    }
}

TEST(GameProgram, AMissingArchiveEndsTheRunWithAStatusAndTheErrorOnStderr)
{
    ProgramFolder folder;
    folder.WriteStartMedia();
    std::filesystem::remove(folder / "media/media.pack");

    GameRun game(folder, "/");
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.WaitForExit(), 1) << game.Output();
    const std::string shown = ProgramFolder::Read(folder.ErrorFile());
    EXPECT_NE(shown.find("orvendel: There appears to be a problem with your installation."), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("media/media.pack"), std::string::npos) << "the error names the missing file: " << shown;
    EXPECT_EQ(game.Output(), "") << "the debug output goes to the debug log";
}

TEST(GameProgram, WithoutAVideoDeviceItSaysSoAndEndsWithOne)
{
    struct Case {
        const char* name;
        EnvironmentChange change;
        const char* message;
    };
    const Case cases[] = {
        // SDL would fall back to its offscreen driver and the game would run unseen.
        {"no display", [] { unsetenv("SDL_VIDEODRIVER"); unsetenv("DISPLAY"); unsetenv("WAYLAND_DISPLAY"); },
         "orvendel: no display: neither DISPLAY nor WAYLAND_DISPLAY is set (to run without a window, set "
         "SDL_VIDEODRIVER=offscreen)\n"},
        {"a driver that cannot start", [] { setenv("SDL_VIDEODRIVER", "x11", 1); unsetenv("DISPLAY"); },
         "orvendel: no video device: "},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        folder.WriteStartMedia();
        GameRun game(folder, folder.Path(), c.change);
        ASSERT_TRUE(game.Started());
        EXPECT_EQ(game.WaitForExit(), 1) << c.name << game.Output();
        EXPECT_TRUE(ProgramFolder::Read(folder.ErrorFile()).starts_with(c.message))
            << c.name << ": " << ProgramFolder::Read(folder.ErrorFile());
    }
}

TEST(RunGame, AnErrorThatEndsTheRunIsShownOnStderrAndEndsWithOne)
{
    // In a copy of this program of its own: the run changes process-wide state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempFolder folder; // no media at all
            std::filesystem::create_directories(folder / "run");
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
            std::filesystem::current_path(folder.Path());
            const int result = RunGame(0, nullptr);
            const bool filterRemoved = SetUnhandledExceptionFilter(nullptr) == nullptr;
            std::filesystem::current_path("/");
            std::filesystem::remove_all(folder.Path());
            std::exit(filterRemoved ? result : 99);
        },
        testing::ExitedWithCode(1), "There appears to be a problem with your installation");
}

} // namespace
