#pragma once
// The D3DX 8 helpers the game calls: textures from image files in memory, image
// information, matrix product and saving a surface as a BMP file.
#include "Port/d3d8/d3d8.h"

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFF; // a size taken from the file, or the default filter
constexpr DWORD D3DX_FILTER_NONE = 1;     // no scaling: the picture sits top-left
constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
};

struct D3DXMATRIX : D3DMATRIX {};

// Sides are rounded up to powers of two; D3DFMT_UNKNOWN makes A8R8G8B8.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

// PNG, JPEG, TGA, BMP and DDS files; anything else is D3DXERR_INVALIDDATA.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT length, D3DXIMAGE_INFO* info);

// width, height D3DX_DEFAULT: the picture's size rounded up to powers of two. The
// default filter scales the picture onto the texture; D3DX_FILTER_NONE puts it
// top-left over transparent black. D3DFMT_UNKNOWN: A8R8G8B8 for a picture with alpha,
// else X8R8G8B8. One level; the colour key is not applied. info gets the file's size.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT length, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                            IDirect3DTexture8** texture);

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);

// Writes the surface, or its rectangle, as a 24-bit bottom-up BMP file.
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface8* surface,
                               const PALETTEENTRY* palette, const RECT* rect);
