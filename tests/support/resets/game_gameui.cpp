// The menu system the accessor made, the subtitles' anchor and the inventory's physics
// clock.
#include "Game/gameui/menusystem.h"
#include "Game/gameui/panelinventory.h"
#include "support/main/processreset.h"

namespace {
const ProcessReset interfaceReset(RESET_LAYER, [] {
    MenuSystem::DeleteMadeInstances();
    SetSubtitleAnchor(MenuSystem::startAnchor);
    PanelInventory::ResetPhysicsClock();
});
} // namespace
