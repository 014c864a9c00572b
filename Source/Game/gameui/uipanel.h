#pragma once
// The in-game panel a scene embeds. Only what the actions use of it: whether one of its
// parts is busy (the actions then take no input) and its inventory bar.
#include "Game/gameui/panelinventory.h"

class UIPanel {
public:
    bool busy = false;
    PanelInventory inventory;

    bool IsBusy() const { return busy; }
    void SetBusy(bool on) { busy = on; }
    PanelInventory* GetInventoryPanel() { return &inventory; }
};
