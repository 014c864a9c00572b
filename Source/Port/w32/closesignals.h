#pragma once
// Close requests from outside the game's window: SIGINT and SIGTERM.

namespace port {

// From here on each SIGINT or SIGTERM asks the game to close as its window's close button
// does (SDL's quit event, then WM_CLOSE); one that comes before any window waits for the
// first. Both signals are unblocked, so that one held back since before the start arrives
// now. The game program calls it first: until then either signal ends the process.
void ListenForCloseSignals();

} // namespace port
