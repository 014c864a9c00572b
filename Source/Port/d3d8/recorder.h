#pragma once
// The call recorder behind the test hooks; idle unless a test started it.
#include "Port/d3d8/d3d8hooks.h"

#include <initializer_list>

namespace port::d3d8 {

bool IsRecording();
void RecordCall(const char* name, std::initializer_list<double> args, const void* object = nullptr);
void RecordCall(RecordedCall call);

// Records only while a test listens: D3D8_RECORD("Name", {args}, object).
#define D3D8_RECORD(...)                          \
    do {                                          \
        if (::port::d3d8::IsRecording())          \
            ::port::d3d8::RecordCall(__VA_ARGS__); \
    } while (false)

} // namespace port::d3d8
