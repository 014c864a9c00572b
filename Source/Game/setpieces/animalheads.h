#pragma once
// The tavern's five mounted animal heads. The player swaps them in pairs by clicking one
// and then another; once each hangs in its own slot the interaction "Lock" of
// "blunderbuss" completes. The bear hangs only once it is restored; until then a plaque
// covers its place.
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Game/effects/spriteoutline.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/vector.h"

#include <array>

class MaskResource;
class MouseDevice;

class AnimalHeads : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateBearMissing = 0;
    static constexpr std::int32_t statePlayable = 1;
    static constexpr std::int32_t stateArranged = 2;
    static constexpr std::int32_t headCount = 5;
    static constexpr std::int32_t bear = 1;
    static constexpr float swapTime = 1.4f;   // s
    static constexpr float fadeInTime = 0.15f; // s
    static constexpr std::int32_t hoverCursor = 3;

    struct Head {
        static constexpr std::int32_t absent = -1;
        static constexpr std::int32_t resting = 0;
        static constexpr std::int32_t moving = 1;

        Sprite sprite;
        SpriteOutline outline;
        MaskResource* mask = nullptr; // null: never hit
        Vector2 position;
        Vector2 pivot; // image pixels
        std::int32_t slot = 0;
        std::int32_t target = 0;
        std::int32_t mode = resting;
        float timer = 0;
    };

    MouseDevice* mouse;
    std::array<Head, headCount> heads;
    std::array<Vector2, headCount> slots;
    Sprite plaque;
    LayerManager layers;
    std::int32_t hovered = -1;
    std::int32_t selected = -1;

    AnimalHeads();

    void Setup();
    // Hover and clicks; only while the heads can be rearranged.
    void HandleInput();

    void Render() override;
    void Stop() override;
    void Update(float seconds) override;

private:
    std::int32_t HeadUnderPointer(float x, float y) const;
    void Click();
    void MoveHead(Head& head, std::int32_t index, float seconds);
    void Highlight(Head& head, std::int32_t index);
};
