#pragma once
// A picture of a given size with nothing behind it, for tests that only read sizes.
#include "Strevan/Resources/itexture.h"

#include <cstdint>

class FakeTexture : public ITexture {
public:
    FakeTexture(const char* name, std::int32_t width, std::int32_t height)
        : ITexture(name), width_(width), height_(height)
    {
    }
    FakeTexture(std::int32_t width, std::int32_t height) : FakeTexture("", width, height) {}
    std::int32_t GetWidth() const override { return width_; }
    std::int32_t GetHeight() const override { return height_; }

private:
    std::int32_t width_, height_;
};
