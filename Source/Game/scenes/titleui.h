#pragma once
// The title screen's main menu: Play, Options, Extras and Exit along the bottom, each
// with a glow behind it that lights while the pointer is over it, and the player corner
// in the upper right with the current player's name, which opens the profile screens.
// It only draws and fades; the title scene reads the buttons and acts on the clicks.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

class TitleUI : public IEffect {
public:
    static constexpr std::int32_t playButton = 0;
    static constexpr std::int32_t optionsButton = 1;
    static constexpr std::int32_t extrasButton = 2;
    static constexpr std::int32_t exitButton = 3;
    static constexpr std::int32_t cornerButton = 4; // the player corner
    static constexpr std::int32_t buttonCount = 5;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    MemObjPoolFixed<ButtonView> buttons; // indexed as above
    MemObjPoolFixed<Sprite> glows;       // one per button
    TextBox8 cornerHeader;
    TextBox8 cornerName;
    TextBox8 cornerFooter;
    std::int32_t state = -1; // -1 stopped, 0 shown
    float timer = 0;         // seconds since Show

    TitleUI();
    TitleUI(const TitleUI&) = delete;
    TitleUI& operator=(const TitleUI&) = delete;
    ~TitleUI() override;

    // Builds the menu afresh and shows it; the buttons fade in over 0.3 s.
    void Show();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void AddButton(std::int32_t index);
    void AddGlow(std::int32_t index);
    void SetupCornerText(TextBox8& text, const char* font, std::uint32_t flags, std::int32_t top);
    void UpdateGlow(std::int32_t index, float seconds);
};
