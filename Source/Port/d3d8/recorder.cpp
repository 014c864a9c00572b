/*
 * Keeps one process-wide list of calls behind a mutex, with an atomic flag beside it that says
 * whether callers should add to it. RecordCall appends without looking at the flag, so the test
 * belongs to the caller. Starting empties the list, while stopping leaves it for TakeRecordedCalls
 * to move out.
 */
#include "Port/d3d8/recorder.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace port::d3d8 {
namespace {

std::atomic<bool> recording{false};
std::mutex callsMutex;
std::vector<RecordedCall> calls;

} // namespace

bool IsRecording()
{
    // Relaxed order is enough because the mutex, not this flag, guards the list.
    return recording.load(std::memory_order_relaxed);
}

void RecordCall(RecordedCall call)
{
    std::lock_guard lock(callsMutex);
    calls.push_back(std::move(call));
}

void RecordCall(const char* name, std::initializer_list<double> args, const void* object)
{
    RecordCall(RecordedCall{name, args, object});
}

void StartRecording()
{
    std::lock_guard lock(callsMutex);
    calls.clear();
    recording = true;
}

void StopRecording()
{
    recording = false;
}

std::vector<RecordedCall> TakeRecordedCalls()
{
    std::lock_guard lock(callsMutex);
    return std::exchange(calls, {});
}

std::string ToString(const RecordedCall& call)
{
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.9g", i ? ", " : "", call.args[i]);
        text += number;
    }
    text += ")";
    if (call.object)
        text += " @object";
    return text;
}

} // namespace port::d3d8
