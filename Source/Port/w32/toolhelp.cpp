/*
 * Copies memory of this process through the kernel, which reports a bad address as an error where
 * a direct read would fault. process_vm_readv is tried first and the pipe is the fallback. The
 * result is all or nothing: a partial copy returns FALSE with *read at 0, though buffer may
 * already hold some bytes.
 */
#include "Port/w32/toolhelp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr SIZE_T pipeChunk = 4096; // a pipe takes this much without blocking

bool ReadThroughPipe(const void* base, void* buffer, SIZE_T count)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    bool readable = true;
    for (SIZE_T done = 0; readable && done < count;) {
        const SIZE_T chunk = count - done < pipeChunk ? count - done : pipeChunk;
        const ssize_t written = write(ends[1], static_cast<const char*>(base) + done, chunk);
        // Each chunk is read back before the next is written, so the pipe is empty again and write
        // does not block. A count of 10000 goes as 4096, 4096 and 1808.
        readable = written == static_cast<ssize_t>(chunk)
            && read(ends[0], static_cast<char*>(buffer) + done, chunk) == static_cast<ssize_t>(chunk);
        done += chunk;
    }
    close(ends[0]);
    close(ends[1]);
    return readable;
}

} // namespace

BOOL Toolhelp32ReadProcessMemory(DWORD processId, const void* base, void* buffer, SIZE_T count, SIZE_T* read)
{
    const pid_t self = getpid();
    if (read)
        *read = 0;
    if (processId != 0 && processId != static_cast<DWORD>(self))
        return FALSE;
    iovec local{buffer, count};
    iovec remote{const_cast<void*>(base), count};
    const ssize_t copied = process_vm_readv(self, &local, 1, &remote, 1, 0);
    bool complete = copied == static_cast<ssize_t>(count);
    // Only a refused or missing system call leads to the pipe; a bad address (EFAULT) is already
    // the answer.
    if (copied < 0 && (errno == EPERM || errno == ENOSYS))
        complete = ReadThroughPipe(base, buffer, count);
    if (complete && read)
        *read = count;
    return complete ? TRUE : FALSE;
}
