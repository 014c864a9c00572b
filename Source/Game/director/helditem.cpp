/*
 * Copies the inventory bar's held slot, together with the pointer's position, into the HeldItem
 * that actions test against their zones.
 */
#include "Game/director/helditem.h"

#include "Game/gameui/panelinventory.h"

std::optional<HeldItem> HeldItemAt(PanelInventory& bar, float x, float y)
{
    const PanelInventorySlot* slot = bar.GetHeldItemInfo();
    if (!slot)
        return std::nullopt;
    HeldItem item;
    item.name.Assign(slot->name);
    item.mask = slot->mask;
    item.x = x;
    item.y = y;
    return item;
}
