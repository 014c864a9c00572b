#pragma once
// A scene the game process drives: the root scene and every game scene.
class Timer;

class IScene {
public:
    virtual ~IScene() = default;
    // Becomes current; its resources are loaded.
    virtual void SceneEnter() = 0;
    // Stops being current, before its resources are released.
    virtual void SceneExit() = 0;
    // Reads the input devices for this frame.
    virtual void HandleInput() = 0;
    // Advances by the frame's interval.
    virtual void Update(const Timer& timer) = 0;
    virtual void Render() = 0;
};
