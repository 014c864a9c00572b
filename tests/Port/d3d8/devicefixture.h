#pragma once
// A hidden OpenGL window with a windowed device on it, headless under SDL's offscreen
// driver, and helpers that draw quads and read the back buffer.
#include "Port/d3d8/d3d8.h"

#include <gtest/gtest.h>

#include <vector>

// The game's vertex: position, diffuse colour, one texture coordinate pair (FVF 0x142).
struct TestVertex {
    float x, y, z;
    DWORD diffuse;
    float u, v;
};
constexpr DWORD kTestVertexFormat = 0x142;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { OpenDevice(16, 16); }
    void TearDown() override;

    // A back buffer of the size, on a window of its own size unless one is given.
    void OpenDevice(UINT width, UINT height, int windowWidth = 0, int windowHeight = 0);
    void CloseDevice();

    // A texture of the given pixels (A8R8G8B8, rows top-down).
    IDirect3DTexture8* MakeTexture(UINT width, UINT height, const std::vector<DWORD>& argb,
                                   D3DPOOL pool = D3DPOOL_MANAGED, D3DFORMAT format = D3DFMT_A8R8G8B8);
    // Projection that maps back-buffer pixels (y down) to clip space, view identity.
    void UsePixelProjection();
    // A quad over the pixel rectangle with Direct3D's half-pixel shift, uv 0..u1, 0..v1,
    // drawn through an index buffer inside a scene.
    void DrawQuad(float left, float top, float right, float bottom, DWORD diffuse, float u1 = 1, float v1 = 1);
    // The back buffer as A8R8G8B8 values, rows top-down; Pixel reads one of them.
    std::vector<DWORD> ReadBackBuffer();
    DWORD Pixel(UINT x, UINT y);
    // Writes one back-buffer pixel through a lock of the render target.
    void WriteBackBufferPixel(LONG x, LONG y, DWORD argb);

    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
    WindowRecord window;
    UINT width = 0, height = 0;
};

// Channels of two colours within one step of each other.
::testing::AssertionResult ColoursNear(DWORD expected, DWORD actual, int tolerance = 1);
