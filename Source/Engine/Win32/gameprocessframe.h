#pragma once
// What the frame loop of GameProcess::Run keeps from one pass to the next.
#include "Engine/Win32/gameprocess.h"
#include "Engine/sprite.h"

class Canvas;
class ShaderManager;
class SoundSystem;

struct GameProcess::Frame {
    Frame(WindowDX8& window, SceneManager& scenes, SoundSystem& sound, Canvas& canvas, ShaderManager& shaders,
          IScene* pendingRoot)
        : window(window), scenes(scenes), sound(sound), canvas(canvas), shaders(shaders), pendingRoot(pendingRoot)
    {
    }

    WindowDX8& window;
    SceneManager& scenes;
    SoundSystem& sound;
    Canvas& canvas;
    ShaderManager& shaders;
    IScene* pendingRoot; // becomes the root in the next active pass
    Timer frameCapClock; // read at the start and at the end of each active pass
    Matrix4 view;
    Matrix4 projection;
    Sprite letterbox; // instance 0 the bar above the screen, 1 the bar below
    bool appliedCustomCursors = false;
    bool soundPaused = false;
};
