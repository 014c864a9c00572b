#pragma once
// A display mode as the game process, the window and the canvas pass it around: always
// copied whole, reserved members included (nothing reads them; they count in ==).
#include "Strevan/Resources/pixelformat.h"

#include <cstdint>

struct DisplaySettings {
    // Values of vertexProcessing.
    static constexpr std::int32_t softwareVertexProcessing = 2;
    static constexpr std::int32_t hardwareVertexProcessing = 3;
    static constexpr std::int32_t mixedVertexProcessing = 4;

    std::int32_t reserved = 0;
    std::uint32_t width = 0; // the back buffer, in display pixels
    std::uint32_t height = 0;
    PixelFormat displayFormat;
    std::int32_t reservedAfterFormat[4] = {};
    bool windowed = true;
    bool depthBufferInUse = true; // written by the canvas
    PixelFormat depthFormat;      // written by the canvas
    std::uint32_t depthBits = 0;  // depth and stencil bits both 0: no depth buffer
    std::uint32_t stencilBits = 0;
    std::int32_t reservedAfterDepth[3] = {};
    bool reservedFlag = false;
    float reservedValue = 0.0f;
    std::int32_t vertexProcessing = 0; // 3 hardware, 4 mixed, anything else software

    bool operator==(const DisplaySettings&) const = default;
};
