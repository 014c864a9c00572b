/*
 * Carries the program from start-up to shutdown and holds the requests the game may post. Run sets
 * everything up in an order where each step needs the ones before it: names, instance lock, sound
 * library, window, device buffers, resource loader, saves, root scene. It then repeats RunPass
 * until that returns false or running is cleared, and takes things down again. Requests are mere
 * flags in static members, which the frame loop picks up at its own time.
 */
#include "Engine/Win32/gameprocess.h"

#include "Engine/Win32/gameprocessframe.h"
#include "Engine/Win32/instancelock.h"
#include "Engine/Win32/savedigests.h"
#include "Engine/gamesave.h"
#include "Engine/spritevertex.h"
#include "Port/d3d8/d3d8types.h"
#include "Port/w32/clock.h"
#include "Port/w32/cursor.h"
#include "Port/w32/debugoutput.h"
#include "Port/w32/lasterror.h"
#include "Port/w32/module.h"
#include "Port/w32/nativepath.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/sha1.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"
#include "Strevan/Makers/resourcemakers.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/loaderhooks.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/identity.h"
#include "Strevan/Win32/iscene.h"
#include "Strevan/Win32/scenemanager.h"
#include "Strevan/Win32/systeminfo.h"
#include "Strevan/Win32/windowdx8.h"
#include "Strevan/Win32/windowerror.h"

namespace {

constexpr const char* soundLibraryMessage =
    "The file fmod.dll was not found. Reinstalling the application may fix this problem.";
constexpr const char* windowMessage =
    "This program has encountered an error and needs to close.  We are sorry for the inconvenience.";

void ShowErrorWindow(const char* text) { WindowError window(text); }

// Points the process's close requests at the run's window while it lives, and at nothing
// once the run ends, however it ends.
class RunWindowPointer {
public:
    // The parameter hides the member here, but both refer to the same outside pointer, so that
    // pointer is set.
    RunWindowPointer(IWindow*& pointer, IWindow& window) : pointer(pointer) { pointer = &window; }
    ~RunWindowPointer() { pointer = nullptr; }
    RunWindowPointer(const RunWindowPointer&) = delete;
    RunWindowPointer& operator=(const RunWindowPointer&) = delete;

private:
    IWindow*& pointer;
};

} // namespace

GameProcess::GameProcess() = default;

GameProcess::~GameProcess() = default;

void GameProcess::GetViewOffset(Vector2& out, int, int) { out = Vector2{}; }

void GameProcess::OnInit() {}

void GameProcess::OnShutdown() {}

void GameProcess::OnDisplayModeChanged(bool, int, int) {}

bool GameProcess::CanQuit() { return true; }

void GameProcess::RequestClose()
{
    // Without a window, before Run has made one or after it ended, the request is ignored.
    if (currentWindow)
        currentWindow->SetCloseRequested(true);
}

void GameProcess::RequestQuit() { quitRequested = true; }

void GameProcess::RequestDisplayChange(bool fullScreen, bool wide)
{
    if (displayChangePending)
        return;
    displayChangePending = true;
    requestedFullScreen = fullScreen;
    requestedWide = wide;
}

void GameProcess::SetCustomCursors(bool custom) { customCursors = custom; }

void GameProcess::SetCursorResource(int cursorType, int resourceId)
{
    if (cursorType < 0)
        return;
    // For type 3 in an empty table this adds four entries of -1, and the last then takes the
    // resource.
    while (cursorTable.count <= cursorType)
        cursorTable.PushBack(-1);
    cursorTable[cursorType] = resourceId;
}

void GameProcess::Run()
{
    screenWidth = width;
    screenHeight = height;
    running = true;

    VendorInfo vendor;
    SaveDigest buildDigest = {};
    // A first collection with the default address, before the vendor information and the
    // executable's digest are known; it is repeated below once both are.
    CollectSystemInfo(vendor.supportEmail.data, buildDigest, SHA1::digestSize);
    GetVendorInfo(vendor);
    SetApplicationName(title.data);
    SetSupportEmail(vendor.supportEmail.data);

    // Held until Run returns, so the name stays taken for the whole life of the game.
    const InstanceLock instanceLock(GetApplicationName());
    if (!allowMultipleInstances && !instanceLock.IsHeld()) {
        // The window class carries the application name, which is how the running instance's
        // window is found and brought forward.
        if (HWND other = FindWindowA(GetApplicationName(), nullptr))
            SetForegroundWindow(other);
        return;
    }

    // Loaded ahead of the sound system, so a missing library ends in a clear message.
    HMODULE soundLibrary = LoadLibraryA("fmod.dll");
    if (!soundLibrary)
        throw Exception{soundLibraryMessage, gameProcessSource, 220, GetLastError()};

    SceneManager& scenes = *SceneManager::Instance();
    SoundSystem& sound = *SoundSystem::Instance();
    ResourceLoader& loader = *ResourceLoader::Instance();
    GameSave& saves = *GameSave::Instance();
    ShaderManager& shaders = *ShaderManagerDX::Create();
    Canvas& canvas = *CanvasDX::Create();

    NarrowString dataFolder;
    FindDataFolder(vendor.name.data, shortTitle.data, dataFolder);
    NarrowString debugLog;
    debugLog.Format("%sdebug.log", dataFolder.data);
    port::OpenDebugLog(port::NativePath(debugLog.data).c_str());
    // The game starts in a window; full screen comes only through a display change handled by the
    // loop.
    MakeDisplayMode(width, height, displayMode);

    WindowDX8 window;
    window.Create(GetApplicationName(), displayMode, windowStyleOptions, iconId);
    if (!window.GetHandle())
        throw Exception{windowMessage, gameProcessSource, 264, GetLastError()};
    // Declared after the window and so destroyed before it, also when an exception leaves Run:
    // currentWindow does not outlive its window.
    const RunWindowPointer windowPointer(currentWindow, window);

    for (std::int32_t i = 0; i < cursorTable.count; ++i)
        if (cursorTable[i] >= 0)
            window.SetCursorHandle(i, LoadCursorA(GetModuleHandleA(nullptr),
                                                  MAKEINTRESOURCEA(static_cast<WORD>(cursorTable[i] & 0xFFFF))));

    const DWORD waitStart = timeGetTime();
    while (!window.IsActive()) {
        // The unsigned difference survives a wrap of the timer: from 0xFFFFFFF0 to 0x10 it is 32
        // ms.
        if (timeGetTime() - waitStart >= activationWaitMilliseconds) {
            DebugPrint("GameProcess::Run > the window did not become active; going on\n");
            break;
        }
        Sleep(1);
        // Activation arrives as a message, so without pumping the wait would run to its limit.
        window.PumpMessages();
    }

    if (soundChannels < fewestSoundChannels)
        soundChannels = fewestSoundChannels;
    sound.Init(window.GetHandle(), soundChannels, mixRate);

    DigestExecutable(buildDigest);
    CollectSystemInfo(vendor.supportEmail.data, buildDigest, SHA1::digestSize);

    // Gives the shader manager its device, which the buffers created next need.
    CreateRenderStates();
    shaders.CreateVertexBuffers(sharedVertexKey, D3DLOCK_DISCARD, spriteVertexFormat, sharedVerticesPerBuffer,
                              sharedVertexBuffers);
    shaders.CreateIndexBuffer(131072);

    const ArchiveKey archiveKey = DeriveArchiveKey();
    loader.SetPackKey(archiveKey.data(), archiveKeyLength);
    ResourceMakers makers;
    makers.RegisterWith(loader);
    GetLoaderHooks().showError = ShowErrorWindow;
    loader.SetBaseDirectory(mediaFolder.data);
    loader.SetPackFile(packFile.data);
    loader.SetPathPrefix(vendor.locale.data);

    SaveDigest vendorDigest;
    // Reads through the loader, so it follows the loader's key, makers and paths; the saves in
    // turn need both digests.
    DigestVendorKey(loader, vendor.keyFile, vendorDigest);
    saves.Init(dataFolder.data, saveVersion, buildDigest, vendorDigest);
    // Runs before OnInit: sizes added there are not in the list unless the game enumerates again.
    EnumerateDisplayModes();

    IScene* pendingRoot = CreateRootScene();
    OnInit();
    Frame frame(window, scenes, sound, canvas, shaders, pendingRoot);
    // The opposite of the wanted value makes the first active pass apply the cursor set.
    frame.appliedCustomCursors = !customCursors;
    MakeLetterbox(frame.letterbox, screenWidth);
    // Millisecond timer resolution, so that the short sleeps of the frame cap come out close to
    // their length; timeEndPeriod below pairs with it.
    timeBeginPeriod(1);

    while (running && RunPass(frame)) {
    }

    scenes.changing = true;
    // The root is still null when the loop ended before any active pass.
    if (scenes.root)
        scenes.root->SceneExit();
    scenes.root = nullptr;
    timeEndPeriod(1);
    running = false;
    // Sounds stop before the resources are unloaded, and the sound system shuts down after that.
    // The library goes last, when nothing here uses it any more.
    sound.StopAll();
    loader.FinalizeLoading();
    loader.UnloadAll();
    sound.Shutdown();
    OnShutdown();
    window.Destroy();
    FreeLibrary(soundLibrary);
}
