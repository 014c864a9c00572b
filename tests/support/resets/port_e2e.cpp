// The end-to-end driver started from the environment, with the clock and hooks it holds.
#include "Port/e2e/driver.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset driverReset(RESET_LAYER, [] { port::e2e::EndStartedDriver(); });
} // namespace
