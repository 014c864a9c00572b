#pragma once
// An anchor of the spider cave's web. Each link names the neighbouring anchor while the
// thread to it is whole, and holds the bitwise complement of that index (-1 - index)
// while the thread is cut, so the neighbour can be restored from it.
#include <cstdint>

struct WebNode {
    float x = 0;
    float y = 0;
    std::int32_t index = -1;
    std::int32_t links[2] = {-1, -1};

    static bool IsWhole(std::int32_t link) { return link >= 0; }
    bool BothWhole() const { return IsWhole(links[0]) && IsWhole(links[1]); }
    // The slot holding that value: slot 0 when it does, else slot 1.
    std::int32_t& SlotHolding(std::int32_t value) { return links[0] == value ? links[0] : links[1]; }
};
