#pragma once
// One floor plate of the blacksmith's puzzle: its centre, whether the knight has used it,
// and the plates it is linked to. The way home tries the links in slot order.
#include <cstdint>

struct BlacksmithPlate {
    static constexpr std::int32_t linkSlots = 4;
    static constexpr std::int32_t free = 0;
    static constexpr std::int32_t used = 1;
    static constexpr std::int32_t searched = 2; // on the path of the current way-home search

    float x;
    float y;
    std::int32_t use;
    std::int32_t index;
    std::int32_t links[linkSlots]; // -1: an empty slot

    bool IsLinkedTo(std::int32_t plate) const
    {
        for (const std::int32_t link : links)
            if (link == plate)
                return true;
        return false;
    }
};
