#pragma once
// A puzzle in a test, played as a player would: the real puzzle host scene on a game
// definition given as XML text, run as the director runs it, 1/60 s a frame (the screen
// transform reset, the devices' next sample, input, update, drawing into the recording
// shader manager). The pointer moves, presses and drags; items are taken in hand from
// the inventory bar; the skip meter's button skips; the profile goes through the save
// store and the puzzle is entered again. Sounds that start are logged by name. Every
// frame's draws go to the recorded draws when they are set; the particles' seeds are fixed
// and the screen is the game's 1280 x 768 whatever tests ran before.
#include "Engine/spritevertex.h"
#include "Game/core/players.h"
#include "Game/gameui/panelinventory.h"
#include "Game/gameui/skippuzzlemeter.h"
#include "Game/puzzles/ipuzzle.h"
#include "Game/scenes/puzzlescene.h"
#include "Game/scenes/scenefixture.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringconversion.h"
#include "support/drawcourse.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// A pixel of the puzzle screen, as the tests name the places they click.
struct PixelPoint {
    int x, y;
};

class PuzzleHarness : public SceneFixture {
protected:
    using SceneFixture::Press;

    // The location the puzzle is entered from and returns to.
    static constexpr const char16_t* room = u"Room";

    PuzzleScene host;
    WideString puzzleName;
    WideString puzzlePath;
    std::vector<std::string> started; // sounds that started on the effects channels, in order
    std::vector<RecordingShaderManager::Draw> draws; // of the last frame
    float frameLength = frameSeconds; // longer frames speed a wait, as the driver's pace does
    DrawCourse* course = nullptr; // handed every frame's draws when set

    PuzzleHarness()
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 14, 1);
    }

    // The definition: the location "Room" holding the puzzle scene of that name and path
    // with its children (interactions in order), and the further scenes of the room.
    void LoadPuzzle(const char16_t* name, const std::string& path,
                    const std::string& children = "<interaction name=\"Puzzle\" type=\"none\"/>",
                    const std::string& scenes = "")
    {
        puzzleName.Assign(name);
        NarrowToWide(NarrowString(path.c_str()), puzzlePath);
        NarrowString narrowName;
        WideToNarrow(puzzleName, narrowName);
        const std::string tag = narrowName.data;
        LoadScenes("<Room type=\"nav\" path=\"Game/Nav/Room\"><" + tag + " type=\"puzzle\" path=\"" + path +
                   "\">" + children + "</" + tag + ">" + scenes + "</Room>");
        state.NextLocation(WideString(room));
        state.CommitNavigation();
    }

    // Travels from the room into the puzzle and enters the host. The puzzle's slot of
    // the profile holds a full skip charge, which the meter takes once it shows.
    void EnterPuzzle()
    {
        const std::int32_t slot = PuzzleScene::FindPuzzle(puzzlePath);
        if (slot >= 0)
            GetCurrentProfile()->SetPuzzleValue(slot, 1);
        state.NextLocation(puzzleName);
        host.SceneEnter();
    }

    // Frames of the frame length (1/60 s unless paced), with the pointer and buttons as
    // they are.
    void Wait(float seconds)
    {
        const auto frames = static_cast<int>(std::lround(seconds / frameLength));
        for (int i = 0; i < frames; ++i)
            Step();
    }
    // Runs frames until the puzzle is solved, at most that many; whether it is.
    [[nodiscard]] bool SolvedWithin(IPuzzle& puzzle, int frames)
    {
        for (int i = 0; i < frames && !puzzle.IsSolved(); ++i)
            Step();
        return puzzle.IsSolved();
    }
    void MoveTo(int x, int y)
    {
        pointerX = x;
        pointerY = y;
        Step();
    }
    // The button goes down (or up) at the point in this frame.
    void Press(int x, int y, int button = MouseDevice::buttonLeft) { Switch(x, y, button, 1); }
    void Release(int x, int y, int button = MouseDevice::buttonLeft) { Switch(x, y, button, 0); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    void RightClick(int x, int y)
    {
        Press(x, y, MouseDevice::buttonRight);
        Release(x, y, MouseDevice::buttonRight);
    }
    // Presses at the start, moves in a straight line over that many frames, releases at
    // the end.
    void Drag(int x0, int y0, int x1, int y1, int frames = 10)
    {
        Press(x0, y0);
        for (int i = 1; i <= frames; ++i)
            MoveTo(x0 + (x1 - x0) * i / frames, y0 + (y1 - y0) * i / frames);
        Release(x1, y1);
    }

    // Completes an interaction of the puzzle scene as the game data would.
    void Complete(const char16_t* interaction) { state.InteractionComplete(puzzleName, WideString(interaction)); }

    // Lets the pointer rest on the lowered bar until it is up and takes the item in hand
    // from its slot. The player must hold the item (the fixture's shop sells key and gem),
    // and the skip meter must be off: while it shows, the bar takes no input.
    void HoldItem(const char16_t* name)
    {
        const WideString item(name);
        ASSERT_GT(state.GetItemCount(item), 0) << "the player holds no such item";
        PanelInventory& bar = Bar();
        MoveTo(restOnBarX, restOnBarY);
        Wait(barRiseSeconds);
        ASSERT_FALSE(bar.down) << "the inventory bar did not rise";
        const Vector2 slot = bar.GetItemSlotPosition(item);
        Click(static_cast<int>(slot.x), static_cast<int>(slot.y));
        ASSERT_GE(bar.heldEntry, 0) << "no item in hand";
    }

    // Once the full skip meter has risen and enabled its button, clicks it.
    void SkipNow()
    {
        SkipPuzzleMeter& meter = host.panel.skipMeter;
        for (int i = 0; i < 180 && !(meter.state == 1 && meter.skipButton.IsEnabled()); ++i)
            Step();
        ASSERT_TRUE(meter.skipButton.IsEnabled()) << "the skip meter is not full";
        const Rect area = meter.skipButton.GetRect();
        Click(static_cast<int>(meter.skipButton.GetOffsetX()) + area.x + area.width / 2,
              static_cast<int>(meter.skipButton.GetOffsetY()) + area.y + area.height / 2);
        ASSERT_GE(host.state, PuzzleScene::stateSolved) << "the host took no skip";
    }

    // Leaves the puzzle, saves the players through the store, loads them into a fresh game
    // state as a new start of the game would, and enters the puzzle again from the room.
    void SaveAndReenter()
    {
        host.SceneExit();
        SaveAndReloadPlayers();
        state.NextLocation(WideString(room));
        state.CommitNavigation();
        EnterPuzzle();
    }

    // The puzzle the host made, as its class; null when it made none or another class.
    template <class T>
    T* Puzzle()
    {
        return dynamic_cast<T*>(host.puzzle.get());
    }

    // The saved block of the puzzle scene.
    std::vector<std::uint8_t> SceneBytes() const
    {
        MemoryStream bytes(FilePath(""), 0, 0, streamReadable | streamWritable);
        state.LoadSceneData(puzzleName, bytes);
        const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.Bytes());
        return std::vector<std::uint8_t>(first, first + bytes.GetSize());
    }
    void SetSceneBytes(const std::vector<std::uint8_t>& block)
    {
        MemoryStream bytes(FilePath(""), 0, 0, streamReadable | streamWritable);
        bytes.Write(block.data(), static_cast<std::int32_t>(block.size()));
        state.StoreSceneData(puzzleName, bytes);
    }

    // How often the sound started since the test began.
    int Started(const std::string& name) const
    {
        return static_cast<int>(std::count(started.begin(), started.end(), name));
    }

    PanelInventory& Bar() { return *host.panel.GetInventoryPanel(); }

    // The play position of a channel playing the sound, below 0 while it waits out its
    // delay; NaN when none plays it.
    float SoundTime(const std::string& name)
    {
        SoundSystem& system = sound.sound;
        for (int channel = 0; channel < system.ChannelCount(); ++channel) {
            const SoundSample* sample = system.IsChannelPlaying(channel) ? system.GetChannelSample(channel) : nullptr;
            if (sample && sample->GetName() == name)
                return system.GetChannelTime(channel);
        }
        return std::nanf("");
    }

private:
    static constexpr int restOnBarX = 344;
    static constexpr int restOnBarY = 750;
    static constexpr float barRiseSeconds = 1;
    static constexpr int skipButtonX = 640;
    static constexpr int skipButtonY = 720;

    int pointerX = 0;
    int pointerY = 0;
    std::uint8_t buttons[3] = {};
    struct ChannelSound {
        const void* sample = nullptr;
        float time = 0;
    };
    std::vector<ChannelSound> channels;

    void Switch(int x, int y, int button, std::uint8_t down)
    {
        pointerX = x;
        pointerY = y;
        buttons[button] = down;
        Step();
    }

    // One frame of the game's loop with the pointer and buttons as set: the screen
    // transforms reset, the devices' next sample, input and update with the vertex
    // buffers locked, the drawing, the flush.
    void Step()
    {
        SetFrameTransforms(shader);
        shader.SetScreenTransform(0, 0, 1, 1);
        mouse.NextFrame();
        mouse.axes[MouseDevice::axisX] = pointerX;
        mouse.axes[MouseDevice::axisY] = pointerY;
        std::copy(std::begin(buttons), std::end(buttons), std::begin(mouse.buttons));
        mouse.cursorSet = false;
        frame.deltaTicks = std::llround(frameLength / frame.secondsPerTick);
        shader.LockVertexBuffers();
        host.HandleInput();
        host.Update(frame);
        shader.UnlockVertexBuffers();
        host.Render();
        draws = shader.draws;
        if (course)
            course->Frame(draws, frameLength);
        shader.Flush();
        sound.Step(frameLength);
        keyboard.NextFrame();
        LogStartedSounds();
    }

    // A channel started a sound when it plays another sample than before, or the same
    // one from a position earlier than the last frame's.
    void LogStartedSounds()
    {
        SoundSystem& system = sound.sound;
        channels.resize(static_cast<std::size_t>(system.ChannelCount()));
        for (int channel = 0; channel < system.ChannelCount(); ++channel) {
            ChannelSound& last = channels[static_cast<std::size_t>(channel)];
            const bool playing = system.GetChannelGroup(channel) == soundGroupEffects && system.IsChannelPlaying(channel);
            const SoundSample* sample = playing ? system.GetChannelSample(channel) : nullptr;
            const float time = playing ? system.GetChannelTime(channel) : 0;
            if (sample && (sample != last.sample || time < last.time))
                started.push_back(sample->GetName());
            last = ChannelSound{sample, time};
        }
    }
};
