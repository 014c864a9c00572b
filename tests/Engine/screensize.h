#pragma once
// Sets the process-wide virtual screen size for a test and puts the old one back.
#include "Engine/Win32/gameprocess.h"
#include "support/screensizes.h"

class ScreenSize {
public:
    ScreenSize(int width, int height) : oldWidth_(GameProcess::GetScreenWidth()), oldHeight_(GameProcess::GetScreenHeight())
    {
        ScreenSizes::SetScreen(width, height);
    }
    ~ScreenSize() { ScreenSizes::SetScreen(oldWidth_, oldHeight_); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    int oldWidth_, oldHeight_;
};
