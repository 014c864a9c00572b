#include "Port/w32/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace port {

namespace {

// In the child, before it becomes the program: the signals this process catches go back
// to their default action first, so that one coming before the program runs takes no
// handler of ours; then none is held back, though the caller held some back (the crash
// window starts from the crash signal's handler, which holds that signal back).
void ClearSignalsForProgram()
{
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        struct sigaction current{};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
            current.sa_handler != SIG_IGN)
            sigaction(signalNumber, &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The executable's folder with its final '/' into path: the folder's length, or 0 when
// it does not fit. Async-signal-safe.
std::size_t ExecutableFolder(char* path, std::size_t capacity)
{
    const ssize_t length = readlink("/proc/self/exe", path, capacity);
    if (length <= 0 || static_cast<std::size_t>(length) >= capacity)
        return 0;
    std::size_t folderEnd = static_cast<std::size_t>(length);
    while (folderEnd > 0 && path[folderEnd - 1] != '/')
        --folderEnd;
    return folderEnd;
}

} // namespace

int RunProgramAndWait(const char* path, char* const arguments[])
{
    const pid_t child = _Fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ClearSignalsForProgram();
        execve(path, arguments, environ);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return -1;
    return WEXITSTATUS(status);
}

bool EnterExecutableFolder()
{
    char folder[4096];
    const std::size_t length = ExecutableFolder(folder, sizeof folder);
    if (length == 0)
        return false;
    folder[length] = 0;
    return chdir(folder) == 0;
}

bool ProgramBesideExecutable(const char* name, char* path, std::size_t capacity)
{
    const std::size_t folderEnd = ExecutableFolder(path, capacity);
    if (folderEnd == 0)
        return false;
    const std::size_t nameLength = std::strlen(name);
    if (folderEnd + nameLength + 1 > capacity)
        return false;
    std::memcpy(path + folderEnd, name, nameLength + 1);
    return access(path, X_OK) == 0;
}

} // namespace port
