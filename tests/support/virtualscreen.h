#pragma once
// Sets the virtual screen's size that the game process sets at start-up.
#include "Engine/Win32/gameprocess.h"

class VirtualScreen : public GameProcess {
public:
    static void Set(int width, int height)
    {
        screenWidth = width;
        screenHeight = height;
    }
};
