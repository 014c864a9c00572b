#pragma once
// The inventory item the pointer holds, as the inventory hands it to the actions.
#include "Strevan/Common/widestring.h"

#include <optional>

class MaskResource;
class PanelInventory;

struct HeldItem {
    WideString name;
    MaskResource* mask = nullptr; // its hot spot is the mask's centre
    float x = 0;                  // the pointer
    float y = 0;
};

// What an action's UseItem did with a held item. The item goes back to the inventory
// unless the result is dropKeptInHand.
inline constexpr int dropNotTaken = 1;    // no zone took it: the next action may
inline constexpr int dropRejected = 2;    // a zone refused it with a text
inline constexpr int dropAccepted = 3;
inline constexpr int dropKeptInHand = 4;  // accepted, and the player keeps holding it

// The item the bar holds on the pointer at (x, y); none while the bar holds nothing.
std::optional<HeldItem> HeldItemAt(PanelInventory& bar, float x, float y);
