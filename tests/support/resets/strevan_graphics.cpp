// The shader manager's totals of draws and primitives.
#include "Strevan/Graphics/shadermanager.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset graphicsReset(RESET_LAYER, [] {
    ShaderManager::drawCallCount = 0;
    ShaderManager::primitiveCount = 0;
});
} // namespace
