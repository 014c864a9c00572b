/*
 * Checks threads made through CreateThread: exit codes, waiting, suspension, closed handles and
 * per-thread errors. Many of the tests share one pattern: WaitAtGate blocks on a Gate until the
 * test releases it, so the test decides how long the thread keeps running. Where the Gate lives on
 * the test's stack, the test has to see the thread end before it returns.
 */
#include "Port/w32/threads.h"

#include "Port/w32/lasterror.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

namespace {

// ran tells whether the routine was entered and result becomes its exit code; release starts at 0,
// so the routine blocks until the test gives one permit.
struct Gate {
    std::binary_semaphore release{0};
    std::atomic<bool> ran{false};
    DWORD result = 0;
};

DWORD WaitAtGate(void* parameter)
{
    auto* gate = static_cast<Gate*>(parameter);
    gate->ran = true;
    gate->release.acquire();
    return gate->result;
}

TEST(CreateThread, ExitCodeIsStillActiveUntilTheRoutineReturns)
{
    Gate gate;
    gate.result = 7;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // A timeout of 0 only polls; the thread cannot have ended, since the gate is still shut.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    gate.release.release();
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(CreateThread, SuspendedThreadWaitsForResume)
{
    Gate gate;
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_FALSE(gate.ran);
    // ResumeThread returns the suspend count from before the call: 1 for the suspended thread,
    // then 0 once it runs.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 0u);
    gate.release.release();
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.ran);
    CloseHandle(thread);
}

TEST(WaitForStartedThreads, WaitsForEveryThreadStartedAndNoSuspendedOne)
{
    Gate started, suspended;
    HANDLE first = CreateThread(nullptr, 0, WaitAtGate, &started, 0, nullptr);
    HANDLE second = CreateThread(nullptr, 0, WaitAtGate, &suspended, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Only first has started and it is blocked, so the wait runs out. After its release the wait
    // succeeds although second still exists suspended; once resumed, second counts too.
    EXPECT_FALSE(port::WaitForStartedThreads(std::chrono::milliseconds(20)));
    started.release.release();
    EXPECT_TRUE(port::WaitForStartedThreads(std::chrono::seconds(30)));
    ResumeThread(second);
    EXPECT_FALSE(port::WaitForStartedThreads(std::chrono::milliseconds(20)));
    suspended.release.release();
    EXPECT_TRUE(port::WaitForStartedThreads(std::chrono::seconds(30)));
    CloseHandle(first);
    CloseHandle(second);
}

TEST(CreateThread, RoutineReturningStillActiveLooksRunning)
{
    Gate gate;
    gate.result = STILL_ACTIVE;
    gate.release.release();
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    // A finished thread whose result equals STILL_ACTIVE cannot be told from a running one by its
    // exit code; only the wait shows that it ended.
    EXPECT_EQ(code, STILL_ACTIVE);
    CloseHandle(thread);
}

TEST(CreateThread, BadFlagsAndHandlesFail)
{
    Gate gate;
    EXPECT_EQ(CreateThread(nullptr, 0, WaitAtGate, &gate, 0x10000, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    gate.release.release();
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    ASSERT_TRUE(CloseHandle(thread));
    DWORD code = 0;
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_FAILED);
    EXPECT_EQ(ResumeThread(thread), 0xFFFFFFFFu);
    EXPECT_FALSE(CloseHandle(thread));
}

std::atomic<bool> detachedThreadFinished{false};

DWORD WaitAtGateThenFinish(void* parameter)
{
    WaitAtGate(parameter);
    detachedThreadFinished = true;
    return 0;
}

TEST(CreateThread, ClosingTheHandleOfARunningThreadLetsItFinish)
{
    static Gate gate; // outlives the test: the thread may still be leaving when the test ends
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGateThenFinish, &gate, 0, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    gate.release.release(); // the thread still ends by itself
    // The handle is closed, so it can no longer be waited on; the flag is polled instead, for up
    // to 5000 sleeps of 1 ms, at least five seconds.
    for (int i = 0; i < 5000 && !detachedThreadFinished; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(detachedThreadFinished);
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // let it leave the thread wrapper
}

DWORD ReportOwnLastError(void* parameter)
{
    SetLastError(99);
    *static_cast<DWORD*>(parameter) = GetLastError();
    return 0;
}

TEST(CreateThread, LastErrorIsPerThread)
{
    SetLastError(5);
    DWORD seen = 0;
    HANDLE thread = CreateThread(nullptr, 0, ReportOwnLastError, &seen, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(seen, 99u);
    // The thread set 99 in its own slot, so the 5 set here is untouched.
    EXPECT_EQ(GetLastError(), 5u);
}

DWORD ReportThreadId(void* parameter)
{
    *static_cast<DWORD*>(parameter) = GetCurrentThreadId();
    return 0;
}

TEST(CreateThread, ReportsTheIdTheThreadSees)
{
    DWORD seen = 0, id = 0;
    HANDLE thread = CreateThread(nullptr, 0, ReportThreadId, &seen, 0, &id);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(seen, id);
    EXPECT_NE(id, GetCurrentThreadId());
}

} // namespace
