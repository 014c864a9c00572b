/*
 * Turns crash signals and std::terminate into Windows-style exception records with a register
 * context and passes them to DispatchUnhandledException. If that returns, the process ends through
 * the signal's default action, so its parent sees the real cause of death. Handlers are installed
 * once for the process, but the alternate signal stack belongs to a thread, so each thread that
 * should survive its own stack overflow long enough to report it must call
 * PrepareCrashSignalStack.
 */
#include "Port/w32/signals.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

namespace port {
void ContextFromMachineState(CONTEXT& context, const ucontext_t& uc);
}

namespace {

// The whole dispatch of a signal runs on this stack, not just the handler's own frame.
constexpr std::size_t signalStackSize = 256 * 1024;
constexpr std::uintptr_t guardReach = 64 * 1024;
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};

// Frees the thread's signal stack at thread exit and puts back the one it replaced.
struct ThreadSignalStack {
    void* memory = nullptr;
    stack_t replaced{};

    // The old stack is put back before the memory is unmapped; the other way round, a signal in
    // between would be delivered onto unmapped memory.
    ~ThreadSignalStack()
    {
        if (!memory)
            return;
        sigaltstack(&replaced, nullptr);
        munmap(memory, signalStackSize);
    }
};

thread_local ThreadSignalStack threadSignalStack;
// Looked up in advance, because pthread_getattr_np is not async-signal-safe and the handler needs
// the value. 0 means unknown.
thread_local std::uintptr_t threadStackLow = 0; // lowest address of the thread's own stack

std::uintptr_t LowestStackAddress()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* low = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    return reinterpret_cast<std::uintptr_t>(low);
}

// Takes a fault from 64 KB below the stack's lowest address up to the end of its first page as an
// overflow. With 4 KB pages and a low address of 0x500000 that is 0x4F0000 to 0x500FFF. An unknown
// low address never matches, so the fault is reported as an access violation.
bool IsStackGuardFault(std::uintptr_t address)
{
    const std::uintptr_t low = threadStackLow;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return low != 0 && address + guardReach >= low && address < low + page;
}

DWORD FloatingPointCode(int signalCode)
{
    switch (signalCode) {
    case FPE_INTDIV: return 0xC0000094;
    case FPE_INTOVF: return 0xC0000095;
    case FPE_FLTDIV: return 0xC000008E;
    case FPE_FLTOVF: return 0xC0000091;
    case FPE_FLTUND: return 0xC0000093;
    case FPE_FLTRES: return 0xC000008F;
    case FPE_FLTINV: return 0xC0000090;
    case FPE_FLTSUB: return 0xC000008C;
    // Unlisted codes are reported like FPE_FLTINV.
    default: return 0xC0000090;
    }
}

void DescribeAccessFault(EXCEPTION_RECORD& record, const siginfo_t& info, const ucontext_t& uc)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
    if (info.si_signo == SIGSEGV && IsStackGuardFault(address)) {
        record.ExceptionCode = EXCEPTION_STACK_OVERFLOW;
        return;
    }
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.NumberParameters = 2;
    // Bit 1 of the x86 page-fault error code is set for writes: 6 gives 1, 4 gives 0.
    record.ExceptionInformation[0] = (uc.uc_mcontext.gregs[REG_ERR] & 2) != 0 ? 1 : 0; // page-fault "write" bit
    record.ExceptionInformation[1] = address;
}

void DescribeSignal(EXCEPTION_RECORD& record, const siginfo_t& info, const ucontext_t& uc)
{
    switch (info.si_signo) {
    case SIGSEGV:
        DescribeAccessFault(record, info, uc);
        break;
    case SIGBUS:
        // Misalignment has a code of its own; other bus errors, such as touching a mapped file
        // past its end, count as access faults.
        if (info.si_code == BUS_ADRALN)
            record.ExceptionCode = 0x80000002;
        else
            DescribeAccessFault(record, info, uc);
        break;
    case SIGILL:
        record.ExceptionCode = info.si_code == ILL_PRVOPC ? 0xC0000096 : EXCEPTION_ILLEGAL_INSTRUCTION;
        break;
    case SIGFPE:
        record.ExceptionCode = FloatingPointCode(info.si_code);
        break;
    case SIGTRAP:
        record.ExceptionCode = 0x80000003;
        break;
    default:
        // Of the installed signals only SIGABRT gets here, and it shares its code with
        // OnTerminate.
        record.ExceptionCode = EXCEPTION_CXX_TERMINATE;
        break;
    }
}

// Runs on the thread that received the signal. The record and context live in this frame, so the
// pointers handed on are valid only during the dispatch.
void OnCrashSignal(int signalNumber, siginfo_t* info, void* machineState)
{
    const auto& uc = *static_cast<const ucontext_t*>(machineState);
    EXCEPTION_RECORD record{};
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<void*>(uc.uc_mcontext.gregs[REG_RIP]);
    DescribeSignal(record, *info, uc);
    CONTEXT context{};
    port::ContextFromMachineState(context, uc);
    EXCEPTION_POINTERS pointers{&record, &context};
    DispatchUnhandledException(&pointers);
    port::EndAfterFilter(signalNumber);
}

[[noreturn]] void OnTerminate()
{
    ucontext_t uc;
    getcontext(&uc);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_CXX_TERMINATE;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = __builtin_return_address(0);
    CONTEXT context{};
    port::ContextFromMachineState(context, uc);
    // getcontext captured a place inside this function; the instruction pointer is set to the
    // caller so that context and record name the same address.
    context.Rip = reinterpret_cast<std::uint64_t>(record.ExceptionAddress);
    EXCEPTION_POINTERS pointers{&record, &context};
    DispatchUnhandledException(&pointers);
    port::EndAfterFilter(SIGABRT);
}

} // namespace

namespace port {

void PrepareCrashSignalStack()
{
    ThreadSignalStack& own = threadSignalStack;
    // A second call on the same thread changes nothing.
    if (own.memory)
        return;
    void* memory = mmap(nullptr, signalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = signalStackSize;
    if (sigaltstack(&stack, &own.replaced) != 0) {
        munmap(memory, signalStackSize);
        return;
    }
    // Set only once the stack is in use, since the destructor takes a non-null pointer as the sign
    // that there is something to undo.
    own.memory = memory;
    threadStackLow = LowestStackAddress();
}

void InstallCrashSignals()
{
    static std::atomic<bool> installed{false};
    // Comes before the once-only check, so a later call from another thread still gives that
    // thread its stack.
    PrepareCrashSignalStack();
    if (installed.exchange(true))
        return;
    struct sigaction action{};
    action.sa_sigaction = OnCrashSignal;
    // SA_ONSTACK moves the handler to the alternate stack; after an overflow the normal one has no
    // room for it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : crashSignals)
        sigaction(signalNumber, &action, nullptr);
    std::set_terminate(OnTerminate);
}

// Ends the process by the given signal, or with exit code 1 when the number is 0.
void EndAfterFilter(int signalNumber)
{
    if (signalNumber == 0)
        _exit(1);
    struct sigaction defaultAction{};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    // A signal is held back while its own handler runs, so without this the raise below would only
    // leave it pending.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    // Reached only if the raised signal did not end the process.
    _exit(1);
}

void AbortPastFilter()
{
    // The default action comes first, or abort would enter OnCrashSignal and dispatch again.
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace port
