#pragma once
// The bonus chapter's locations dressed by the ambient-effects manager: every picture,
// the sounds its set pieces play, a display for their tremors, frames as the scene runs them, and a clock that tells
// how long a piece takes to reach a moment.
#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/soundlog.h"
#include "Game/sceneambient/sceneambientfixture.h"
#include "support/displaycanvas.h"

#include <functional>
#include <initializer_list>
#include <string>

class BonusPiecesTest : public SceneAmbientEffectsTest {
protected:
    static constexpr float frame = EffectDriver::frameSeconds;

    SoundLog sounds;
    DisplayCanvas display;
    EffectDriver driver{shader};

    BonusPiecesTest()
    {
        AddPictures();
        for (const char* name : {"sfx.moonstoneexplode", "sfx.lightning1", "sfx.lightning3", "sfx.lightning4"})
            sounds.AddSound(Loader(), name, 1);
    }
    // The sounds go while their sound system is still there.
    ~BonusPiecesTest() override { Loader().UnloadAll(); }

    // Enters the location with the flags set; every other flag clear.
    void Enter(const char* path, std::initializer_list<const char16_t*> flags = {})
    {
        LoadScene(path);
        for (const char16_t* flag : flags)
            Set(flag);
        sceneLayers.Clear();
        SetUpHere();
    }

    void Set(const char16_t* flag, bool on = true) { state.SetEvent(WideString(flag), on); }
    bool IsSet(const char16_t* flag) const { return state.IsEventSet(WideString(flag)); }
    bool Shown(const IEffect& piece) const { return Lists(ambient.mainEffects, &piece); }

    // Frames updated and drawn.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            driver.Frame({&ambient}, {&sceneLayers});
            sounds.Step(frame);
        }
    }
    // Frames updated only, for the long waits.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i) {
            driver.Write([&] { ambient.Update(frame); });
            shader.Flush();
            sounds.Step(frame);
        }
    }

    // Seconds of updates until the moment comes, checked after each; -1 when it has not
    // come within the limit.
    float SecondsUntil(const std::function<bool()>& moment, float limit)
    {
        float elapsed = 0;
        while (elapsed < limit) {
            Updates(1);
            elapsed += frame;
            if (moment())
                return elapsed;
        }
        return -1;
    }

    std::int32_t Heard(const std::string& name) const
    {
        std::int32_t count = 0;
        for (const SoundLog::Play& play : sounds.Playing())
            count += play.name == name ? 1 : 0;
        return count;
    }
};
