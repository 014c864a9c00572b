#pragma once
// The framed button of the dialog menus: a stretchable frame with a glow while hovered,
// a bracket and two meshing gears that turn while hovered, and a caption. It slides in
// when shown and pulses out when hidden. The owner calls HandleInput, Update and
// Render every frame and sets its alpha.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Strevan/Common/rect.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

class MenuButton : public IEffect {
public:
    static constexpr std::int32_t minWidth = 224;
    static constexpr std::uint32_t textFlags = 0x24; // centred both ways
    static constexpr std::int32_t hoverCursor = 4;
    static constexpr float appearSeconds = 0.25f;
    static constexpr float pulseSeconds = 0.22f;
    static constexpr float hoverSoundRecent = 0.2f;
    static constexpr std::int32_t frameInstances = 6;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    Rect rect;
    TextBox8 text;
    TextBox8 disabledText;
    Sprite frame; // three frame pieces, then three glow pieces
    Sprite bracket;
    Sprite gear1;
    Sprite gear2;
    std::int32_t state = -1; // -1 hidden, 0 appearing, 1 shown, 2 hiding
    float timer = 0;
    float alpha = 1;
    float appear = 0;
    float glow = 0;
    Vector2 offset;
    std::int32_t id = 0;
    bool enabled = true;
    bool hover = false;
    bool clicked = false;
    bool pressed = false;
    bool focused = false; // the keyboard's choice: Enter clicks it
    bool gearsShown = true;
    float gearSpread = 0; // 0 gears at the left end, 1 at the right end

    MenuButton();

    void Setup(const char16_t* caption, std::int32_t buttonId);
    // Narrower than minWidth is widened about the centre.
    void SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void SetOffset(float x, float y) { offset = Vector2{x, y}; }
    void SetGears(bool shown, float spread);
    void Show(float delay);
    // Starts hiding unless it already does.
    void Hide();
    bool WasClicked() const { return clicked; }
    void HandleInput();

    void Update(float seconds) override;
    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;

private:
    void LayoutFrame(float x, float y, float t, float stretch);
    void LayoutGears(float x, float y, float t, float stretch, float seconds);
};
