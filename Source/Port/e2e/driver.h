#pragma once
// The end-to-end driver: plays a script (script.h) into the game as a player's input, at
// chosen frames, on the test clock, so the real program runs the same way on every run,
// headless, and writes screenshots and a log. Off unless ORVENDEL_E2E names a script.
//
// A frame. Each pass of the game's frame loop first asks whether messages wait
// (WindowDX8::HasMessages: PeekMessageA with PM_NOREMOVE), then pumps them with
// PM_REMOVE; nothing else peeks without removing. So a frame begins at each PeekMessageA
// call with PM_NOREMOVE, the first one beginning frame 0; the pumps of start-up, before
// the frame loop, belong to no frame. At the start of frame n, before the queue is read:
//   - the threads the game started (loads) have returned, so that their work takes the
//     same frames on every run;
//   - the clock moves on to the frame's tick (frameclock.h);
//   - keys pressed in frame n-1 go up;
//   - the script's lines of frame n take effect in their order: input is queued
//     (inputinjector.h) and reaches the window procedure in this frame's pump; "shot"
//     writes the back buffer as frame n-1 presented it; "quit" queues the window's close,
//     which the game answers as when a player closes it (it may refuse, as it may then);
//     "pace" sets the length of this frame and the later ones;
//   - the next character of the texts still to type is typed (one a frame, as the game
//     reads one a frame); a "text" line adds its characters after those waiting.
// After the last line the game runs on as usual, on the test clock.
//
// Environment:
//   ORVENDEL_E2E      the script; unset or empty: the driver is off and nothing changes
//   ORVENDEL_E2E_LOG  when set, a file that gets every debug print and every script line as
//                     it takes effect ("e2e: <line>"), each line numbered by its frame
//                     (framelog.h)
//   ORVENDEL_E2E_DESKTOP  when set, "<width>x<height>": the desktop (a display mode and the
//                     work area of that size) reported instead of SDL's, e.g. "1280x768"
//                     where the offscreen driver has only 1024 x 768
//   ORVENDEL_E2E_PAINT  "every": every frame is painted; unset, empty or "read": only the
//                     pixels that are read (shots, the game's screenshots) are painted, as
//                     painting every frame would have left them (d3d8hooks.h)
// While the driver runs, the game's threads are not pinned to a processor, so that runs
// side by side share the processors they are given, and the sound opens no device: its
// voices move on by the test clock, so a voice ends in the same frame on every run.
#include "Port/e2e/frameclock.h"
#include "Port/e2e/framelog.h"
#include "Port/e2e/inputinjector.h"
#include "Port/e2e/script.h"
#include "Port/w32/types.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace port::e2e {

class Driver {
public:
    // Takes over the test clock, the message pump hook and the debug text listener until
    // it is destroyed; one driver at a time. Null, with the reason, when the log cannot
    // be made.
    static std::unique_ptr<Driver> Start(std::vector<ScriptEvent> script, const char* logPath, std::string& error);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The frame running; -1 before the first.
    int Frame() const { return clock_.Frame(); }

private:
    explicit Driver(std::vector<ScriptEvent> script);
    static void OnPump(UINT removal);
    static void OnDebugText(const char* text);
    void BeginFrame();
    void Apply(const ScriptEvent& event);
    void Log(const std::string& line);

    std::vector<ScriptEvent> script_;
    std::size_t next_ = 0;
    FrameClock clock_;
    std::unique_ptr<FrameLog> log_;
    InputInjector input_;
    std::vector<int> keysDown_; // pressed this frame, up the next
    std::deque<std::string> toType_; // characters of texts not typed yet, in UTF-8
};

// Starts a driver for the rest of the process when ORVENDEL_E2E is set, in place of one
// started before (which ends even when none starts now). 0 when it runs or is off; else
// the exit status for a script or log that cannot be used, the reason on stderr.
int StartFromEnvironment();
// Ends the driver StartFromEnvironment started, if one runs.
void EndStartedDriver();

} // namespace port::e2e
