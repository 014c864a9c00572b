/*
 * Answers the Windows affinity calls with Linux processor sets, converting between those and bit
 * masks. One record, guarded by injectionLock, holds what AffinityHook has set: while masks are
 * injected, the calls work on that record and leave the system alone. Without injection they ask
 * the kernel, and SetThreadAffinityMask pins the calling thread unless it was told to leave
 * threads unpinned.
 */
#include "Port/w32/affinity.h"

#include "Port/w32/handles.h"
#include "Port/w32/threads.h"

#include <cerrno>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace {

HANDLE const currentProcessPseudoHandle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
// Processors numbered from here on do not fit a mask and are left out of the conversions.
constexpr int maskBits = static_cast<int>(sizeof(DWORD_PTR) * 8);

struct InjectedAffinity {
    bool active = false;
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    DWORD_PTR threadMask = 0;
    int threadMaskCalls = 0;
    bool leaveUnpinned = false;
};

std::mutex injectionLock;
InjectedAffinity injected;

// Processors 0 and 2 give binary 101, that is 5.
DWORD_PTR MaskOf(const cpu_set_t& set)
{
    DWORD_PTR mask = 0;
    for (int cpu = 0; cpu < maskBits; ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= DWORD_PTR{1} << cpu;
    return mask;
}

// The C library reads the processor list from /sys at every ask, and the game asks every
// frame; the processors a system has do not change while it runs.
DWORD_PTR SystemMask()
{
    static const DWORD_PTR mask = [] {
        const long processors = sysconf(_SC_NPROCESSORS_CONF);
        // Shifting by the full width of the type is undefined, so that case gets all ones
        // directly. Eight processors give 0xFF.
        return processors >= maskBits ? ~DWORD_PTR{0} : (DWORD_PTR{1} << processors) - 1;
    }();
    return mask;
}

} // namespace

HANDLE GetCurrentProcess() { return currentProcessPseudoHandle; }

BOOL GetProcessAffinityMask(HANDLE process, DWORD_PTR* processMask, DWORD_PTR* systemMask)
{
    if (process != currentProcessPseudoHandle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        // The lock covers only the look at the record; the system is asked after it is released.
        std::lock_guard hold(injectionLock);
        if (injected.active) {
            *processMask = injected.processMask;
            *systemMask = injected.systemMask;
            return TRUE;
        }
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    *processMask = MaskOf(set);
    *systemMask = SystemMask();
    return TRUE;
}

DWORD_PTR SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask)
{
    if (thread != GetCurrentThread()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Copied under the lock, because it is used further down without it.
    bool leaveUnpinned = false;
    {
        std::lock_guard hold(injectionLock);
        leaveUnpinned = injected.leaveUnpinned;
        if (injected.active) {
            // A thread mask of 0 means none was recorded yet. After Inject(0xF, 0xFF), calls with
            // 1 and then 2 return 0xF and 1.
            const DWORD_PTR previous = injected.threadMask ? injected.threadMask : injected.processMask;
            injected.threadMask = mask;
            ++injected.threadMaskCalls;
            return previous;
        }
    }
    cpu_set_t previous, wanted;
    CPU_ZERO(&previous);
    CPU_ZERO(&wanted);
    // The pthread calls return their error number instead of setting errno. The old mask must be
    // read before the new one is applied, as it is the result.
    if (const int error = pthread_getaffinity_np(pthread_self(), sizeof previous, &previous); error != 0) {
        SetLastErrorFromErrno(error);
        return 0;
    }
    for (int cpu = 0; cpu < maskBits; ++cpu)
        if (mask & (DWORD_PTR{1} << cpu))
            CPU_SET(cpu, &wanted);
    // The caller still gets the thread's real mask, so the answer looks like that of a successful
    // pin.
    if (leaveUnpinned)
        return MaskOf(previous);
    // Linux refuses a set without any processor the thread may use, so a mask of 0 fails here.
    if (const int error = pthread_setaffinity_np(pthread_self(), sizeof wanted, &wanted); error != 0) {
        SetLastErrorFromErrno(error);
        return 0;
    }
    return MaskOf(previous);
}

namespace port {

void AffinityHook::Inject(DWORD_PTR processMask, DWORD_PTR systemMask)
{
    std::lock_guard hold(injectionLock);
    // Replaces the whole record, so the call count and the last thread mask start again from zero.
    injected = InjectedAffinity{true, processMask, systemMask, 0, 0};
}

void AffinityHook::Clear()
{
    std::lock_guard hold(injectionLock);
    // From here on the calls deal with the system's real masks again.
    injected = InjectedAffinity{};
}

void AffinityHook::LeaveThreadsUnpinned()
{
    std::lock_guard hold(injectionLock);
    // Changes only this field, so injected masks and counts stay as they are.
    injected.leaveUnpinned = true;
}

int AffinityHook::ThreadMaskCalls()
{
    std::lock_guard hold(injectionLock);
    // Only calls made while masks are injected are counted; those refused for their handle are
    // not.
    return injected.threadMaskCalls;
}

DWORD_PTR AffinityHook::LastThreadMask()
{
    std::lock_guard hold(injectionLock);
    return injected.threadMask;
}

} // namespace port
