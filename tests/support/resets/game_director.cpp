// The editor mode and the screenshots' counter.
#include "Game/director/editormode.h"
#include "Game/director/gamedirector.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset directorReset(RESET_LAYER, [] {
    EnterEditorMode(editorModeNone, nullptr);
    screenshotCounter = 0;
});
} // namespace
