#pragma once
// Test aids of the Direct3D stand-in: the adapter it reports, a simulated device loss,
// painting only what is read, a recorder of the calls made, counts of the objects alive
// and the device in use.
#include "Port/d3d8/d3d8.h"

#include <string>
#include <vector>

namespace port::d3d8 {

// What adapter 0 reports. By default: SDL's desktop mode and display modes as
// X8R8G8B8, the colour texture formats, depth formats D16, D24X8 and D24S8.
struct AdapterDescription {
    bool available = true;      // false: Direct3DCreate8 returns null
    bool hardwareDevice = true; // false: GetDeviceCaps and CreateDevice fail
    D3DDISPLAYMODE desktop{};
    std::vector<D3DDISPLAYMODE> modes;
    std::vector<D3DFORMAT> textureFormats;
    std::vector<D3DFORMAT> depthFormats;
    D3DCAPS8 caps{};
};

AdapterDescription DefaultAdapterDescription();
// Replaces the adapter for every Direct3D object until ClearAdapterDescription.
void SetAdapterDescription(const AdapterDescription& description);
void ClearAdapterDescription();
AdapterDescription CurrentAdapterDescription();

// The next lostReports calls of TestCooperativeLevel or Present return
// D3DERR_DEVICELOST; later ones D3DERR_DEVICENOTRESET until a Reset succeeds.
void LoseDevice(IDirect3DDevice8* device, int lostReports);

// Objects in the default pool alive on the device (render-target surfaces count).
int CountLiveDefaultPoolObjects(IDirect3DDevice8* device);
// GL textures and buffers held for the device's objects, including those whose
// deletion waits for the next Present.
int CountLiveGlObjects(IDirect3DDevice8* device);

// While on, devices paint the draws of their back buffer only when its pixels are read or
// written (a render-target lock: screenshots), as painting each draw would have left them,
// and Present shows nothing of a frame not painted; a headless run then skips the cost
// of pixels nobody looks at. Off by default; applies from the next clear or draw on.
void SetPaintOnlyWhatIsRead(bool on);
bool PaintsOnlyWhatIsRead();
// Draws painted on the device's back buffer since it was made.
int CountPaintedDraws(IDirect3DDevice8* device);

// The device made last, while it lives (no reference is added); null without one.
IDirect3DDevice8* LatestDevice();

// One recorded call: its name, its numeric arguments in order (a matrix as its 16
// values row by row), and the object it was handed or made, if any.
struct RecordedCall {
    std::string name;
    std::vector<double> args;
    const void* object = nullptr;

    bool operator==(const RecordedCall&) const = default;
};

// Prints a call as "Name(arg, arg, ...)", followed by " @object" when it has one.
std::string ToString(const RecordedCall& call);

// Records the calls of every Direct3D object from any thread until StopRecording.
void StartRecording();
void StopRecording();
std::vector<RecordedCall> TakeRecordedCalls();

} // namespace port::d3d8
