#pragma once
// A menu shown inside a dialog of the menu system, found there by its name. The menu
// system opens it, passes it the input while it is shown, updates and draws it, and
// watches IsOpen to learn when it has closed.
#include "Engine/renderlayer.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class IMenu : public RenderLayer {
public:
    static constexpr float defaultTitleWidth = 256;

    WideString name;

    explicit IMenu(const char16_t* menuName) : name(menuName) {}

    // Reads the definition; run before every opening.
    virtual void Load() = 0;
    // Lays the menu out and starts its opening.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    // A button of the menu was chosen.
    virtual void OnButton(std::int32_t) {}
    virtual void HandleInput() = 0;
    virtual void Update(float seconds) = 0;
    // The button row and its ornament; Render draws the texts and controls.
    virtual void RenderButtons() = 0;
    // Where the dialog frame's top sits for this menu, in canvas pixels.
    virtual float GetTop() = 0;
    virtual float GetTitleWidth() { return defaultTitleWidth; }
    // 0 closed .. 1 fully shown.
    virtual float GetOpenFraction() { return 1; }
};
