/*
 * Animates large turning gears and the spark bursts that start from some of them. Setup builds
 * both from the tables and enters their sprites and sparks in layers; Update turns the gears and
 * runs the emitters' timers, and Render sorts and draws the layers. Setup must come first and
 * leaves alpha at 0, so the owner has to raise it before anything shows. Stop empties layers, so a
 * new Setup is needed afterwards.
 */
#include "Game/gameui/menugears.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/soundeffects.h"
#include "Game/gameui/dialogimage.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <cstdio>

namespace {
constexpr float gearImageSize = 256;
constexpr float baseSpeed = -0.2618f; // radians per second
// Beyond the gears' depths of 0 to 10, so no gear shares it.
constexpr float sparkDepth = 11;
constexpr float sparkSpread = DegToRad(40);
constexpr float sparkTwist = DegToRad(10);
constexpr float sparkLife[2] = {2, 3};
constexpr float sparkSpeed[2] = {300, 1200};

struct GearPlace {
    float x, y, size, depth;
    std::int32_t meshesWith; // -1: driven at the base speed
};
// meshesWith must name an earlier entry, because Setup reads the driver's speed while adding the
// gear. Entries 0 and 3 each start a chain of their own.
constexpr GearPlace gearPlaces[] = {
    {29, 429, 122, 10, -1}, {200, 325, 110, 5, 0}, {60, 280, 70, 0, 1},   {1030, 472, 78, 10, -1},
    {1132, 414, 66, 2, 3},  {1262, 444, 105, 5, 4}, {1320, 292, 92, 0, 5},
};

struct EmitterPlace {
    std::int32_t gear;
    float count[2], spacing[2], wait[2];
};
constexpr EmitterPlace emitterPlaces[] = {
    {0, {10, 20}, {0.4f, 0.6f}, {2, 8}},
    {1, {10, 20}, {0.7f, 1.2f}, {4, 12}},
    {3, {10, 20}, {0.4f, 0.6f}, {2, 7}},
    {5, {10, 20}, {0.1f, 0.5f}, {3, 10}},
};
} // namespace

MenuGears::~MenuGears()
{
    gears.DestroyAll();
    emitters.DestroyAll();
}

void MenuGears::Stop()
{
    state = -1;
    timer = 0;
    layers.Clear();
}

void MenuGears::Setup()
{
    // Empties layers first, since it was given the addresses of the sprites and sparks cleared
    // next.
    Stop();
    gears.Clear();
    emitters.Clear();
    for (const GearPlace& place : gearPlaces) {
        MenuGear& gear = *gears.Add();
        SetDialogImage(gear.sprite, 768, 0, gearImageSize, gearImageSize);
        gear.sprite.SetAnchor(0.5f, 0.5f);
        gear.sprite.SetDepth(place.depth);
        gear.x = place.x;
        gear.y = place.y;
        gear.size = place.size;
        gear.angle = globalRng.RandomFloat(0, twoPi);
        gear.speed = baseSpeed;
        if (place.meshesWith >= 0) {
            const MenuGear& driver = gears[place.meshesWith];
            // Meshing rims move equally fast in opposite directions: gear 1 gets 0.2618 * 122 /
            // 110 = 0.290, and gear 2 then gets -0.290 * 110 / 70 = -0.456.
            gear.speed = -driver.speed * driver.size / gear.size;
        }
        layers.Add(&gear.sprite);
    }
    const auto screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    const auto screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    for (const EmitterPlace& place : emitterPlaces) {
        MenuGearsItem& item = *emitters.Add();
        const MenuGear& gear = gears[place.gear];
        // Picks the left or right screen edge by the half the gear stands in; the normal given
        // with that edge points into the screen.
        const bool leftSide = gear.x < screenWidth / 2;
        const Vector3 origin{gear.x, gear.y, 0};
        const Vector3 up{0, -1, 0};
        const Vector3 axis{0, 0, 1};
        item.sparks.Start(&origin, &up, &axis, sparkSpread, sparkTwist);
        const Vector3 gravity{0, 600, 0};
        item.sparks.SetGravity(&gravity);
        const Vector3 bottom{0, screenHeight, 0};
        const Vector3 bottomNormal{0, -1, 0};
        item.sparks.AddEmitPoint(&bottom, &bottomNormal);
        const Vector3 side{leftSide ? 0 : screenWidth, 0, 0};
        const Vector3 sideNormal{leftSide ? 1.0f : -1.0f, 0, 0};
        item.sparks.AddEmitPoint(&side, &sideNormal);
        item.sparks.SetDepth(sparkDepth);
        for (std::int32_t i = 0; i < 2; ++i) {
            item.count[i] = place.count[i];
            item.spacing[i] = place.spacing[i];
            item.wait[i] = place.wait[i];
        }
        // The first burst comes early: with a longest wait of 8 seconds it is due within 1.6.
        item.timer = -globalRng.RandomFloat(0, place.wait[1] / 5);
        layers.Add(&item.sparks);
    }
    state = 0;
    timer = 0;
    alpha = 0;
    lastSound = 0;
}

void MenuGears::PlayGearSound()
{
    // Steps on by at least 1, so no sound follows itself as long as the step stays below
    // gearSoundCount.
    lastSound = (lastSound + 1 + globalRng.RandomRange(0, 2)) % gearSoundCount;
    char name[32];
    std::snprintf(name, sizeof name, "sfx.ui.gear%d", lastSound + 1);
    PlaySfxEx(name, 0.25f + 0.5f * globalRng.RandomFloat(0, 1), centrePan, 0);
}

void MenuGears::Update(float seconds)
{
    if (state < 0)
        return;
    timer += seconds;
    for (std::int32_t i = 0; i < gears.count; ++i) {
        MenuGear& gear = gears[i];
        gear.angle += seconds * gear.speed;
        // size is used as a radius: 122 gives a scale of 244 / 256 = 0.953.
        const float scale = 2 * gear.size / gearImageSize;
        gear.sprite.SetPosition(gear.x, gear.y, 0);
        gear.sprite.SetRotation(gear.angle);
        gear.sprite.SetScale(scale, scale);
        gear.sprite.SetAlpha(0, alpha);
        gear.sprite.Commit();
    }
    for (std::int32_t i = 0; i < emitters.count; ++i) {
        MenuGearsItem& item = emitters[i];
        item.timer += seconds;
        // The timer counts up from a negative wait. A long frame still gives one burst, because
        // the time past 0 is dropped when the next wait is drawn.
        if (item.timer >= 0) {
            item.sparks.Emit(item.count, item.spacing, sparkLife, sparkSpeed);
            item.timer = -globalRng.RandomFloat(item.wait[0], item.wait[1]);
            PlayGearSound();
        }
        item.sparks.SetAlpha(alpha);
        item.sparks.Update(seconds);
    }
}

void MenuGears::Render()
{
    if (state < 0)
        return;
    layers.Sort(true);
    layers.Render();
}
