#pragma once
// Sets the process-wide screen and display sizes that the game process sets at start-up.
#include "Engine/Win32/gameprocess.h"

class ScreenSizes : public GameProcess {
public:
    static void Set(int width, int height, int shownWidth, int shownHeight)
    {
        screenWidth = width;
        screenHeight = height;
        displayWidth = shownWidth;
        displayHeight = shownHeight;
    }
    static void SetScreen(int width, int height)
    {
        screenWidth = width;
        screenHeight = height;
    }
    static void SetViewOffset(float x, float y) { viewOffset = Vector2{x, y}; }
};
