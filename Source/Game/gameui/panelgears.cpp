/*
 * Turns a group of four gears from Setup until Stop. Setup fills the pool and sets state to 0;
 * while state is negative, Update and Render return at once, whatever the pool still holds. Update
 * moves the angles and commits the sprites that Render then draws.
 */
#include "Game/gameui/panelgears.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {
constexpr std::int32_t gearCount = 4;
constexpr float largeSize = 32; // even gears
constexpr float smallSize = 26; // odd gears
constexpr float largeSpeed = pi / 2; // radians per second of a gear of the large size

struct GearOffset {
    float x, y;
};
constexpr GearOffset panelOffsets[gearCount] = {{-104, -88}, {-94, -60}, {-76, -38}, {-106, -34}};
constexpr GearOffset mirrorOffsets[gearCount] = {{106, -101}, {95, -74}, {77, -51}, {106, -42}};
} // namespace

PanelGears::~PanelGears() = default;

void PanelGears::Stop()
{
    state = -1;
    clock = 0;
}

void PanelGears::Setup(Group group, float originX, float originY)
{
    Stop();
    ITexture* art = FindTexture("ui_inventory");
    const GearOffset* offsets = group == Group::panel ? panelOffsets : mirrorOffsets;
    gears.Clear();
    for (std::int32_t i = 0; i < gearCount; ++i) {
        const bool even = i % 2 == 0;
        UIPanelItem& gear = *gears.Add();
        gear.sprite.SetImageRect(art, 0, even ? 40.0f : 0.0f, 40, 40);
        gear.sprite.SetAnchor(0.5f, 0.5f);
        gear.x = originX + offsets[i].x;
        gear.y = originY + offsets[i].y;
        // Neighbours turn opposite ways with the same rim speed.
        gear.speed = (even ? 1.0f : -1.0f) * largeSpeed * largeSize / (even ? largeSize : smallSize);
        gear.angle = 0;
    }
    state = 0;
    clock = 0;
    speedFactor = 1;
}

void PanelGears::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    for (std::int32_t i = 0; i < gears.count; ++i) {
        UIPanelItem& gear = gears[i];
        // The factor scales this frame's step and not the whole angle, so a change of speed never
        // makes a gear jump.
        gear.angle += seconds * gear.speed * speedFactor;
        gear.sprite.SetRotation(gear.angle);
        gear.sprite.SetPosition(gear.x, gear.y, 0);
        gear.sprite.Commit();
    }
}

void PanelGears::Render()
{
    if (state < 0)
        return;
    for (std::int32_t i = 0; i < gears.count; ++i)
        gears[i].sprite.Render();
}
