#pragma once
// A game process with no vendor and no scenes, for the tests of its parts.
#include "Engine/Win32/gameprocess.h"

class BareProcess : public GameProcess {
public:
    bool GetVendorInfo(VendorInfo&) override { return true; }
    IScene* CreateRootScene() override { return nullptr; }
};
