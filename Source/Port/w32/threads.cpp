/*
 * Runs thread routines on detached std::threads and lets handles ask about them. A ThreadObject is
 * shared by the handle and the running thread, so it outlives whichever lets go first; its one
 * condition variable announces the id, the resume and the end, and each waiter therefore tests its
 * own predicate. Separately, the global running counter tracks started routines for
 * WaitForStartedThreads.
 */
#include "Port/w32/threads.h"

#include "Port/w32/signals.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// const rather than constexpr, because reinterpret_cast is not allowed in a constant expression.
HANDLE const currentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));

// Threads started (not suspended) whose routine has not returned.
struct RunningThreads {
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;

    void Add()
    {
        std::lock_guard hold(lock);
        ++count;
    }

    void Remove()
    {
        std::lock_guard hold(lock);
        --count;
        ended.notify_all();
    }
};

RunningThreads running;

class ThreadObject : public port::KernelObject {
public:
    const char* Kind() const override { return "thread"; }

    std::mutex lock;
    std::condition_variable changed;
    DWORD threadId = 0;
    bool suspended = false;
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
};

void RunThread(std::shared_ptr<ThreadObject> thread, LPTHREAD_START_ROUTINE start, void* parameter)
{
    // Comes before the routine, so that a fault inside it already finds a signal stack.
    port::PrepareCrashSignalStack();
    {
        std::unique_lock hold(thread->lock);
        thread->threadId = static_cast<DWORD>(gettid());
        thread->changed.notify_all();
        // A thread created suspended parks here, its id already published, until ResumeThread
        // clears the flag.
        thread->changed.wait(hold, [&] { return !thread->suspended; });
    }
    const DWORD result = start(parameter);
    {
        std::lock_guard hold(thread->lock);
        thread->exitCode = result;
        thread->finished = true;
        thread->changed.notify_all();
    }
    running.Remove();
}

} // namespace

HANDLE CreateThread(void*, SIZE_T, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags, DWORD* threadId)
{
    if ((flags & ~CREATE_SUSPENDED) != 0 || start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>();
    thread->suspended = (flags & CREATE_SUSPENDED) != 0;
    // Counted before the thread exists, so that its Remove cannot come ahead of this Add. A
    // suspended thread is counted by ResumeThread instead.
    if (!thread->suspended)
        running.Add();
    std::thread(RunThread, thread, start, parameter).detach();
    {
        std::unique_lock hold(thread->lock);
        // Waits for RunThread to store the id, so the caller gets a real one even for a suspended
        // thread.
        thread->changed.wait(hold, [&] { return thread->threadId != 0; });
    }
    if (threadId)
        *threadId = thread->threadId;
    return port::OpenHandle(thread, __builtin_return_address(0));
}

DWORD ResumeThread(HANDLE handle)
{
    auto thread = port::FindHandle<ThreadObject>(handle);
    if (!thread)
        return 0xFFFFFFFF;
    std::lock_guard hold(thread->lock);
    const DWORD previous = thread->suspended ? 1 : 0;
    // Done under the thread's lock and before the flag is cleared, so the routine cannot end
    // uncounted. A second call finds suspended false and adds nothing.
    if (thread->suspended)
        running.Add();
    thread->suspended = false;
    thread->changed.notify_all();
    return previous;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode)
{
    auto thread = port::FindHandle<ThreadObject>(handle);
    if (!thread)
        return FALSE;
    std::lock_guard hold(thread->lock);
    *exitCode = thread->exitCode;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    auto thread = port::FindHandle<ThreadObject>(handle);
    if (!thread)
        return WAIT_FAILED;
    std::unique_lock hold(thread->lock);
    auto ended = [&] { return thread->finished; };
    // INFINITE needs its own branch: taken as milliseconds, 0xFFFFFFFF would time out after about
    // 49.7 days. A timeout of 0 only polls.
    if (milliseconds == INFINITE) {
        thread->changed.wait(hold, ended);
        return WAIT_OBJECT_0;
    }
    return thread->changed.wait_for(hold, std::chrono::milliseconds(milliseconds), ended) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

HANDLE GetCurrentThread() { return currentThreadPseudoHandle; }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

namespace port {

bool WaitForStartedThreads(std::chrono::milliseconds limit)
{
    std::unique_lock hold(running.lock);
    return running.ended.wait_for(hold, limit, [] { return running.count == 0; });
}

} // namespace port
