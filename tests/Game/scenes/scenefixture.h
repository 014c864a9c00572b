#pragma once
// A game scene in a test: the actions' surroundings (devices, shader manager, loader,
// definition in the active game state) with fake images, masks, raw files and sounds in
// the loader, a seeded random generator, the silent sound system on the test clock (it
// keeps the play positions that CountPlayingSample reads), an active profile saved in a
// temporary data folder, and the frame loop as the director runs it: input, an update of
// 1/60 s with the vertex buffers open, the drawing; with recorded draws set, each
// frame's draws go to them and the frame ends with the flush.
#include "Engine/gamesave.h"
#include "Engine/spritevertex.h"
#include "Game/core/ambientsound.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/director/actionfixture.h"
#include "Game/effects/support/soundlog.h"
#include "Game/scenes/scenenav.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Win32/clock.h"
#include "Strevan/Win32/iscene.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/faketexture.h"
#include "support/maskfixture.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class SceneFixture : public ActionFixture {
protected:
    static constexpr float frameSeconds = 1.0f / 60;
    static constexpr std::uint32_t rngSeed = 5489;

    SoundLog sound; // starts the test clock
    TempFolder dataFolder;
    GameSave store;
    Timer frame; // no time passes until a frame sets its length
    DrawCourse* course = nullptr; // handed every frame's draws when set

    // The actions are registered as the game's process does before it builds the scenes.
    SceneFixture()
    {
        std::string data = dataFolder.Path().string() + "/";
        std::replace(data.begin(), data.end(), '/', '\\');
        const std::uint8_t digest[GameSave::digestSize] = {};
        store.Init(data.c_str(), 1, digest, digest);
        globalRng.Seed(rngSeed);
        Players::Instance()->CreatePlayer(0, u"tester");
        Players::Instance()->SetPlayerIndex(0);
    }
    // The sounds go before the sound system does.
    ~SceneFixture() override { host.loader.UnloadAll(); }

    // The players are saved to the store and read back, the game states with them.
    void SaveAndReloadPlayers()
    {
        ASSERT_TRUE(SavePlayers());
        state.Reset();
        LoadPlayers();
        ASSERT_TRUE(Players::Instance()->HasCurrentProfile());
    }

    // A picture of that size as the game loads it (one slice, with nothing behind it), its
    // slice named after it so that recorded draws name it.
    TextureGrid* AddTexture(const char* name, std::int32_t width, std::int32_t height)
    {
        return AddFakeGrid(host.loader, name, width, height);
    }
    // A mask of that size whose alphas are given row by row.
    MaskResource* AddMask(const char* name, int width, int height, const std::vector<std::uint8_t>& alphas)
    {
        return ::AddMask(host.loader, name, width, height, alphas);
    }
    RawResource* AddRawFile(const char* name, const std::string& bytes)
    {
        auto* file = new RawResource(name, static_cast<std::int32_t>(bytes.size()));
        std::memcpy(file->Data(), bytes.data(), bytes.size());
        host.loader.AddResource(file);
        return file;
    }
    // A tone of that many seconds that PlaySfx finds by the name.
    void AddSound(const char* name, double seconds = 0.5) { sound.AddSound(host.loader, name, seconds); }

    // The key goes down in this frame, every other key is up.
    void Press(int key)
    {
        keyboard.Clear();
        keyboard.NextFrame();
        keyboard.PressKey(key);
    }

    // Travels to the scene of the definition and enters it.
    void Enter(IScene& scene, const char16_t* name)
    {
        state.NextLocation(WideString(name));
        scene.SceneEnter();
    }

    // One frame of the director's loop with the frame timer at that length; the sound
    // system and the test clock move on with it, and a key pressed before it is held after.
    void RunFrame(IScene& scene, float seconds = frameSeconds)
    {
        frame.deltaTicks = std::llround(seconds / frame.secondsPerTick);
        scene.HandleInput();
        shader.LockVertexBuffers();
        scene.Update(frame);
        shader.UnlockVertexBuffers();
        scene.Render();
        if (course) {
            course->Frame(shader.draws, seconds);
            shader.Flush();
        }
        sound.Step(seconds);
        keyboard.NextFrame();
    }
    // The pointer at (x, y), the left button going down in this frame with press.
    void Frame(IScene& scene, int x, int y, bool press = false, float seconds = frameSeconds)
    {
        Point(x, y, press);
        RunFrame(scene, seconds);
    }
    // Draws on a display of the screen's size, with room for the vertices of a frame.
    void DrawOnTheWholeScreen()
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
    }
    // A course of what the scene draws, on the whole screen; set as the course, it takes
    // the frames' draws.
    DrawCourse Course(const std::string& record, const std::string& covers, float step = 0.1f)
    {
        DrawOnTheWholeScreen();
        return DrawCourse(shader, record, covers, step);
    }
    void RunFrames(IScene& scene, int count, float seconds = frameSeconds)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(scene, seconds);
    }

    static std::u16string Text(const WideString& text) { return std::u16string(text.data, text.count); }
    // Whether the ambience's loop of that name is playing.
    static bool AmbienceActive(const char16_t* loop)
    {
        const AmbientSound& ambience = *AmbientSound::Instance();
        for (std::int32_t i = 0; i < ambience.loops.count; ++i)
            if (ambience.loops[i].name.Equals(loop))
                return ambience.loops[i].active;
        return false;
    }
};
