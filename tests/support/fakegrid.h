#pragma once
// A texture grid as the game loads pictures: one slice of that size, its slice a picture
// of the same name with nothing behind it.
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/faketexture.h"

#include <cstdint>

// Such a grid, handed to the loader, which deletes it.
inline TextureGrid* AddFakeGrid(ResourceLoader& loader, const char* name, std::int32_t width, std::int32_t height)
{
    auto* grid = new TextureGrid(name);
    grid->width = width;
    grid->height = height;
    *grid->slices.Add() = TextureSlice{new FakeTexture(name, width, height), 0, 0, width, height, width, height};
    loader.AddResource(grid);
    return grid;
}
