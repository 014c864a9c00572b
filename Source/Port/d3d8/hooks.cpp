// The device hooks of the tests.
#include "Port/d3d8/device.h"

namespace port::d3d8 {

// The cast gives null for a null pointer or another class of device, and then nothing happens.
void LoseDevice(IDirect3DDevice8* device, int lostReports)
{
    if (auto* ours = dynamic_cast<Device*>(device))
        ours->Lose(lostReports);
}

// Gives 0 for a null or foreign device too, so 0 alone does not prove that nothing is alive.
int CountLiveDefaultPoolObjects(IDirect3DDevice8* device)
{
    auto* ours = dynamic_cast<Device*>(device);
    return ours ? ours->Core().CountDefaultPool() : 0;
}

int CountLiveGlObjects(IDirect3DDevice8* device)
{
    auto* ours = dynamic_cast<Device*>(device);
    return ours ? ours->Core().CountGl() : 0;
}

int CountPaintedDraws(IDirect3DDevice8* device)
{
    auto* ours = dynamic_cast<Device*>(device);
    return ours ? ours->Queue().PaintedDraws() : 0;
}

} // namespace port::d3d8
