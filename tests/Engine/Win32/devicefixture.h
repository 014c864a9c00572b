#pragma once
// The Direct3D canvas over SDL's offscreen driver, optionally with a windowed device on
// a hidden window and the shader manager, as start-up makes them.
#include "Port/d3d8/d3d8hooks.h"
#include "Port/w32/windowrecord.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class DeviceTest : public testing::Test {
protected:
    // The canvas past Init: the Direct3D object, no device. The adapter description,
    // when given, is set first.
    void SetUp() override;
    void TearDown() override;
    void MakeCanvas(const port::d3d8::AdapterDescription* adapter = nullptr);

    // A windowed device of the size and the shader manager; no presets yet.
    void OpenDevice(std::uint32_t width, std::uint32_t height);
    // The back buffer as A8R8G8B8 values, rows top-down.
    std::vector<DWORD> ReadBackBuffer();

    WindowRecord record;
    DisplaySettings settings;
    std::unique_ptr<CanvasDX> canvas;
    std::unique_ptr<ShaderManagerDX> shaders;
};
