#pragma once
// A set piece in a test: the scene fixture's surroundings (devices, loader, game state,
// sounds on the test clock, a display canvas) with room in the shared vertex buffers, the
// effect driver's frames, and the flags the pieces read made known to the game state.
#include "Engine/spritevertex.h"
#include "Game/core/players.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/scenes/scenefixture.h"
#include "support/fakegrid.h"
#include "support/screensizes.h"

#include <initializer_list>
#include <string>

class SetPieceFixture : public SceneFixture {
protected:
    static constexpr std::int32_t sharedVertices = 1 << 15;

    EffectDriver driver{shader};

    SetPieceFixture()
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, sharedVertices, 1);
    }

    static void SetLowDetail(bool on) { Players::Instance()->SetLowDetail(on); }

    // The scenes, and an action scene "Flags" whose click awards every flag named: the
    // game state knows a flag only when something awards it.
    void LoadWithFlags(const std::string& scenes, std::initializer_list<const char*> flags)
    {
        std::string awards;
        for (const char* flag : flags)
            awards += std::string("<award event=\"") + flag + "\"/>";
        LoadScenes(scenes + "<Flags type=\"action\"><interaction name=\"All\" type=\"click\">" + awards +
                   "</interaction></Flags>");
    }

    // A picture as the game loads it, for effects that draw through its grid.
    TextureGrid* AddGrid(const char* name, std::int32_t width, std::int32_t height)
    {
        return AddFakeGrid(host.loader, name, width, height);
    }

    void SetFlag(const char16_t* name, bool on = true) { state.SetEvent(WideString(name), on); }
    bool IsFlagSet(const char16_t* name) const { return state.IsEventSet(WideString(name)); }

    bool Playing(const std::string& name) const
    {
        for (const SoundLog::Play& play : sound.Playing())
            if (play.name == name)
                return true;
        return false;
    }

    // Seconds the named sound has played on its channel: negative while it waits for its
    // start delay; 0 when it is not playing.
    float StartTime(const std::string& name) const
    {
        for (int channel = 0; channel < sound.sound.ChannelCount(); ++channel) {
            const SoundSample* sample = sound.sound.GetChannelSample(channel);
            if (sound.sound.IsChannelPlaying(channel) && sample && sample->GetName() == name)
                return sound.sound.GetChannelTime(channel);
        }
        return 0;
    }

    // One frame of the piece as its effect manager runs it, the sounds moving on with it;
    // the layers given are drawn after it, as the scene draws its own.
    void Step(IEffect& piece, float seconds = EffectDriver::frameSeconds)
    {
        Step(piece, {}, seconds);
    }
    void Step(IEffect& piece, std::initializer_list<RenderLayer*> after, float seconds = EffectDriver::frameSeconds)
    {
        driver.Frame({&piece}, after, seconds);
        sound.Step(seconds);
    }
    void Steps(IEffect& piece, int count, float seconds = EffectDriver::frameSeconds)
    {
        for (int i = 0; i < count; ++i)
            Step(piece, seconds);
    }
    // Frames while the piece is active, at most `limit` of them.
    void StepUntilIdle(IEffect& piece, int limit)
    {
        for (int i = 0; i < limit && piece.IsActive(); ++i)
            Step(piece);
    }
};
