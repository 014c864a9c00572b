#pragma once
// Sets the process-wide virtual screen size for a test and puts the old one back.
#include "Engine/Win32/gameprocess.h"

class ScreenSize {
public:
    ScreenSize(int width, int height) : oldWidth_(GameProcess::GetScreenWidth()), oldHeight_(GameProcess::GetScreenHeight())
    {
        Access::Set(width, height);
    }
    ~ScreenSize() { Access::Set(oldWidth_, oldHeight_); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    struct Access : GameProcess {
        static void Set(int width, int height)
        {
            screenWidth = width;
            screenHeight = height;
        }
    };
    int oldWidth_, oldHeight_;
};
