/*
 * The command line is scanned twice, first to size argv and then to cut the words apart in place.
 * The entries point into the caller's buffer and a local array, so both must outlive RunGame.
 */
#include "Strevan/Win32/winmain.h"

#include "Port/w32/module.h"
#include "Strevan/Common/filepath.h"
#include "Strevan/Win32/identity.h"

#include <vector>

namespace {

int CountWords(const char* text)
{
    int words = 0;
    for (bool inWord = false; *text; ++text) {
        // Only the space separates: tabs and quotes are ordinary characters, so a "b c" counts as
        // three words. The cutting loop below must use the same test.
        const bool blank = *text == ' ';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

} // namespace

int WinMain(HINSTANCE, HINSTANCE, char* commandLine, int)
{
    const int argc = 1 + CountWords(commandLine);
    std::vector<char*> argv(static_cast<std::size_t>(argc));
    char executable[260] = {};
    GetModuleFileNameA(nullptr, executable, sizeof(executable));
    argv[0] = executable;
    const FilePath executablePath(executable);
    SetExeName(executablePath.fileName.data);

    char* cursor = commandLine;
    for (int i = 1; i < argc; ++i) {
        while (*cursor == ' ')
            ++cursor;
        argv[static_cast<std::size_t>(i)] = cursor;
        while (*cursor && *cursor != ' ')
            ++cursor;
        // At the last word the cursor stays on the string's own terminator.
        if (*cursor)
            *cursor++ = 0;
    }
    return RunGame(argc, argv.data());
}

std::string JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}
