#pragma once
// The game's process: its configuration, the vendor's settings from "vendor.xml", the
// director with the ten game scenes as the root scene, the player options and sound
// groups at start-up and the saves at shutdown.
#include "Engine/Win32/gameprocess.h"
#include "Strevan/Common/mempodpool.h"

class GameDirector;
class IScene;

class TmrProcess : public GameProcess {
public:
    GameDirector* director = nullptr; // owned; made by the first CreateRootScene
    MemPodPool<IScene*> scenes;       // owned, in order of creation
    bool startupFullScreen = false;   // the vendor's wish for the first start

    TmrProcess();
    // Also deletes the scenes and the director when a failed run left them.
    ~TmrProcess() override;

    // Reads "vendor.xml" from the working directory over the defaults; always true.
    bool GetVendorInfo(VendorInfo& out) override;
    IScene* CreateRootScene() override;
    // The players' store as a start-up loads it: first-start options from the vendor's
    // wish and the desktop, then the saves.
    void InitializePlayers();
    void GetViewOffset(Vector2& out, int shownWidth, int shownHeight) override;
    void OnInit() override;
    void OnShutdown() override;
    void OnDisplayModeChanged(bool fullScreen, int shownWidth, int shownHeight) override;
    bool CanQuit() override { return true; }

private:
    // The scenes in list order (clearing each slot), then the director.
    void DeleteScenes();
};

// Kept for the vendor; nothing in the game depends on it.
bool IsShowMoreGamesOn();
