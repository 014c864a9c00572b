#pragma once
// The values a device holds between draws: render states, stage states, transforms.
// Every value is kept; the pipeline reads the ones it honours.
#include "Port/d3d8/d3d8types.h"

#include <array>

namespace port::d3d8 {

struct DeviceState {
    std::array<DWORD, D3DRS_COUNT> renderStates{};
    std::array<std::array<DWORD, D3DTSS_COUNT>, D3DTEXTURE_STAGES> stageStates{};
    D3DMATRIX view{};
    D3DMATRIX projection{};
    DWORD vertexFormat = 0;
};

// Direct3D's values after device creation or a reset.
DeviceState DefaultDeviceState();

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

} // namespace port::d3d8
