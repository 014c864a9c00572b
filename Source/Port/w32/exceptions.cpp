/*
 * Carries a raised exception to the installed filter, then to a reporter that prints it, and ends
 * the process by the filter's verdict. RaiseException builds the record and the register context
 * as locals and passes pointers to them to DispatchUnhandledException, which lets one thread
 * through. The filter, the reporter and the raise hook are atomic pointers, so they can be
 * exchanged while other threads read them.
 */
#include "Port/w32/exceptions.h"

#include "Port/w32/signals.h"

#include <atomic>
#include <cstdio>
#include <ucontext.h>
#include <unistd.h>

namespace {
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> installedFilter{nullptr};
std::atomic<LastChanceReporter> lastChanceReporter{nullptr};
std::atomic<port::RaiseHook> raiseHook{nullptr};

void DefaultReport(const EXCEPTION_RECORD& record)
{
    std::fprintf(stderr, "Unhandled exception 0x%08X at %p", record.ExceptionCode, record.ExceptionAddress);
    for (DWORD i = 0; i < record.NumberParameters; ++i)
        std::fprintf(stderr, " [%u] 0x%llx", i, static_cast<unsigned long long>(record.ExceptionInformation[i]));
    std::fputc('\n', stderr);
}

}

namespace port {

void ContextFromMachineState(CONTEXT& context, const ucontext_t& uc)
{
    const auto& r = uc.uc_mcontext.gregs;
    context.Rax = r[REG_RAX]; context.Rbx = r[REG_RBX]; context.Rcx = r[REG_RCX]; context.Rdx = r[REG_RDX];
    context.Rsi = r[REG_RSI]; context.Rdi = r[REG_RDI]; context.Rbp = r[REG_RBP]; context.Rsp = r[REG_RSP];
    context.R8 = r[REG_R8]; context.R9 = r[REG_R9]; context.R10 = r[REG_R10]; context.R11 = r[REG_R11];
    context.R12 = r[REG_R12]; context.R13 = r[REG_R13]; context.R14 = r[REG_R14]; context.R15 = r[REG_R15];
    context.Rip = r[REG_RIP];
    context.EFlags = r[REG_EFL];
    // The kernel packs four 16-bit selectors into this one value, CS lowest, then GS, FS and SS.
    // 0x002B000000000033 gives CS 0x33 and SS 0x2B, with GS and FS 0.
    const auto segments = static_cast<std::uint64_t>(r[REG_CSGSFS]);
    context.SegCs = static_cast<std::uint16_t>(segments);
    context.SegGs = static_cast<std::uint16_t>(segments >> 16);
    context.SegFs = static_cast<std::uint16_t>(segments >> 32);
    context.SegSs = static_cast<std::uint16_t>(segments >> 48);
    // The saved registers hold no DS or ES, so both are reported as 0.
    context.SegDs = context.SegEs = 0;
}

void SetRaiseHook(RaiseHook hook) { raiseHook = hook; }

} // namespace port

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    // A null filter only clears the slot; the dispatcher then goes straight to the reporter.
    if (filter)
        port::InstallCrashSignals();
    return installedFilter.exchange(filter);
}

void SetLastChanceReporter(LastChanceReporter reporter) { lastChanceReporter = reporter; }

LONG DispatchUnhandledException(EXCEPTION_POINTERS* info)
{
    // The filter runs once: a second crashing thread waits for the end, and a fault
    // inside the filter ends the process at once.
    static std::atomic<pid_t> dispatchingThread{0};
    pid_t first = 0;
    // The exchange succeeds only while the slot is 0, and the winner's id is never cleared. On
    // failure first receives that id. Another thread then loops around pause for good, since a
    // handled signal wakes it but the comparison does not change; the winner itself skips the loop
    // and returns.
    if (!dispatchingThread.compare_exchange_strong(first, gettid())) {
        while (first != gettid())
            pause();
        return EXCEPTION_EXECUTE_HANDLER;
    }
    LONG verdict = EXCEPTION_CONTINUE_SEARCH;
    // Without a filter the verdict stays EXCEPTION_CONTINUE_SEARCH, which sends RaiseException to
    // its abort.
    if (LPTOP_LEVEL_EXCEPTION_FILTER filter = installedFilter.load())
        verdict = filter(info);
    LastChanceReporter reporter = lastChanceReporter.load();
    (reporter ? reporter : DefaultReport)(*info->ExceptionRecord);
    return verdict;
}

void RaiseException(DWORD code, DWORD flags, DWORD argumentCount, const ULONG_PTR* arguments)
{
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionFlags = flags;
    // The address just after the caller's call, so the report names the raiser and not this
    // function.
    record.ExceptionAddress = __builtin_return_address(0);
    // A count of 20 is cut to 15, so the copy below stays inside ExceptionInformation.
    record.NumberParameters = argumentCount < EXCEPTION_MAXIMUM_PARAMETERS ? argumentCount : EXCEPTION_MAXIMUM_PARAMETERS;
    for (DWORD i = 0; i < record.NumberParameters; ++i)
        record.ExceptionInformation[i] = arguments[i];
    if (const port::RaiseHook hook = raiseHook.load())
        hook(record);

    ucontext_t uc;
    // Captures this function's own registers, so Rip is then replaced by the raiser's address to
    // agree with the record.
    getcontext(&uc);
    CONTEXT context{};
    port::ContextFromMachineState(context, uc);
    context.Rip = reinterpret_cast<std::uint64_t>(record.ExceptionAddress);

    EXCEPTION_POINTERS info{&record, &context};
    const LONG verdict = DispatchUnhandledException(&info);
    // An abort need not write out buffered stdio text, so all streams are flushed first.
    std::fflush(nullptr);
    if (verdict == EXCEPTION_EXECUTE_HANDLER)
        port::EndAfterFilter(0);
    port::AbortPastFilter();
}
