#pragma once
// A texture grid as the game loads pictures: one slice of that size, its slice a picture
// of the same name with nothing behind it.
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/faketexture.h"

#include <cstdint>

// Such a grid; its slice's picture takes another name when one is given (frames of one
// picture drawn as one, or a picture the game names at run time drawn under a test's name).
inline TextureGrid* MakeFakeGrid(const char* name, std::int32_t width, std::int32_t height,
                                 const char* pictureName = nullptr)
{
    auto* grid = new TextureGrid(name);
    grid->width = width;
    grid->height = height;
    *grid->slices.Add() = TextureSlice{new FakeTexture(pictureName ? pictureName : name, width, height), 0, 0, width, height, width, height};
    return grid;
}

// Such a grid, handed to the loader, which deletes it.
inline TextureGrid* AddFakeGrid(ResourceLoader& loader, const char* name, std::int32_t width, std::int32_t height,
                                const char* pictureName = nullptr)
{
    TextureGrid* grid = MakeFakeGrid(name, width, height, pictureName);
    loader.AddResource(grid);
    return grid;
}
