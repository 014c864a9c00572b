#pragma once
// The inventory bar of the in-game panel. Only what the actions use of it: the requests
// to keep the bar raised, counted per frame.
#include <cstdint>

class PanelInventory {
public:
    std::int32_t keepOpenCount = 0; // requests in the current frame

    // Keeps the bar raised for the current frame.
    void KeepOpen() { ++keepOpenCount; }
    bool IsKeptOpen() const { return keepOpenCount > 0; }
    // The requests of the frame are spent.
    void NextFrame() { keepOpenCount = 0; }
};
