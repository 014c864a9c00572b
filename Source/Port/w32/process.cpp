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

bool ProgramBesideExecutable(const char* name, char* path, std::size_t capacity)
{
    const ssize_t length = readlink("/proc/self/exe", path, capacity);
    if (length <= 0 || static_cast<std::size_t>(length) >= capacity)
        return false;
    std::size_t folderEnd = static_cast<std::size_t>(length);
    while (folderEnd > 0 && path[folderEnd - 1] != '/')
        --folderEnd;
    const std::size_t nameLength = std::strlen(name);
    if (folderEnd + nameLength + 1 > capacity)
        return false;
    std::memcpy(path + folderEnd, name, nameLength + 1);
    return access(path, X_OK) == 0;
}

} // namespace port
