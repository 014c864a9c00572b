#pragma once
// A group of four small gears turning beside a panel element; neighbours turn opposite
// ways at one rim speed. The owner scales their speed each frame.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

struct UIPanelItem {
    Sprite sprite;
    float x = 0;
    float y = 0;
    float speed = 0; // radians per second
    float angle = 0;
};

class PanelGears : public IEffect {
public:
    // Which group the offsets are taken from.
    enum class Group { panel, mirror };

    MemObjPoolFixed<UIPanelItem> gears;
    std::int32_t state = -1; // -1 off, 0 on
    float clock = 0;
    float speedFactor = 1;

    PanelGears() = default;
    PanelGears(const PanelGears&) = delete;
    PanelGears& operator=(const PanelGears&) = delete;
    ~PanelGears() override;

    // Builds the group's four gears around its origin and starts turning.
    void Setup(Group group, float originX, float originY);
    void SetSpeedFactor(float factor) { speedFactor = factor; }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
