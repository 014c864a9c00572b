// The screen metrics of the window layer: the adapter's desktop mode.
#include "Port/w32/systemmetrics.h"

#include "Port/d3d8/d3d8hooks.h"

int GetSystemMetrics(int index)
{
    const port::d3d8::AdapterDescription adapter = port::d3d8::CurrentAdapterDescription();
    switch (index) {
    case SM_CXSCREEN:
        return static_cast<int>(adapter.desktop.Width);
    case SM_CYSCREEN:
        return static_cast<int>(adapter.desktop.Height);
    default:
        return 0;
    }
}
