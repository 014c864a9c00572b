#pragma once
// Adapter 0 as the stand-in reports it, and the format checks made against it.
#include "Port/d3d8/d3d8hooks.h"

namespace port::d3d8 {

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format);

// The display format can show the back-buffer format: windowed on the desktop format,
// full screen on the format of a listed mode.
bool CanPresent(const AdapterDescription& adapter, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                bool windowed);
bool IsBackBufferFormat(D3DFORMAT format);

} // namespace port::d3d8
