#pragma once
// The rotate arrow that tile puzzles show beside a tile: one arrow cut from the interface
// sheet, placed at an offset from the tile's centre, fading in when shown, glowing under
// the pointer and turning with the tile. Its owner decides what a click on it does.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class RotateUI : public IEffect {
public:
    static constexpr float shownAlpha = 0.7f;
    static constexpr float fadeInSeconds = 0.15f;  // from 0 to full alpha
    static constexpr float fadeOutSeconds = 0.2f;

    Sprite sprite;
    Vector2 pivot;  // the centre of the tile
    Vector2 offset; // from the pivot
    std::int32_t state = -1; // -1 stopped, 0 hidden, 1 shown, 2 hiding
    float timer = 0;

    // Hidden and unplaced, cut from "ui_inventory"; without that image it stays stopped.
    void Setup();
    // The offset from the pivot and the size in pixels; makes the arrow drawable.
    void Place(float x, float y, float size);
    void SetPivot(float x, float y) { pivot = {x, y}; }
    void SetAngle(float radians) { sprite.SetRotation(radians); }
    // From hidden only.
    void Show();
    // From shown only; the arrow vanishes at once.
    void Hide();
    void SetHighlight(bool on);
    bool IsShown() const { return state == 1; }
    // Shown, placed and under the point (the frame's rectangle, rotation ignored).
    bool HitTest(float x, float y) const;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;
};
