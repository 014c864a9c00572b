#pragma once
// The root scene: holds the game scenes by number, carries out the scene changes posted
// into the requested scene reference (fade to black, exit the old scene, swap the
// resource groups on the loader's thread, enter the new scene, fade back in) and routes
// input, updates and drawing to the open menu dialog or the current scene.
#include "Engine/textbox8.h"
#include "Game/director/loadeffect.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Resources/iloadcallback.h"
#include "Strevan/Win32/iscene.h"

#include <cstdint>

class KeyboardDevice;
class MenuSystem;
class MouseDevice;
class ResourceLoader;
struct SceneRef;

inline constexpr const char* directorSource = "Source/Game/director";

// The next screenshot's number; the director starts it past the files already there.
extern std::int32_t screenshotCounter;

class GameDirector : public IScene, public ILoadCallback {
public:
    // loadState
    static constexpr std::int32_t loadIdle = -1;
    static constexpr std::int32_t loadFadingOut = 0;
    static constexpr std::int32_t loadLoading = 1;
    static constexpr std::int32_t loadLoaded = 2;
    static constexpr std::int32_t loadEntered = 3;

    static constexpr std::int32_t screenshotKey = 0x7A; // F11
    static constexpr std::int32_t defaultCursor = 1;
    static constexpr float blockedInputPriority = 1000.0f;
    static constexpr float blockedUpdatePriority = 10000.0f;

    struct SceneEntry {
        IScene* scene; // not owned
        std::int32_t number;
    };

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    ResourceLoader* loader;
    IScene* currentScene = nullptr;
    IScene* nextScene = nullptr; // the scene being changed to
    MemObjPoolFixed<SceneEntry> scenes; // in order of registration
    MenuSystem* menus;
    LoadEffect loadEffect;
    TextBox8 editorTitle;
    TextBox8 editorText;
    std::int32_t loadState = loadIdle;
    // Written by the callback on the loader's thread, read once the swap has returned.
    std::int32_t percentLoaded = 0;
    bool loadFailed = false;
    NarrowString errorText;

    GameDirector();
    // The scenes are not deleted.
    ~GameDirector() override = default;

    // Numbers may repeat; lookups take the first.
    void RegisterScene(std::int32_t number, IScene* scene);
    IScene* FindScene(std::int32_t number);
    // Starts fading out towards the target; nothing for a number not registered.
    // Raises while a change runs.
    void ChangeScene(const SceneRef& target);

    void SceneEnter() override;
    void SceneExit() override;
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

    void OnProgress(int percent, const char* message) override;
    void OnError(const char* text) override;
    void OnWarning(const char* text) override;

private:
    // Black at last: the old scene goes and the groups are swapped while we wait.
    void SwapScenes();
    // Enters the next scene once loading has ended; throws after a load error.
    void EnterNextScene(const Timer& still, bool& sceneRuns);
    void UpdateEditorOverlay();
    void ClearCursorRequest();
    void SaveScreenshot();
};
