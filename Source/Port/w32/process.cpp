#include "Port/w32/process.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace port {

int RunProgramAndWait(const char* path, char* const arguments[])
{
    const pid_t child = _Fork();
    if (child < 0)
        return -1;
    if (child == 0) {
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

namespace {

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
