/*
 * Holds the calculations and small steps of a frame, working only on their arguments so that they
 * do not depend on a running process. They cover frame timing, the placement of the virtual screen
 * and its inverse for the mouse, the change of root scene and the black bars.
 */
#include "Engine/Win32/gameprocess.h"

#include "Engine/sprite.h"
#include "Strevan/Win32/iscene.h"
#include "Strevan/Win32/scenemanager.h"

#include <algorithm>

namespace {

// Reads the clock again and forgets the interval.
void RestartClock(Timer& clock)
{
    // The second read moves lastCount up to now, so the dropped time does not return in the next
    // delta.
    GameProcess::ReadTimer(clock);
    clock.deltaTicks = 0;
}

} // namespace

void GameProcess::ReadTimer(Timer& clock)
{
    std::int64_t now = 0;
    clock.clock.Now(now);
    clock.deltaTicks = now - clock.lastCount;
    clock.lastCount = now;
}

DWORD GameProcess::FrameCapSleep(float elapsedMilliseconds, bool windowed, bool frameLimit, int maxFps)
{
    if (!windowed || !frameLimit)
        return 0;
    const float budget = 1000.0f / static_cast<float>(maxFps);
    if (elapsedMilliseconds >= budget)
        return 0;
    // At 100 fps the budget is 10 ms: after 3.5 ms of work the sleep is 6, after 9.5 ms it is 1
    // because the fraction would otherwise be cut to 0.
    return static_cast<DWORD>(std::max(1, static_cast<int>(budget - elapsedMilliseconds)));
}

void GameProcess::MeasureFrame(Timer& clock, bool timeReset)
{
    ReadTimer(clock);
    // A long stall thus counts as no time at all, instead of one huge step for the scene.
    if (static_cast<double>(clock.deltaTicks) * clock.secondsPerTick > 1.0)
        RestartClock(clock);
    if (timeReset)
        RestartClock(clock);
}

ScreenTransforms GameProcess::MakeScreenTransforms(int screenWidth, int screenHeight, int displayHeight,
                                                   std::uint32_t modeWidth, std::uint32_t modeHeight)
{
    ScreenTransforms transforms;
    // A 768-row screen on a 720-row display gives 24. The vertical range becomes -336 to 384,
    // while the view puts the screen at -384 to 384, so the top 48 rows are cut and the bottom
    // edge is kept. A taller display gives 0 and centres the screen.
    transforms.shift = displayHeight < screenHeight ? static_cast<float>((screenHeight - displayHeight) / 2) : 0.0f;
    transforms.view.m41 = static_cast<float>(-screenWidth / 2);
    transforms.view.m42 = static_cast<float>(-screenHeight / 2);
    const float halfWidth = static_cast<float>(modeWidth) / 2;
    const float halfHeight = static_cast<float>(modeHeight) / 2;
    transforms.projection.SetOrtho(-halfWidth, halfWidth, transforms.shift + halfHeight, transforms.shift - halfHeight,
                                   -50000.0f, 50000.0f);
    return transforms;
}

MouseMapping GameProcess::MapMouse(const Matrix4 transforms[3], std::uint32_t modeWidth, std::uint32_t modeHeight)
{
    const float w = static_cast<float>(modeWidth);
    const float h = static_cast<float>(modeHeight);
    // Two corners are sent through the transforms and the mapping is solved from where they land.
    // With the 768-row screen on 1280x720 and transform 2 the identity, p0.y becomes 1.133 and
    // p1.y 3.133: the scale is 1 and the offset 48, exactly the rows cut at the top.
    Vector3 p0{0, 0, 0};
    Vector3 p1{w, -h, 0};
    for (int i = 0; i < 3; ++i) {
        transforms[i].TransformPoint(p0);
        transforms[i].TransformPoint(p1);
    }
    return MouseMapping{1.0f / ((p1.x - p0.x) / 2), 1.0f / ((p1.y - p0.y) / 2), -(p0.x + 1) * w / 2,
                        (p0.y - 1) * h / 2};
}

void GameProcess::UpdateRootScene(SceneManager& scenes, IScene*& pendingRoot, const Timer& clock)
{
    if (pendingRoot) {
        scenes.changing = true;
        if (scenes.root)
            scenes.root->SceneExit();
        scenes.root = pendingRoot;
        scenes.root->SceneEnter();
        const Timer still;
        scenes.root->Update(still);
        // Cleared through the reference, so the swap happens once.
        pendingRoot = nullptr;
    } else if (scenes.root) {
        scenes.root->Update(clock);
        scenes.changing = false;
    }
}

void GameProcess::MakeLetterbox(Sprite& bars, int screenWidth)
{
    bars.SetImageRect(nullptr, 0, 0, static_cast<float>(screenWidth), letterboxHeight);
    bars.SetBlend(0, untexturedPreset);
    bars.SetColor(0xFF000000);
}

void GameProcess::CommitLetterbox(Sprite& bars, int screenHeight)
{
    // With 768 rows the bars start at -16 and 768, just outside the screen; they show only where
    // the display is taller.
    const float tops[] = {-letterboxHeight, static_cast<float>(screenHeight)};
    for (std::int32_t bar = 0; bar < 2; ++bar) {
        bars.SelectInstance(bar);
        bars.SetPosition(0, tops[bar], 1);
        bars.Commit();
    }
}

void GameProcess::RenderLetterbox(Sprite& bars)
{
    for (std::int32_t bar = 0; bar < 2; ++bar) {
        bars.SelectInstance(bar);
        bars.Render();
    }
}
