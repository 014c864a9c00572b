#include "Port/e2e/driver.h"

#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3dx/d3dx8.h"
#include "Port/fmod/testhooks.h"
#include "Port/w32/affinity.h"
#include "Port/w32/debugoutput.h"
#include "Port/w32/threads.h"
#include "Port/w32/windowhooks.h"
#include "Port/w32/windowmessages.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace port::e2e {
namespace {

constexpr int badSetupStatus = 2;
// A thread that takes longer holds up its frame no more; the run goes on without it.
constexpr std::chrono::milliseconds kLongestThreadWait{60000};

std::atomic<Driver*> activeDriver{nullptr};

// The driver StartFromEnvironment started, for the rest of the process; made on the
// first call, so that it ends at exit before what it uses.
std::unique_ptr<Driver>& StartedDriver()
{
    static std::unique_ptr<Driver> driver;
    return driver;
}

// The back buffer of the device in use as a 24-bit BMP, as the game's screenshots are made.
bool WriteShot(const std::string& path)
{
    IDirect3DDevice8* device = d3d8::LatestDevice();
    IDirect3DSurface8* target = nullptr;
    if (!device || device->GetRenderTarget(&target) < 0 || !target)
        return false;
    const HRESULT saved = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, target, nullptr, nullptr);
    target->Release();
    return saved >= 0;
}

// "<width>x<height>" as the desktop the adapter reports, with a display mode of that
// size and a work area of the whole desktop, so a headless run gets the display a
// player's desktop would give.
bool SetDesktopSize(const char* text, std::string& error)
{
    unsigned width = 0, height = 0;
    char end = 0;
    if (std::sscanf(text, "%ux%u%c", &width, &height, &end) != 2 || width < 640 || height < 480 || width > 8192 ||
        height > 8192) {
        error = std::string("ORVENDEL_E2E_DESKTOP: expected <width>x<height> from 640x480 to 8192x8192, not \"") +
                text + "\"";
        return false;
    }
    d3d8::AdapterDescription adapter = d3d8::DefaultAdapterDescription();
    adapter.desktop.Width = width;
    adapter.desktop.Height = height;
    adapter.modes.push_back(adapter.desktop);
    d3d8::SetAdapterDescription(adapter);
    const RECT workArea{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    SetWorkArea(&workArea);
    return true;
}

// "every" paints every frame; "read" (or nothing) only the pixels read.
bool SetPainting(const char* text, std::string& error)
{
    const std::string_view painting = text ? text : "";
    if (painting != "every" && painting != "read" && !painting.empty()) {
        error = "ORVENDEL_E2E_PAINT: expected \"every\" or \"read\", not \"" + std::string(painting) + "\"";
        return false;
    }
    d3d8::SetPaintOnlyWhatIsRead(painting != "every");
    return true;
}

} // namespace

Driver::Driver(std::vector<ScriptEvent> script) : script_(std::move(script)) {}

std::unique_ptr<Driver> Driver::Start(std::vector<ScriptEvent> script, const char* logPath, std::string& error)
{
    std::unique_ptr<Driver> driver(new Driver(std::move(script)));
    if (logPath) {
        driver->log_ = FrameLog::Open(logPath, driver->clock_);
        if (!driver->log_) {
            error = std::string(logPath) + ": cannot write the log";
            return nullptr;
        }
    }
    activeDriver = driver.get();
    SetMessagePumpHook(OnPump);
    if (driver->log_)
        SetDebugTextListener(OnDebugText);
    return driver;
}

Driver::~Driver()
{
    if (activeDriver != this)
        return;
    SetDebugTextListener(nullptr);
    SetMessagePumpHook(nullptr);
    activeDriver = nullptr;
}

void Driver::OnPump(UINT removal)
{
    Driver* driver = activeDriver;
    if (driver && !(removal & PM_REMOVE))
        driver->BeginFrame();
}

void Driver::OnDebugText(const char* text)
{
    if (Driver* driver = activeDriver)
        driver->log_->Write(text);
}

void Driver::BeginFrame()
{
    // Work the game left to its threads (loads) ends before the next frame, so that it
    // takes the same frames on a fast machine as on a slow one.
    if (!WaitForStartedThreads(kLongestThreadWait)) {
        const std::string stall = "threads still run after " + std::to_string(kLongestThreadWait.count()) +
                                  " ms, in frame " + std::to_string(Frame() + 1);
        std::fprintf(stderr, "ORVENDEL_E2E: %s\n", stall.c_str());
        Log("e2e: " + stall + "\n");
    }
    const int frame = clock_.BeginFrame();
    for (int key : keysDown_)
        input_.Key(key, false);
    keysDown_.clear();
    for (; next_ < script_.size() && script_[next_].frame <= frame; ++next_)
        Apply(script_[next_]);
    if (!toType_.empty()) {
        input_.Type(toType_.front());
        toType_.pop_front();
    }
}

void Driver::Apply(const ScriptEvent& event)
{
    Log("e2e: " + Script::Describe(event) + "\n");
    switch (event.kind) {
    case ScriptEvent::Kind::Move:
        input_.Move(event.x, event.y);
        break;
    case ScriptEvent::Kind::ButtonDown:
    case ScriptEvent::Kind::ButtonUp:
        input_.Button(event.rightButton, event.kind == ScriptEvent::Kind::ButtonDown);
        break;
    case ScriptEvent::Kind::ShiftDown:
    case ScriptEvent::Kind::ShiftUp:
        input_.Shift(event.kind == ScriptEvent::Kind::ShiftDown);
        break;
    case ScriptEvent::Kind::Wheel:
        input_.Wheel(event.notches);
        break;
    case ScriptEvent::Kind::Key:
        input_.Key(event.virtualKey, true);
        keysDown_.push_back(event.virtualKey);
        break;
    case ScriptEvent::Kind::Text:
        for (std::string& character : SplitCharacters(event.text))
            toType_.push_back(std::move(character));
        break;
    case ScriptEvent::Kind::Pace:
        clock_.SetPace(event.pace);
        break;
    case ScriptEvent::Kind::Shot:
        if (!WriteShot(event.file)) {
            const std::string failure = "cannot write the shot " + event.file + " in frame " + std::to_string(Frame());
            std::fprintf(stderr, "ORVENDEL_E2E: %s\n", failure.c_str());
            Log("e2e: " + failure + "\n");
        }
        break;
    case ScriptEvent::Kind::Quit:
        input_.Close();
        break;
    }
}

void Driver::Log(const std::string& line)
{
    if (log_)
        log_->Write(line);
}

int StartFromEnvironment()
{
    // One driver at a time: one started before ends first, its clock and hooks with it.
    EndStartedDriver();
    const char* scriptPath = std::getenv("ORVENDEL_E2E");
    if (!scriptPath || !*scriptPath)
        return 0;
    std::vector<ScriptEvent> script;
    std::string error;
    const char* desktop = std::getenv("ORVENDEL_E2E_DESKTOP");
    if ((!desktop || SetDesktopSize(desktop, error)) && SetPainting(std::getenv("ORVENDEL_E2E_PAINT"), error) &&
        Script::Load(scriptPath, script, error))
        StartedDriver() = Driver::Start(std::move(script), std::getenv("ORVENDEL_E2E_LOG"), error);
    if (StartedDriver()) {
        AffinityHook::LeaveThreadsUnpinned();
        fmod::KeepToTheClock(true);
        return 0;
    }
    std::fprintf(stderr, "ORVENDEL_E2E: %s\n", error.c_str());
    return badSetupStatus;
}

void EndStartedDriver()
{
    StartedDriver().reset();
}

} // namespace port::e2e
