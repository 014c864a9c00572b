// The window layer's test aids: the test clock, the allocation counter, the injected
// processor masks, the work area and window frame, the message pump's hook and the debug
// text's listener.
#include "Port/w32/affinity.h"
#include "Port/w32/allocation.h"
#include "Port/w32/clock.h"
#include "Port/w32/debugoutput.h"
#include "Port/w32/windowhooks.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset windowLayerReset(RESET_LAYER, [] {
    port::TestClock::Disable();
    port::AllocationHook::Disarm();
    port::AffinityHook::Clear();
    port::SetWorkArea(nullptr);
    port::SetFrameExtra(nullptr);
    port::SetMessagePumpHook(nullptr);
    port::SetDebugTextListener(nullptr);
});
} // namespace
