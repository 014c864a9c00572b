#pragma once
// One puzzle on a panel and layer manager of its own, driven as the host drives it each
// frame: its input, then an update of 1/60 s, with the sound system and the test clock
// moving on together. The pointer stays where the last step put it.
#include "Engine/layermanager.h"
#include "Game/gameui/uipanel.h"
#include "Game/scenes/scenefixture.h"
#include "Strevan/Common/memorystream.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

template <class Puzzle>
class PuzzleBench : public SceneFixture {
protected:
    UIPanel panel;
    LayerManager layers;
    Puzzle puzzle;

    // Loads the scenes and makes the named puzzle scene the current one.
    void Open(const std::string& scenes, const char16_t* scene)
    {
        LoadScenes(scenes);
        state.NextLocation(WideString(scene));
        state.CommitNavigation();
        panel.SetupInventory();
        panel.SetVisible(true);
        panel.SetShown(true);
    }
    void Create() { puzzle.Create(&panel, &layers); }

    void Step(float seconds = frameSeconds)
    {
        puzzle.HandleInput();
        puzzle.Update(seconds);
        sound.Step(seconds);
    }
    // The pointer at (x, y), still or with the left button going down in this frame.
    void At(int x, int y, bool press = false)
    {
        Point(x, y, press);
        Step();
    }
    void Click(int x, int y)
    {
        At(x, y, true);
        At(x, y);
    }
    void RightClick(int x, int y)
    {
        Point(x, y);
        mouse.buttons[MouseDevice::buttonRight] = 1;
        Step();
        mouse.buttons[MouseDevice::buttonRight] = 0;
        At(x, y);
    }
    // Frames with the pointer held still and the buttons up.
    void Wait(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / frameSeconds));
        for (int i = 0; i < frames; ++i)
            At(mouse.axes[MouseDevice::axisX], mouse.axes[MouseDevice::axisY]);
    }

    std::vector<std::uint8_t> SceneBytes(const char16_t* scene)
    {
        const MemoryStream& data = state.FindScene(WideString(scene))->privateData;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.Bytes());
        return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
    }
    void StoreSceneBytes(const char16_t* scene, const std::vector<std::uint8_t>& bytes)
    {
        MemoryStream data(FilePath(""), 0, 0, streamReadable | streamWritable);
        data.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        state.StoreSceneData(WideString(scene), data);
    }
    void Complete(const char16_t* scene, const char16_t* interaction)
    {
        state.InteractionComplete(WideString(scene), WideString(interaction));
    }
    std::vector<std::string> Started() const
    {
        std::vector<std::string> names;
        for (const SoundLog::Play& play : sound.Playing())
            names.push_back(play.name);
        return names;
    }
};
