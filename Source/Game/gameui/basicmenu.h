#pragma once
// The data-driven dialog menu: a title, a body text and a row of framed buttons, all
// read by name from Settings/Menus of the settings document. It lays the row out from
// the right, fades in and out, moves the keyboard focus with the arrows and reports the
// chosen button to OnButton, which closes the menu unless a subclass does more.
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/gameui/imenu.h"
#include "Game/gameui/menubutton.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>
#include <vector>

class KeyboardDevice;
class XmlDocument;
class MouseDevice;

// Where a button of the row goes. minWidth and space keep the definition's attributes;
// the row's layout does not read them.
struct MenuButtonLayout {
    std::int32_t id;
    std::int32_t right;
    std::int32_t rowY;
    std::int32_t minWidth;
    std::int32_t space;
};

class BasicMenu : public IMenu {
public:
    static constexpr float menuDepth = 10000;
    static constexpr float defaultTop = 64;
    static constexpr float minTitleWidth = 128;
    static constexpr float openSeconds = 0.15f;
    static constexpr float closeDelay = 0.12f;
    static constexpr float bodyWidthShare = 0.85f;
    static constexpr std::int32_t stateClosed = -1;
    static constexpr std::int32_t stateOpening = 0;
    static constexpr std::int32_t stateClosing = 1;
    static constexpr std::int32_t stateOpen = 2;
    static constexpr std::int32_t stateCloseRequested = 3;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    std::vector<MenuButtonLayout> layouts;
    MemObjPoolFixed<MenuButton> buttons;
    Sprite ornament; // between the buttons of a two-button row
    std::int32_t right = 0;
    std::int32_t rowY = 0;
    std::int32_t minWidth = MenuButton::minWidth;
    std::int32_t buttonHeight = 64;
    std::int32_t space = 232;
    float top = defaultTop;
    float titleWidth = defaultTitleWidth;
    float openFraction = 0;
    TextBox8 title;
    TextBox8 body;
    std::int32_t state = stateClosed;
    float timer = 0;

    explicit BasicMenu(const char16_t* menuName);
    ~BasicMenu() override;

    void Load() override;
    void Open() override;
    void Close() override;
    bool IsOpen() override { return state >= 0; }
    void OnButton(std::int32_t id) override;
    void HandleInput() override;
    void Update(float seconds) override;
    // The title, then the body.
    void Render() override;
    // The ornament, then every button.
    void RenderButtons() override;
    float GetTop() override { return top; }
    float GetTitleWidth() override { return titleWidth; }
    float GetOpenFraction() override { return openFraction; }

protected:
    // The body's width and height for the current top.
    std::int32_t BodyWidth() const;
    std::int32_t BodyHeight() const;

private:
    // Both read relative to the menu's element.
    void LoadTexts(const XmlDocument& settings);
    void LoadButtons(const XmlDocument& settings);
    // The nearest enabled button left or right of the focus for an arrow pressed in
    // this frame; the focus itself without one.
    std::int32_t MoveFocusByKeys(std::int32_t focus);
    void PlaceOrnament();
};
