#pragma once
// The high-score page of the extras screen: a heading row and the ten best games, with
// the player's own row in the heading font; the texts fade in after the page.
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/scenes/menuelement.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class Menu_Scores : public MenuElement {
public:
    static constexpr std::int32_t rows = 11; // the heading and ten scores
    static constexpr std::int32_t columns = 5;
    static constexpr float textFadeSeconds = 0.8f;
    static constexpr float bandAlpha = 0.55f;
    static constexpr std::int32_t widestName = 370; // pixels

    Sprite background;
    Sprite band;
    MemObjPoolFixed<TextBox8> cells; // row by row
    float textFade = 0;

    void Open(bool shown) override;
    void HandleInput() override;
    void Update(float seconds) override;

private:
    void SetupCell(TextBox8& cell, std::int32_t row, std::int32_t column);
};
