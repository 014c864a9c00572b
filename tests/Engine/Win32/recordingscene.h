#pragma once
// A scene that writes what it is told into a shared log, one line per call:
// "<name> enter", "<name> exit", "<name> update <delta ticks>", "<name> render".
// Input is only counted (the window may hand some at any time). A hook runs after
// each update.
#include "Strevan/Win32/clock.h"
#include "Strevan/Win32/iscene.h"

#include <functional>
#include <string>
#include <vector>

class RecordingScene : public IScene {
public:
    RecordingScene(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    void SceneEnter() override { Note("enter"); }
    void SceneExit() override { Note("exit"); }
    void HandleInput() override { ++inputs; }
    void Update(const Timer& timer) override
    {
        Note("update " + std::to_string(timer.deltaTicks));
        ++updates;
        if (afterUpdate)
            afterUpdate(updates);
    }
    void Render() override { Note("render"); }

    int inputs = 0;
    int updates = 0;
    std::function<void(int update)> afterUpdate;

private:
    void Note(const std::string& what) { log.push_back(name + " " + what); }

    std::string name;
    std::vector<std::string>& log;
};
