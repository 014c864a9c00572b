#pragma once
// Close requests from outside the game's window: SIGINT and SIGTERM.

namespace port {

// Starts SDL's events for the rest of the run, and with them SDL's handlers of SIGINT and
// SIGTERM (where nothing else has taken them); false when they cannot start.
bool StartSdlEvents();

// From here on each SIGINT or SIGTERM asks the game to close as its window's close button
// does (SDL's quit event, then WM_CLOSE); one that comes before any window waits for the
// first. Both signals are unblocked, so that one held back since before the start arrives
// now. The game program calls it first: until then either signal ends the process.
// When SDL's events cannot start (startEvents fails), nothing would turn a signal into a
// close: both signals stay as they were, held back or ending the process, and one line on
// stderr says so.
void ListenForCloseSignals(bool (*startEvents)() = StartSdlEvents);

} // namespace port
