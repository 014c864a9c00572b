#pragma once
// The inventory bar of the in-game panel: a drawer along the bottom of the screen that
// rises when the pointer comes near, shows the carried items in nine scrolling slots with
// their counts, lets the player pick an item up (click, or press and drag) and drop it
// (a second click, or a release after a drag), publishes the item in the frame of the
// drop, flies unused items back and newly acquired ones in. The owner calls Setup, then
// every frame HandleInput (while its bar is open), Update, RenderBar and Render.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/effects/acquireitemeffect.h"
#include "Game/effects/spriteoutline.h"
#include "Game/gameui/buttonview.h"
#include "Game/gameui/panelinventoryitem.h"
#include "Game/gameui/panelinventoryslot.h"
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;
struct ItemInfo;

class PanelInventory : public IEffect {
public:
    static constexpr std::int32_t slotSize = 68;
    static constexpr std::int32_t slotPitch = 74;
    static constexpr std::int32_t visibleSlots = 9;
    static constexpr std::int32_t drawnSlots = 11; // the window and one beyond each end
    static constexpr std::int32_t flightCount = 4;
    static constexpr std::int32_t crankCount = 2;
    static constexpr float slotsLeft = 99;        // from the bar's left edge to slot 0
    static constexpr float rowCentre = 82;        // from the bar's top
    static constexpr float dragSeconds = 0.25f;   // a longer press drops on release
    static constexpr const char* invalidItemMessage = "PanelInventory > Invalid inventory item name.";

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    MemObjPoolFixed<PanelInventorySlot> entries;
    PanelInventorySlot published;
    HashMap<WideString, std::int32_t> index{512};
    MemObjPoolFixed<Sprite> itemSprites;
    MemObjPoolFixed<TextBox8> countBoxes;
    MemObjPoolFixed<AcquireItemEffect> flights;
    MemObjPoolFixed<PanelInventoryItem> cranks;
    Sprite bar;
    Sprite tooltipBacking;
    Sprite held;
    SpriteOutline heldOutline;
    TextBox8 tooltip;
    TextBox8 label;
    TextBox8 labelGlow;
    ButtonView leftArrow;
    ButtonView rightArrow;
    Sprite leftGlow;
    Sprite rightGlow;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t barWidth = 0;
    std::int32_t barHeight = 0;
    Vector2 downPosition;
    Vector2 upPosition;
    std::int32_t state = -1; // -1 off, 0 active
    float pulseClock = 0;
    Vector2 position;        // the bar's top left
    std::int32_t heldEntry = -1;
    std::int32_t hoverEntry = -1;
    std::int32_t pressedEntry = -1;   // a dropping press still down: its release publishes nothing
    std::int32_t returningEntry = -1;
    float pressClock = 0;
    std::int32_t scrollTarget = 0;    // offset of slot 0 in whole slots, min(0, 9 - n)..0
    float scrollPosition = 0;
    float scrollVelocity = 0;
    float verticalVelocity = 0;
    bool down = true;
    bool moving = false;
    bool overBar = false;
    bool keepOpen = false;
    bool overTarget = false;
    WideString publishedName; // only in the frame of a pick-up or drop

    PanelInventory();
    PanelInventory(const PanelInventory&) = delete;
    PanelInventory& operator=(const PanelInventory&) = delete;

    // The held item and its tooltip.
    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    // The bar's source of items: the game state's item records.
    virtual void GetItems(MemPodPool<ItemInfo*>& list);

    void Setup();
    void HandleInput();
    // The cranks, the bar, its label, the item sprites, the arrows and their glows, the
    // flights and the count boxes.
    void RenderBar();

    // Raises the bar in the next update.
    void KeepOpen() { keepOpen = true; }
    // The centre of the item's slot on the raised bar, even while the bar is down; (0, 0)
    // when the bar holds no item of exactly that name.
    Vector2 GetItemSlotPosition(const WideString& name) const;
    // The item's name in the frame of its drop, else null.
    const WideString* GetHeldItem() const;
    // While an item is held: its record at the pointer; else null.
    const PanelInventorySlot* GetHeldItemInfo();
    void SetHeldItemOverTarget(bool over);
    // After the scene tried the dropped item: an unused one flies home with fly, else
    // stays in the hand; a used-up one is gone.
    void ReturnHeldItem(bool fly);
    // Its name, and at x, y the screen point where the item was taken.
    void OnItemAcquired(const PanelInventorySlot& acquired);
    bool IsBusy() const;
    bool IsOverBar() const { return overBar; }

    // The shared physics accumulator starts empty again (tests).
    static void ResetPhysicsClock();

private:
    std::int32_t CountShown() const;
    void SynchroniseCounts();
    void ScrollRight(std::int32_t slots);
    void ScrollLeft(std::int32_t slots);
    void StopFlights();
    void FlyToSlot(std::int32_t entry, float fromX, float fromY, bool quick);
    void Publish(std::int32_t entry, float x, float y);
    // The hover entry under the pointer; a press picks it up unless it dropped an item.
    void PickUp(float mx, float my, bool droppedByPress);
    void SendHome();
    void RaiseOrLower();
    void StepPhysics(float seconds);
    // Returns the sprites drawn.
    std::int32_t PlaceItems(float mx, float my);
    // The item's picture, blend, anchor, scale and turn, at that alpha.
    void DressItemSprite(Sprite& sprite, const PanelInventorySlot& entry, float alpha);
    bool IsFlyingIntoSlot(std::int32_t slot) const;
    void TurnCranks(float seconds);
    void PlaceHeldOutline(float seconds);
    void PlaceTooltip(float mx, float my);
    // The arrows on the bar, enabled while there is somewhere to scroll.
    void PlaceArrows();
    void PlaceLabelAndArrows(float seconds, std::int32_t drawn);
    void SetUpEntries();
    void SetUpCranks();
    void SetUpArt();
    bool IsFlightActive() const;
};
