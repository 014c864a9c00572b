// The resource loader the accessor made, with what it holds.
#include "Strevan/Resources/resourceloader.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset resourcesReset(RESET_LAYER, [] { ResourceLoader::DeleteMadeInstances(); });
} // namespace
