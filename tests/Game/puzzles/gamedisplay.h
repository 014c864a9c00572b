#pragma once
// While it lives, the screen is shown on a display of its own size, as the game shows it,
// whatever a test before set; the sizes before are put back after. Shakes that zoom about
// the display's centre depend on it.
#include "support/screensizes.h"

class GameDisplay {
public:
    GameDisplay()
        : screenWidth(GameProcess::GetScreenWidth()), screenHeight(GameProcess::GetScreenHeight()),
          displayWidth(GameProcess::GetDisplayWidth()), displayHeight(GameProcess::GetDisplayHeight())
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
    }
    ~GameDisplay() { ScreenSizes::Set(screenWidth, screenHeight, displayWidth, displayHeight); }
    GameDisplay(const GameDisplay&) = delete;
    GameDisplay& operator=(const GameDisplay&) = delete;

private:
    int screenWidth, screenHeight, displayWidth, displayHeight;
};
