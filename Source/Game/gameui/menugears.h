#pragma once
// The turning gears at both ends of the dialog frame, and spark bursts that fly from
// its sides now and then with a gear sound. The menu system sets their alpha every
// frame.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Game/effects/sparks.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

struct MenuGear {
    Sprite sprite;
    float x = 0;
    float y = 0;
    float size = 0; // the radius in pixels: drawn 2 x size wide
    float angle = 0;
    float speed = 0; // radians per second
};

// One spark emitter and when it bursts next.
struct MenuGearsItem {
    Sparks sparks;
    float timer = 0; // bursts at 0 or more
    float count[2] = {};
    float spacing[2] = {};
    float wait[2] = {}; // seconds
};

class MenuGears : public IEffect {
public:
    static constexpr std::int32_t gearSoundCount = 4;

    MemObjPoolFixed<MenuGear> gears;
    MemObjPoolFixed<MenuGearsItem> emitters;
    LayerManager layers;
    std::int32_t state = -1; // -1 idle, 0 running
    float timer = 0;
    float alpha = 0;
    std::int32_t lastSound = 0;

    MenuGears() = default;
    MenuGears(const MenuGears&) = delete;
    MenuGears& operator=(const MenuGears&) = delete;
    ~MenuGears() override;

    // Builds the gears and emitters and starts running.
    void Setup();
    void SetAlpha(float newAlpha) { alpha = newAlpha; }

    void Update(float seconds) override;
    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;

private:
    void AddGear(float x, float y, float size, float layerDepth, const MenuGear* meshesWith);
    void AddEmitter(float x, float bounceX, float bounceNormalX, const float count[2], const float spacing[2],
                    const float wait[2]);
    void PlayGearSound();
};
