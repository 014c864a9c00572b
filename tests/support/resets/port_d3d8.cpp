// The drawing layer's test aids: the adapter a test describes, painting only what is read
// and the recording of calls.
#include "Port/d3d8/d3d8hooks.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset drawingLayerReset(RESET_LAYER, [] {
    port::d3d8::ClearAdapterDescription();
    port::d3d8::SetPaintOnlyWhatIsRead(false);
    port::d3d8::StopRecording();
});
} // namespace
