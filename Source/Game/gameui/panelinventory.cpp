/*
 * Runs the inventory bar at the foot of the screen: it slides up on demand, scrolls its slots, and
 * lets an item be picked up, carried and offered to the game. Setup copies the game state's items
 * into entries, and SynchroniseCounts refreshes their counts and slots by name from then on.
 * HandleInput finds what is hovered, held or published; Update reads those results, steps the
 * springs and commits the sprites; RenderBar and Render draw them. A published name lasts only
 * until the next Update or HandleInput, so the game must read it in between.
 */
#include "Game/gameui/panelinventory.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/panellayout.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* panelInventorySource = "Source/Game/gameui/panelinventory";
constexpr const char* barArt = "ui_inventory";
constexpr float barSpeed = 400;          // pixels per second from either end
constexpr float barSound = 0.5f;         // volume of the up and down sounds
// At unit mass a spring of 460 is critically damped at 2 * sqrt(460), about 42.9, so a damping of
// 31 lets the scroll swing slightly past its target. The bar's pair, 300 and 40, lies above its
// critical 34.6 and does not oscillate.
constexpr float scrollSpring = 460;
constexpr float scrollDamping = 31;
constexpr float barSpring = 300;
constexpr float barDamping = 40;
constexpr std::uint32_t silhouetteColour = 0xFF0F0500;
constexpr std::uint32_t outlineColour = 0xFF29FFC5;
constexpr float outlineFadeSeconds = 0.2f;
constexpr float outlineMaxAlpha = 0.85f;
constexpr float gearRatio = -1.2307693f; // 32 to 26 teeth
constexpr float crankGearAngle[PanelInventory::crankCount] = {DegToRad(4), DegToRad(176)};
constexpr std::int32_t crankFrames = 14;

// Every inventory panel steps its springs from this one accumulator.
float physicsClock = 0;

// Pieces the bar shows: evidence and elements never show.
std::int32_t ShownCount(const ItemInfo& item)
{
    return item.type == itemEvidence || item.type == itemElement ? 0 : item.held;
}

// The item's place in the game state's inventory, -1 while it is not there.
std::int32_t InventorySlot(const ItemInfo& item)
{
    return item.type == itemInventory && item.held > 0 ? item.inventorySlot : -1;
}

} // namespace

// Drops the time left over from earlier steps, for all panels at once.
void PanelInventory::ResetPhysicsClock() { physicsClock = 0; }

PanelInventory::PanelInventory()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void PanelInventory::GetItems(MemPodPool<ItemInfo*>& list)
{
    // Without a game state the list stays as the caller passed it, here empty, and the loops over
    // it do nothing.
    if (GameState* game = GetGameState())
        game->GetItems(list);
}

void PanelInventory::Stop()
{
    // A negative state turns off Update, RenderBar and Render. Entries and sprites stay in their
    // pools until the next Setup clears them.
    state = -1;
    heldEntry = returningEntry = -1;
    overBar = keepOpen = false;
}

// The order matters: the bar's image gives barWidth, which SetUpCranks needs, and the entries must
// exist before CountShown.
void PanelInventory::Setup()
{
    Stop();
    publishedName.Assign(u"");
    bar.SetImageRect(FindTexture(barArt), 160, 0, 864, 128);
    bar.SetAnchor(0, 0);
    pulseClock = pressClock = 0;
    heldEntry = hoverEntry = pressedEntry = returningEntry = -1;
    state = 0;
    downPosition = Vector2{panelOriginX, panelOriginY};
    upPosition = Vector2{panelOriginX, panelRaisedY};
    position = downPosition;
    down = true;
    moving = overTarget = false;
    offsetX = offsetY = 0;
    barWidth = static_cast<std::int32_t>(bar.image.frameWidth);
    barHeight = static_cast<std::int32_t>(bar.image.frameHeight);
    SetUpEntries();
    flights.Clear();
    for (std::int32_t i = 0; i < flightCount; ++i)
        flights.Add();
    SetUpCranks();
    SetUpArt();
    const std::int32_t n = CountShown();
    // A scroll target is zero or negative: the number of slots the row is shifted left. With three
    // more items than visibleSlots it starts at -3, showing the end of the row, and scrollPosition
    // starts there too, so nothing slides on opening.
    scrollTarget = n <= visibleSlots ? 0 : visibleSlots - n;
    scrollPosition = static_cast<float>(scrollTarget);
    scrollVelocity = 0;
    // A click before the first update must not find the arrows at the screen's corner.
    PlaceArrows();
}

void PanelInventory::SetUpEntries()
{
    entries.Clear();
    index.Clear();
    MemPodPool<ItemInfo*> items;
    GetItems(items);
    for (std::int32_t i = 0; i < items.count; ++i) {
        const ItemInfo& item = *items[i];
        PanelInventorySlot& entry = *entries.Add();
        // The index stores the entry's place in the pool. Both are cleared and filled together, so
        // i is right for both.
        index.Set(item.name, i);
        entry.name = item.name;
        entry.image = ResourceLoader::Instance()->FindPictureByWideName(item.name.data);
        // The cast gives null when the resource is not a mask, and the size then comes from the
        // picture.
        entry.mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->FindByWideName(item.maskName.data));
        float size = slotSize;
        if (entry.mask)
            size = static_cast<float>(std::max(entry.mask->width, entry.mask->height));
        else if (entry.image)
            size = static_cast<float>(std::max(entry.image->GetWidth(), entry.image->GetHeight()));
        // The larger side is fitted to the slot: art twice as large as slotSize gets 0.5. A size
        // of zero would divide by zero, so it gets 1.
        entry.scale = size > 0 ? slotSize / size : 1;
        entry.count = ShownCount(item);
        entry.maxCount = item.maxCount;
        entry.slot = InventorySlot(item);
        entry.rotation = 0;
    }
}

// Answers for the raised bar even while it is down, but follows the scroll as it moves. A name
// that is unknown or has no slot gives a default Vector2, which the caller can't tell from a real
// position by type.
Vector2 PanelInventory::GetItemSlotPosition(const WideString& name) const
{
    for (std::int32_t i = 0; i < entries.count; ++i) {
        const PanelInventorySlot& entry = entries[i];
        if (entry.slot >= 0 && entry.name.Equals(name))
            return Vector2{(static_cast<float>(entry.slot) + scrollPosition + 0.5f) * slotPitch + position.x +
                               slotsLeft + static_cast<float>(offsetX),
                           panelRaisedY + rowCentre + static_cast<float>(offsetY)};
    }
    return Vector2{};
}

std::int32_t PanelInventory::CountShown() const
{
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < entries.count; ++i)
        n += entries[i].count >= 1 ? 1 : 0;
    return n;
}

// Updates entries but never adds or removes any: an item that was not there at Setup raises an
// error, and an entry whose item has left the list keeps its last count.
void PanelInventory::SynchroniseCounts()
{
    MemPodPool<ItemInfo*> items;
    GetItems(items);
    for (std::int32_t i = 0; i < items.count; ++i) {
        const ItemInfo& item = *items[i];
        const std::int32_t handle = index.Find(item.name);
        if (handle == -1)
            RaiseError(invalidItemMessage, panelInventorySource, __LINE__);
        PanelInventorySlot& entry = entries[index.Entry(handle).value];
        const std::int32_t count = ShownCount(item);
        // When the last piece of an item goes, the row may close up, while a flight's end point
        // and slot number were worked out at its start. All flights stop rather than land in a
        // wrong slot.
        if (entry.count > 0 && count < 1)
            StopFlights();
        entry.count = count;
        entry.slot = InventorySlot(item);
    }
}

void PanelInventory::StopFlights()
{
    for (std::int32_t i = 0; i < flights.count; ++i)
        flights[i].Stop();
}

bool PanelInventory::IsFlightActive() const
{
    for (std::int32_t i = 0; i < flights.count; ++i)
        if (flights[i].state >= 0)
            return true;
    return false;
}

// Moves the target down to visibleSlots - n at the lowest. With three items too many the limit is
// -3, so from -2 a scroll by 2 ends at -3, not -4. When everything fits, the limit is 0. Flights
// stop because they aim at slots as placed by the old target.
void PanelInventory::ScrollRight(std::int32_t slots)
{
    const std::int32_t n = CountShown();
    scrollTarget = std::max(scrollTarget - slots, n > visibleSlots ? visibleSlots - n : 0);
    StopFlights();
}

void PanelInventory::ScrollLeft(std::int32_t slots)
{
    scrollTarget = std::min(scrollTarget + slots, 0);
    StopFlights();
}

// The end point uses scrollTarget and upPosition, not the moving scrollPosition and position, so
// the flight meets its slot where it will be once both springs have settled. The entry must have a
// slot; a slot of -1 would aim one place to the left.
void PanelInventory::FlyToSlot(std::int32_t entry, float fromX, float fromY, bool quick)
{
    const PanelInventorySlot& item = entries[entry];
    const float toX = (static_cast<float>(scrollTarget + item.slot) + 0.5f) * slotPitch + upPosition.x + slotsLeft +
                      static_cast<float>(offsetX);
    const float toY = panelRaisedY + rowCentre + static_cast<float>(offsetY);
    AcquireItemEffect* flight = nullptr;
    for (std::int32_t i = 0; i < flights.count && !flight; ++i)
        if (flights[i].state < 0)
            flight = &flights[i];
    // With every flight in use, the one that has run longest is started anew.
    if (!flight) {
        flight = &flights[0];
        for (std::int32_t i = 1; i < flights.count; ++i)
            if (flights[i].GetElapsed() > flight->GetElapsed())
                flight = &flights[i];
    }
    flight->Start(item.image, item.mask, fromX, fromY, toX, toY, item.scale, quick, 0);
    flight->SetItemIndex(item.slot);
}

// Only the name and position of the argument are used; count and slot come from the game state.
// The counts are refreshed first because a newly found item has no slot in entries until then.
void PanelInventory::OnItemAcquired(const PanelInventorySlot& acquired)
{
    SynchroniseCounts();
    const std::int32_t handle = index.Find(acquired.name);
    if (handle == -1)
        return;
    const std::int32_t entry = index.Entry(handle).value;
    const std::int32_t slot = entries[entry].slot;
    const std::int32_t before = scrollTarget;
    // Scrolls just far enough to bring the slot into the window. With scrollTarget at -3, slot 1
    // would stand at -2, so the target becomes -1 and the slot stands at 0, the left end.
    if (slot + scrollTarget < 0)
        scrollTarget = -slot;
    else if (slot + scrollTarget > visibleSlots - 1)
        scrollTarget = visibleSlots - 1 - slot;
    // Must come before FlyToSlot, or the new flight would be stopped with the old ones.
    if (scrollTarget != before)
        StopFlights();
    FlyToSlot(entry, acquired.x, acquired.y, false);
    PlaySfxEx("sfx.invfound", 0.7f, ScreenXToPan(acquired.x), 0);
}

const WideString* PanelInventory::GetHeldItem() const { return publishedName.count > 0 ? &publishedName : nullptr; }

// The result points at a member that the next call or Publish overwrites, so copy what must last.
// Its position is that of the sprite in the hand, not of the slot.
const PanelInventorySlot* PanelInventory::GetHeldItemInfo()
{
    if (heldEntry < 0)
        return nullptr;
    published = entries[heldEntry];
    published.x = held.x;
    published.y = held.y;
    return &published;
}

// Only steers the outline's fade in PlaceHeldOutline; it does not drop or publish the item.
void PanelInventory::SetHeldItemOverTarget(bool over) { overTarget = over && heldEntry >= 0 && heldEntry < entries.count; }

bool PanelInventory::IsBusy() const { return heldEntry >= 0 || leftArrow.IsHeld() || rightArrow.IsHeld(); }

// Offers the item without letting go of it: heldEntry stays set until ReturnHeldItem or SendHome
// clears it.
void PanelInventory::Publish(std::int32_t entry, float x, float y)
{
    publishedName = entries[entry].name;
    published = entries[entry];
    published.x = x;
    published.y = y;
}

// The held item flies back to its slot, quick.
void PanelInventory::SendHome()
{
    // The flight needs heldEntry, so it starts before the hand is emptied. returningEntry then
    // tells PlaceItems to keep the silhouette in the slot until the flight ends.
    FlyToSlot(heldEntry, held.x, held.y, true);
    returningEntry = heldEntry;
    heldEntry = -1;
    PlaySfx("sfx.invreturn", 0);
}

void PanelInventory::ReturnHeldItem(bool fly)
{
    if (heldEntry < 0)
        return;
    const GameState* game = GetGameState();
    const ItemInfo* item = game ? game->FindItem(entries[heldEntry].name) : nullptr;
    // An unchanged count means that the item was not used: it flies home, or stays in the hand
    // when fly is false. If the entry says 2 and the game now says 1, a piece was spent and the
    // hand is just emptied. This works only until the next SynchroniseCounts, which makes the two
    // counts equal again.
    if (item && item->held != 0 && item->held == entries[heldEntry].count) {
        if (!fly)
            return;
        publishedName.Assign(u"");
        SendHome();
        mouse->MarkCursorUnset();
        mouse->ClearUnsetCursor();
        return;
    }
    heldEntry = returningEntry = -1;
    mouse->MarkCursorUnset();
    mouse->ClearUnsetCursor();
}

void PanelInventory::SetUpCranks()
{
    ITexture* art = FindTexture(barArt);
    ITexture* crankArt = FindTexture("ui_crankanim");
    // Both cranks share one random start, so they turn in step. Despite its name, speed is a
    // running total of turn, as TurnCranks shows.
    const float startSpeed = globalRng.NextFloat();
    cranks.Clear();
    for (std::int32_t i = 0; i < crankCount; ++i) {
        PanelInventoryItem& crank = *cranks.Add();
        SetGridImage(crank.handle, crankArt, 64, 64, crankFrames, 4, 4);
        crank.handle.SetAnchor(i == 0 ? 1.0f : 0.0f, 0.5f);
        crank.handle.SetFlipX(i == 1);
        crank.gearA.SetImageRect(art, 0, 40, 40, 40);
        crank.gearA.SetAnchor(0.5f, 0.5f);
        crank.gearB.SetImageRect(art, 0, 0, 40, 40);
        crank.gearB.SetAnchor(0.5f, 0.5f);
        crank.crankPosition = Vector2{i == 0 ? 316.0f : static_cast<float>(barWidth) - 316, 22};
        crank.gearAPosition = Vector2{crank.crankPosition.x, crank.crankPosition.y + 9};
        // The left crank's second gear lands at 316 + cos(4°) * 29, about 344.9, and 31 - sin(4°)
        // * 29, about 29.0. With 176° the right crank mirrors this.
        crank.gearBPosition = Vector2{crank.gearAPosition.x + std::cos(crankGearAngle[i]) * 29,
                                      crank.gearAPosition.y - std::sin(crankGearAngle[i]) * 29};
        crank.speed = crank.smoothSpeed = startSpeed;
    }
}

void PanelInventory::SetUpArt()
{
    ITexture* art = FindTexture(barArt);
    Font* talking = FindFont("font_talking");
    itemSprites.Clear();
    countBoxes.Clear();
    // Sprite and count box with the same index serve the same item; PlaceItems hands them out
    // afresh each frame.
    for (std::int32_t i = 0; i < drawnSlots; ++i) {
        Sprite& sprite = *itemSprites.Add();
        sprite.SetBlend(1, tintedBlend);
        sprite.SetColor(silhouetteColour);
        // Layer 0 is the picture and layer 1 its silhouette. Both stay hidden until PlaceItems
        // raises them.
        sprite.SetAlpha(0, 0);
        sprite.SetAlpha(1, 0);
        TextBox8& box = *countBoxes.Add(talking, 0x12u);
        box.SetAlpha(0);
    }
    held.SetImageRect(nullptr, 0, 0, 1, 1);
    held.SetAlpha(0, 0);
    heldOutline.Setup(&held, 2, outlineColour, additiveTinted);
    heldOutline.SetAlpha(0);
    heldOutline.SetVisible(false);
    tooltipBacking.SetImageRect(nullptr, 0, 0, 1, 1);
    tooltipBacking.SetBlend(0, tintedBlend);
    tooltipBacking.SetAnchor(0.5f, 0.5f);
    tooltipBacking.SetColor(0xFF000000);
    tooltipBacking.SetAlpha(0, 0);
    tooltip.SetFont(talking);
    tooltip.SetFlags(0x24);
    tooltip.SetRect(-128, -16, 256, 32);
    tooltip.SetAlpha(0);
    WideString text;
    ExpandStringVar(u"Panel_Inventory", text);
    // The glow has the same text and rectangle as the label, so it lies exactly over it once
    // PlaceLabelAndArrows gives it the same position.
    for (TextBox8* box : {&label, &labelGlow}) {
        box->SetFlags(0x24);
        box->SetPixelSnap(false);
        box->SetRect(-2, 0, 160, 26);
        box->SetText(text.data);
    }
    label.SetFont(FindFont("font_panelui"));
    labelGlow.SetFont(FindFont("font_paneluiover"));
    labelGlow.SetBlend(additiveBlend);
    labelGlow.SetAlpha(0);
    for (ButtonView* arrow : {&leftArrow, &rightArrow}) {
        arrow->Reset();
        arrow->SetAlpha(0);
        arrow->SetElementImageRect(ButtonView::stateNormal, art, 40, 40, 64, 40, alphaBlend);
        arrow->SetElementImageRect(ButtonView::stateOver, art, 40, 80, 64, 40, 4);
        arrow->SetElementImageRect(ButtonView::stateDown, art, 40, 80, 64, 40, 4);
        arrow->SetElementImageRect(ButtonView::stateDisabled, art, 40, 0, 64, 40, alphaBlend);
    }
    rightArrow.SetFlip(true, false);
    for (Sprite* glow : {&leftGlow, &rightGlow}) {
        glow->SetImageRect(art, 40, 80, 64, 40);
        glow->SetBlend(0, alphaBlend);
        glow->SetAlpha(0, 0);
    }
    rightGlow.SetFlipX(true);
}

// The steps depend on each other: counts are refreshed before the scroll is limited, the springs
// move before anything is placed, and PlaceItems dresses the held sprite before PlaceHeldOutline
// takes its position.
void PanelInventory::Update(float seconds)
{
    if (state < 0)
        return;
    float pointer[2] = {static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                        static_cast<float>(mouse->GetAxis(MouseDevice::axisY))};
    ScreenToWorld(pointer);
    publishedName.Assign(u"");
    RaiseOrLower();
    for (std::int32_t i = 0; i < flights.count; ++i)
        if (flights[i].IsActive())
            flights[i].Update(seconds);
    if (!IsFlightActive())
        returningEntry = -1;
    SynchroniseCounts();
    const std::int32_t n = CountShown();
    // Items may have gone since the last frame. If the row shrinks from three items too many to
    // one, a target of -3 is pulled back to -1.
    scrollTarget = n <= visibleSlots ? 0 : std::max(scrollTarget, visibleSlots - n);
    pulseClock += seconds;
    pressClock += seconds;
    StepPhysics(seconds);
    const std::int32_t drawn = PlaceItems(pointer[0], pointer[1]);
    TurnCranks(seconds);
    PlaceHeldOutline(seconds);
    PlaceTooltip(pointer[0], pointer[1]);
    PlaceLabelAndArrows(seconds, drawn);
}

void PanelInventory::RaiseOrLower()
{
    const bool wanted = overBar || keepOpen || heldEntry >= 0 || IsFlightActive();
    if (wanted && down) {
        down = false;
        // The first push is in proportion to the way left: -400 from the bottom, -200 from
        // halfway, so a bar turned round midway does not leap. The spring in StepPhysics takes
        // over from there.
        verticalVelocity = (panelRaisedY - position.y) * -barSpeed / (panelRaisedY - panelOriginY);
        PlaySfxEx("sfx.inventoryup", barSound, centrePan, 0);
    } else if (!wanted && !down) {
        down = true;
        verticalVelocity = (panelOriginY - position.y) * barSpeed / (panelOriginY - panelRaisedY);
        PlaySfxEx("sfx.inventorydown", barSound, centrePan, 0);
    }
    // The request holds for one update, so whoever wants the bar kept up must set it again each
    // frame.
    keepOpen = false;
}

// Springs are stepped in fixed lengths so that their motion does not hang on one long frame. Time
// shorter than a step stays in physicsClock for the next call.
void PanelInventory::StepPhysics(float seconds)
{
    const float step = FixedStepLength(seconds);
    const float target = down ? panelOriginY : panelRaisedY;
    physicsClock += seconds;
    while (physicsClock >= step) {
        physicsClock -= step;
        const float scrollAcceleration =
            (static_cast<float>(scrollTarget) - scrollPosition) * scrollSpring - scrollVelocity * scrollDamping;
        scrollPosition += step * scrollVelocity + 0.5f * step * step * scrollAcceleration;
        scrollVelocity += step * scrollAcceleration;
        const float barAcceleration = (target - position.y) * barSpring - verticalVelocity * barDamping;
        position.y += step * verticalVelocity + 0.5f * step * step * barAcceleration;
        verticalVelocity += step * barAcceleration;
        // Stops the bar at its target should the starting push carry it past. The scroll has no
        // such stop.
        if ((down && position.y > target) || (!down && position.y < target))
            position.y = target;
    }
    // PlaceTooltip hides its text while this is set.
    moving = !(verticalVelocity < 1 && std::fabs(position.y - target) < 1);
}

// Resets everything that PlaceItems may have changed on this sprite for another item in the last
// frame. The caller still has to set the position and commit.
void PanelInventory::DressItemSprite(Sprite& sprite, const PanelInventorySlot& entry, float alpha)
{
    if (entry.image) {
        SetWholeImage(sprite, entry.image);
        sprite.SetBlend(0, alphaBlend);
    } else {
        sprite.SetImageRect(nullptr, 0, 0, slotSize, slotSize);
        sprite.SetBlend(0, vertexColourBlend);
    }
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetAlpha(0, alpha);
    sprite.SetAlpha(1, 0);
    sprite.SetScale(entry.scale, entry.scale);
    sprite.SetRotation(entry.rotation);
}

std::int32_t PanelInventory::PlaceItems(float mx, float my)
{
    std::int32_t drawn = 0;
    for (std::int32_t i = 0; i < entries.count; ++i) {
        PanelInventorySlot& entry = entries[i];
        if (entry.slot < 0)
            continue;
        // Drawing follows scrollPosition, which slides, while v below follows scrollTarget and
        // decides which items are drawn at all.
        const float place = static_cast<float>(entry.slot) + scrollPosition;
        entry.x = (place + 0.5f) * slotPitch + position.x + slotsLeft + static_cast<float>(offsetX);
        entry.y = position.y + rowCentre + static_cast<float>(offsetY);
        if (i == heldEntry) {
            // In the hand whether or not its slot is in the window.
            DressItemSprite(held, entry, 1);
            held.SetPosition(mx, my, 0);
        }
        const std::int32_t v = entry.slot + scrollTarget;
        // One slot beyond each end is let through, so an item can fade while it slides out. The
        // last test keeps drawn inside the sprite and box pools.
        if (entry.count == 0 || v < -1 || v > visibleSlots || drawn >= drawnSlots)
            continue;
        float alpha = 1;
        // Items fade near the ends: at place -0.5, half a slot outside on the left, 0.5 cubed
        // gives an alpha of 0.125. The right end mirrors it, with full alpha up to place
        // visibleSlots - 1.
        if (v < 2)
            alpha = Cubed(Clamped01(place + 1));
        else if (v > 2)
            alpha = Cubed(Clamped01(visibleSlots - place));
        Sprite& sprite = itemSprites[drawn];
        DressItemSprite(sprite, entry, alpha);
        sprite.SetPosition(entry.x, entry.y, 0);
        if (i == heldEntry) {
            // Only the last piece leaves a silhouette behind; with two or more the slot still has
            // something to show.
            if (entry.count == 1) {
                sprite.SetAlpha(0, alpha * 0.9f);
                sprite.SetAlpha(1, 1);
            }
        }
        // While the last piece is in the air its slot must not show it as well. An item going home
        // leaves its silhouette, and a newly found one leaves the slot empty until it lands.
        if (entry.count == 1 && IsFlyingIntoSlot(entry.slot)) {
            if (i == returningEntry) {
                sprite.SetAlpha(0, 0.9f);
                sprite.SetAlpha(1, 1);
            } else {
                sprite.SetAlpha(0, 0);
            }
        }
        sprite.Commit();
        TextBox8& box = countBoxes[drawn];
        // One of at most three reads "1/3", two with a maximum of 1 reads "2", and a single piece
        // with a maximum of 1 has no text.
        if (entry.count >= 2 || (entry.count == 1 && entry.maxCount >= 2)) {
            WideString text;
            if (entry.maxCount >= 2)
                text.Format(u"%d/%d", entry.count, entry.maxCount);
            else
                text.Format(u"%d", entry.count);
            box.SetText(text.data);
            box.SetRect(0, 0, slotSize, slotSize);
            box.SetPosition(entry.x - 38, entry.y - 34);
            // Taken from the sprite after the changes above, so the count fades and hides with its
            // item.
            box.SetAlpha(sprite.GetAlpha(0));
        } else {
            box.SetAlpha(0);
        }
        box.Commit();
        ++drawn;
    }
    // Committed hidden: left as they were, they would draw on from the vertices of their
    // last frame, which others have taken since.
    for (std::int32_t i = drawn; i < drawnSlots; ++i) {
        itemSprites[i].SetAlpha(0, 0);
        itemSprites[i].SetAlpha(1, 0);
        itemSprites[i].Commit();
        countBoxes[i].SetAlpha(0);
        countBoxes[i].Commit();
    }
    return drawn;
}

bool PanelInventory::IsFlyingIntoSlot(std::int32_t slot) const
{
    for (std::int32_t i = 0; i < flights.count; ++i)
        if (flights[i].IsFlying() && flights[i].GetItemIndex() == slot)
            return true;
    return false;
}

void PanelInventory::TurnCranks(float seconds)
{
    // The part of a slot scrolled so far: -2.25 gives 0.25. Each sine below is zero at rest, at 0
    // or 1, and greatest halfway, so the cranks turn only while the bar or the row is between two
    // resting places.
    const float fraction = std::fabs(scrollPosition) - std::fabs(std::trunc(scrollPosition));
    const float raised = (position.y - panelOriginY) / (panelRaisedY - panelOriginY);
    for (std::int32_t i = 0; i < cranks.count; ++i) {
        PanelInventoryItem& crank = cranks[i];
        crank.speed += seconds * (std::sin(raised * pi) + std::sin(fraction * pi)) * 2.5f;
        // Eases towards a point 0.03 beyond the total, then limits it to the total. Without the
        // 0.03 it would creep ever closer and never arrive.
        crank.smoothSpeed = std::min(crank.smoothSpeed + seconds * (crank.speed + 0.03f - crank.smoothSpeed) * 2.8f,
                                     crank.speed);
        float w = crank.smoothSpeed * 5;
        // Brings a negative turn into 0 to 1, as -0.25 becomes 0.75; the remainder below would
        // otherwise give a negative frame.
        if (w < 0)
            w -= std::floor(w);
        // A full turn shows the last frame, 13, where the remainder would give 0. Between turns, w
        // = 1.25 gives 17 % 14, frame 3.
        const bool whole = w == std::trunc(w) && w != 0;
        crank.handle.SetFrame(whole ? crankFrames - 1 : static_cast<std::int32_t>(std::trunc(w * crankFrames)) % crankFrames);
        const float angle = crank.smoothSpeed * 3 * pi;
        crank.gearA.SetRotation(angle);
        crank.gearB.SetRotation(angle * gearRatio);
        crank.handle.SetPosition(position.x + crank.crankPosition.x, position.y + crank.crankPosition.y, 0);
        crank.gearA.SetPosition(position.x + crank.gearAPosition.x, position.y + crank.gearAPosition.y, 0);
        crank.gearB.SetPosition(position.x + crank.gearBPosition.x, position.y + crank.gearBPosition.y, 0);
        crank.handle.Commit();
        crank.gearA.Commit();
        crank.gearB.Commit();
    }
}

void PanelInventory::PlaceHeldOutline(float seconds)
{
    if (heldEntry >= 0) {
        // Set up again at each pick-up, since the held sprite may now carry another picture.
        if (!heldOutline.IsVisible())
            heldOutline.Setup(&held, 2, outlineColour, additiveTinted);
        heldOutline.SetVisible(true);
        // A full change of 1 takes 0.2 seconds, so the outline reaches its limit of 0.85 in 0.17.
        const float change = seconds / outlineFadeSeconds;
        heldOutline.SetAlpha(std::clamp(heldOutline.GetAlpha() + (overTarget ? change : -change), 0.0f, outlineMaxAlpha));
    } else {
        held.SetAlpha(0, 0);
        heldOutline.SetAlpha(0);
        heldOutline.SetVisible(false);
    }
    // Overrides the slot scale from DressItemSprite: in the hand the item has its full size.
    held.SetScale(1, 1);
    heldOutline.SetCentre(held.x, held.y);
    heldOutline.SetScale(held.scaleX, held.scaleY);
    held.Commit();
    heldOutline.Layout();
}

void PanelInventory::PlaceTooltip(float mx, float my)
{
    tooltip.SetAlpha(0);
    tooltip.SetPosition(mx, my - 24);
    const GameState* game = GetGameState();
    if (hoverEntry >= 0 && heldEntry < 0 && !moving && game) {
        if (const ItemInfo* item = game->FindItem(entries[hoverEntry].name)) {
            tooltip.SetText((item->held < 2 ? item->singular : item->plural).data);
            tooltip.SetAlpha(1);
            // The text is committed before its width and line count are read for the backing.
            tooltip.Commit();
            tooltipBacking.SetSourceRect(0, 0, static_cast<float>(tooltip.GetMaxLineWidth() + 8),
                                         static_cast<float>(tooltip.GetLineCount() * 24));
        }
    }
    tooltip.Commit();
    tooltipBacking.SetPosition(mx, my - 24, 0);
    // Tied to the tooltip's alpha, so both vanish together.
    tooltipBacking.SetAlpha(0, 0.4f * tooltip.GetAlpha());
    tooltipBacking.Commit();
}

void PanelInventory::PlaceArrows()
{
    const std::int32_t n = CountShown();
    // With three items too many, a target of 0 enables only the right arrow, -3 only the left, and
    // anything between enables both.
    leftArrow.SetEnabled(scrollTarget < 0 && n >= visibleSlots + 1);
    rightArrow.SetEnabled(n >= visibleSlots + 1 && scrollTarget > visibleSlots - n);
    // 108 is the 64 of the arrow's width plus the same margin of 44 that the left arrow has.
    rightArrow.SetOffset(position.x + static_cast<float>(barWidth) - 108, position.y + 58);
    leftArrow.SetOffset(position.x + 44, position.y + 58);
}

void PanelInventory::PlaceLabelAndArrows(float seconds, std::int32_t drawn)
{
    label.SetPosition(position.x + static_cast<float>(barWidth) / 2 - 80, position.y + 8);
    label.Commit();
    float glow = 0;
    if (drawn > 0 && down) {
        // Hints at the lowered bar when it holds items. The factor is 3/4 pi, so the pulse repeats
        // every 8/3 seconds, peaks at 0.3 + 0.7 = 1 and is dark while the cosine is above 3/7.
        const float c = Clamped01(0.3f - std::cos(pulseClock * 2.3561945f) * 0.7f);
        glow = c * c;
    }
    labelGlow.SetPosition(label.GetX(), label.GetY());
    labelGlow.SetAlpha(glow);
    labelGlow.Commit();
    bar.SetPosition(position.x, position.y, 0);
    bar.Commit();
    PlaceArrows();
    for (ButtonView* arrow : {&leftArrow, &rightArrow})
        arrow->SetAlpha(arrow->IsEnabled() || arrow->IsHover() ? 1.0f : 0.7f);
    leftArrow.Layout(seconds);
    rightArrow.Layout(seconds);
    // Each arrow blinks every two seconds; the added pi puts the left peak one second after the
    // right.
    const float rightBlink = std::max(0.0f, 0.4f - std::cos(pulseClock * pi) * 0.6f);
    const float leftBlink = std::max(0.0f, 0.4f - std::cos(pulseClock * pi + pi) * 0.6f);
    rightGlow.SetPosition(rightArrow.GetOffsetX(), rightArrow.GetOffsetY(), 0);
    leftGlow.SetPosition(leftArrow.GetOffsetX(), leftArrow.GetOffsetY(), 0);
    rightGlow.SetAlpha(0, rightArrow.IsEnabled() && !rightArrow.IsHover() ? rightBlink : 0);
    leftGlow.SetAlpha(0, leftArrow.IsEnabled() && !leftArrow.IsHover() ? leftBlink : 0);
    rightGlow.Commit();
    leftGlow.Commit();
}

void PanelInventory::HandleInput()
{
    float pointer[2] = {static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                        static_cast<float>(mouse->GetAxis(MouseDevice::axisY))};
    ScreenToWorld(pointer);
    const float mx = pointer[0];
    const float my = pointer[1];
    hoverEntry = -1;
    const float screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    if (my > screenHeight)
        return;
    // pressedEntry means that the current press has already published the held item, which can't
    // be so with an empty hand.
    if (heldEntry < 0)
        pressedEntry = -1;
    publishedName.Assign(u"");
    // A release later than dragSeconds after the pick-up ends a drag and publishes the item. A
    // quicker one was a click, and the item stays in the hand until the next press. When that
    // press has already published it, its release only clears pressedEntry, so nothing is offered
    // twice.
    if (heldEntry >= 0 && mouse->WasReleased(MouseDevice::buttonLeft) && pressClock > dragSeconds) {
        if (pressedEntry < 0)
            Publish(heldEntry, mx, my);
        else
            pressedEntry = -1;
    }
    bool droppedByPress = false;
    if (heldEntry >= 0 && mouse->WasPressed(MouseDevice::buttonLeft)) {
        Publish(heldEntry, mx, my);
        pressedEntry = heldEntry;
        pressClock = 0;
        // Keeps PickUp from taking the item under the pointer with the press that offered the held
        // one.
        droppedByPress = true;
    }
    SynchroniseCounts();
    PickUp(mx, my, droppedByPress);
    if (heldEntry >= 0 && mouse->WasPressed(MouseDevice::buttonRight))
        SendHome();
    if (hoverEntry >= 0 || heldEntry >= 0)
        mouse->SetCursor(ButtonView::hoverCursor, GetDepth());
    else
        mouse->ClearUnsetCursor();
    // The area follows the bar's goal, not its moving place, and a flight counts as up. It is 32
    // narrower on each side: 864 - 64 leaves 800. RaiseOrLower acts on the result at the next
    // Update.
    const bool up = !down || IsFlightActive();
    const float left = (up ? upPosition.x : downPosition.x) + 32;
    const float top = up ? upPosition.y + 30 : panelOriginY;
    overBar = mx >= left && mx < left + static_cast<float>(barWidth - 64) && my >= top && my < screenHeight;
    if (overBar && keyboard->WasPressed(VK_LEFT))
        ScrollLeft(1);
    if (overBar && keyboard->WasPressed(VK_RIGHT))
        ScrollRight(1);
    // Arrows are left alone while an item is hovered or held, so one click can't both take an item
    // and scroll.
    if (hoverEntry < 0 && heldEntry < 0) {
        rightArrow.Update();
        leftArrow.Update();
        if (rightArrow.IsClicked()) {
            PlaySfx("sfx.invcycle", 0);
            ScrollRight(1);
        }
        if (leftArrow.IsClicked()) {
            PlaySfx("sfx.invcycle", 0);
            ScrollLeft(1);
        }
    }
}

// Slots are tested where scrollTarget will bring them, so during a scroll the hit areas are
// already at their final places. Hovering is noted even with an item in the hand, but a press then
// never swaps it, since droppedByPress is set.
void PanelInventory::PickUp(float mx, float my, bool droppedByPress)
{
    for (std::int32_t i = 0; i < entries.count; ++i) {
        const PanelInventorySlot& entry = entries[i];
        const std::int32_t v = entry.slot + scrollTarget;
        if (entry.count <= 0 || entry.slot < 0 || v < 0 || v > visibleSlots - 1)
            continue;
        const float left = static_cast<float>(v) * slotPitch + position.x + slotsLeft + static_cast<float>(offsetX);
        const float top = position.y + rowCentre + static_cast<float>(offsetY) - slotSize / 2.0f;
        if (mx < left || mx >= left + slotSize || my < top || my >= top + slotSize)
            continue;
        hoverEntry = i;
        if (mouse->WasPressed(MouseDevice::buttonLeft) && !droppedByPress) {
            heldEntry = i;
            pressClock = 0;
            PlaySfx("sfx.invpickup", 0);
            // An item caught while flying to its slot must not be seen in the air and in the hand
            // at once.
            for (std::int32_t f = 0; f < flights.count; ++f)
                if (flights[f].GetItemIndex() == entry.slot)
                    flights[f].Stop();
        }
        return;
    }
}

void PanelInventory::RenderBar()
{
    if (state < 0)
        return;
    // Later draws cover earlier ones: the cranks go behind the bar, and flying items pass over the
    // slots but under the counts.
    for (std::int32_t i = 0; i < cranks.count; ++i) {
        cranks[i].handle.Render();
        cranks[i].gearA.Render();
        cranks[i].gearB.Render();
    }
    bar.Render();
    label.Render();
    labelGlow.Render();
    for (std::int32_t i = 0; i < itemSprites.count; ++i)
        itemSprites[i].Render();
    rightArrow.Render();
    leftArrow.Render();
    rightGlow.Render();
    leftGlow.Render();
    for (std::int32_t i = 0; i < flights.count; ++i)
        flights[i].Render();
    for (std::int32_t i = 0; i < countBoxes.count; ++i)
        countBoxes[i].Render();
}

// Separate from RenderBar, so the tooltip and the held item can be drawn after other things that
// cover the bar. The outline comes first and lies under the item.
void PanelInventory::Render()
{
    if (state < 0)
        return;
    tooltipBacking.Render();
    tooltip.Render();
    if (heldOutline.IsVisible())
        heldOutline.Render();
    held.Render();
}
