/*
 * Runs one pass of the main loop at a time. A pass handles messages and quit requests first, then
 * display changes and the screen transforms, and only then decides whether the game is active. An
 * inactive game pauses its sound and sleeps until a message comes; an active one updates the root
 * scene, draws, refreshes the cursor and rests for the frame cap.
 */
#include "Engine/Win32/gameprocessframe.h"

#include "Engine/Win32/timescale.h"
#include "Port/w32/clock.h"
#include "Strevan/Graphics/canvas.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Win32/fmodsound.h"
#include "Strevan/Win32/iscene.h"
#include "Strevan/Win32/scenemanager.h"
#include "Strevan/Win32/windowdx8.h"

bool GameProcess::RunPass(Frame& frame)
{
    WindowDX8& window = frame.window;
    if (window.HasMessages())
        window.PumpMessages();

    if (window.IsCloseRequested()) {
        if (CanQuit())
            return false;
        // A refused close is withdrawn, or CanQuit would be asked again in every pass.
        window.SetCloseRequested(false);
    } else if (quitRequested) {
        // RequestQuit ends the loop without asking CanQuit.
        return false;
    }

    ApplyDisplayChange(window);

    // Read before this pass sets its own view and projection, so the mapping follows the
    // transforms already in the shader manager.
    const Matrix4 transforms[ShaderManager::transformCount] = {
        frame.shaders.GetTransform(0), frame.shaders.GetTransform(1), frame.shaders.GetTransform(2)};
    const MouseMapping mouseMapping = MapMouse(transforms, displayMode.width, displayMode.height);
    window.SetMouseTransform(mouseMapping.scaleX, mouseMapping.scaleY, mouseMapping.offsetX, mouseMapping.offsetY);

    const ScreenTransforms screen =
        MakeScreenTransforms(screenWidth, screenHeight, displayHeight, displayMode.width, displayMode.height);
    frame.view = screen.view;
    frame.projection = screen.projection;
    frame.shaders.SetTransform(0, frame.view, false);
    frame.shaders.SetTransform(1, frame.projection, false);
    frame.shaders.SetScreenTransform(0, 0, 1, 1);

    if (!window.IsActive() || window.IsSuspended() || !running) {
        if (!frame.soundPaused) {
            frame.sound.PauseAll();
            frame.soundPaused = true;
        }
        // Blocks until a message arrives, so an idle game does not spin; pumping it lets the next
        // pass see a reactivated window.
        window.WaitMessage();
        window.PumpMessages();
        return true;
    }
    RunActivePass(frame);
    return true;
}

void GameProcess::ApplyDisplayChange(WindowDX8& window)
{
    if (displayChangePending) {
        // Cleared before the window and OnDisplayModeChanged run, so that a new request made from
        // there is kept.
        displayChangePending = false;
        const bool fullScreenFound = requestedFullScreen && PickDisplayMode(requestedWide, displayMode);
        if (!fullScreenFound)
            MakeDisplayMode(width, height, displayMode);
        window.SetDisplayMode(displayMode);
        // Takes back what the window really applied; otherwise the comparison in the next pass
        // could report a second change.
        displayMode = window.GetDisplaySettings();
        GetViewOffset(viewOffset, static_cast<int>(displayMode.width), static_cast<int>(displayMode.height));
        displayWidth = static_cast<int>(displayMode.width);
        displayHeight = static_cast<int>(displayMode.height);
    } else if (window.GetDisplaySettings() == displayMode) {
        return;
    } else {
        displayMode = window.GetDisplaySettings();
    }
    OnDisplayModeChanged(!displayMode.windowed, static_cast<int>(displayMode.width),
                         static_cast<int>(displayMode.height));
}

void GameProcess::RunActivePass(Frame& frame)
{
    WindowDX8& window = frame.window;
    if (pinThread)
        SetupThreadAffinity();
    if (frame.soundPaused) {
        frame.sound.ResumeAll();
        frame.soundPaused = false;
    }
    // Starts the measurement of this pass's own work. The read near the end closes it before the
    // sleep, so the rest is not counted as work.
    ReadTimer(frame.frameCapClock);

    MeasureFrame(clock, window.ClearTimeResetMarks());
    if (frame.canvas.IsDeviceLost()) {
        frame.canvas.RestoreDevice();
        // The frame is dropped without an update, and the next pass measures its time from here.
        return;
    }
    frame.sound.Update(static_cast<float>(static_cast<double>(clock.deltaTicks) * clock.secondsPerTick) * TimeScale);

    // The scene's update and the letterbox commit run while the buffers are locked; drawing starts
    // after the unlock.
    frame.shaders.LockVertexBuffers();
    UpdateRootScene(frame.scenes, frame.pendingRoot, clock);
    CommitLetterbox(frame.letterbox, screenHeight);
    frame.shaders.UnlockVertexBuffers();

    if (frame.canvas.BeginScene()) {
        frame.canvas.Clear(0, 0, 0);
        // The pass that swaps the root leaves changing set, so it shows only black and the bars.
        // The new scene is drawn from the next pass on.
        if (!frame.scenes.changing && frame.scenes.root)
            frame.scenes.root->Render();
        // The scene may have left other transforms, and the bars need the screen's own.
        frame.shaders.SetTransform(0, frame.view, false);
        frame.shaders.SetTransform(1, frame.projection, false);
        frame.shaders.SetScreenTransform(0, 0, 1, 1);
        RenderLetterbox(frame.letterbox);
        frame.shaders.RestoreTransform(2);
        frame.shaders.RestoreTransform(1);
        frame.shaders.RestoreTransform(0);
        frame.shaders.Flush();
        frame.canvas.EndScene();
        frame.canvas.Present();
    }

    if (customCursors != frame.appliedCustomCursors) {
        window.SetCursorSet(customCursors);
        frame.appliedCustomCursors = customCursors;
    }
    window.UpdateCursor();
    // Requests must be repeated each frame: a cursor not set again is dropped by ClearUnsetCursor.
    mouse.cursorSet = false;
    Sleep(0);

    ReadTimer(frame.frameCapClock);
    const float elapsed =
        static_cast<float>(static_cast<double>(frame.frameCapClock.deltaTicks) * frame.frameCapClock.millisecondsPerTick);
    if (const DWORD rest = FrameCapSleep(elapsed, displayMode.windowed, frameLimit, maxFps))
        Sleep(rest);
}
