#include "Port/w32/closesignals.h"

#include "support/heldsignals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

bool EventsStart() { return true; }

bool EventsFail()
{
    SDL_SetError("no event loop");
    return false;
}

// A close signal held back since before the start arrives once SDL's events can take it.
// When they cannot start it stays held back: let through, it would end the game at once,
// without its save.
TEST(CloseSignals, AreLetThroughOnlyWhenSdlsEventsStarted)
{
    const struct {
        const char* name;
        bool (*startEvents)();
        bool heldBackAfter;
        std::string printed;
    } cases[] = {
        {"events started", EventsStart, false, ""},
        {"events failed", EventsFail, true,
         "SIGINT and SIGTERM do not ask the game to close: SDL's events did not start (no event loop)\n"},
    };
    for (const auto& c : cases) {
        const SignalsHeldBack heldBack({SIGINT, SIGTERM});
        testing::internal::CaptureStderr();
        port::ListenForCloseSignals(c.startEvents);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.name;
        for (int signalNumber : {SIGINT, SIGTERM})
            EXPECT_EQ(SignalsHeldBack::IsHeldBack(signalNumber), c.heldBackAfter) << c.name << ", signal " << signalNumber;
    }
}

} // namespace
