#pragma once
// What an effect needs around it in a test: the recording shader manager with room in
// the shared vertex buffers, the screen sizes, the global generator seeded, textures
// and masks registered by name in a loader of the test's own, a game definition in the
// active game state for events and visits, and the current player's low-detail option.
// The particles' own generators take one fixed seed while the test runs, so that its
// particles are the same on every run.
#include "Engine/spritevertex.h"
#include "Game/core/definitionfixture.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblockfixture.h"
#include "Game/core/players.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/texturegrid.h"
#include "support/fakegrid.h"
#include "support/fixedparticleseeds.h"
#include "support/faketexture.h"
#include "support/maskfixture.h"
#include "support/recordingshadermanager.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class EffectFixture : private FixedParticleSeeds, public testing::Test {
protected:
    static constexpr std::uint32_t seed = 1234;
    static constexpr std::int32_t sharedVertices = 1 << 14;

    RecordingShaderManager shader;
    DefinitionHost host; // its loader is the process-wide one while the test runs
    GameState& state = GetGameStateOfMode(0);

    EffectFixture()
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, sharedVertices, 1);
        globalRng.Seed(seed);
    }

    ResourceLoader& Loader() { return host.loader; }

    // A picture of that size as the game loads it (one slice, with nothing behind it), its
    // slice named after it so that recorded draws name it.
    TextureGrid* AddTexture(const char* name, std::int32_t width, std::int32_t height)
    {
        return AddFakeGrid(host.loader, name, width, height);
    }

    // A texture grid of one slice of that size, its slice a picture with nothing behind it.
    TextureGrid* AddGrid(const char* name, std::int32_t width, std::int32_t height)
    {
        return AddFakeGrid(host.loader, name, width, height);
    }

    // A mask whose alphas are given row by row.
    MaskResource* AddMask(const char* name, int width, int height, const std::vector<std::uint8_t>& alphas)
    {
        return ::AddMask(host.loader, name, width, height, alphas);
    }

    // Loads the scenes, items and the rest into the active game state, afresh each call.
    void LoadDefinition(const std::string& scenes, const std::string& items = "", const std::string& rest = "")
    {
        const std::string mode = "effects" + std::to_string(++definitions);
        host.Load(state, Definition(scenes, items, rest), mode.c_str());
        ASSERT_TRUE(state.IsLoaded());
        state.Reset();
    }

    static void SetLowDetail(bool on) { Players::Instance()->SetLowDetail(on); }

private:
    std::int32_t definitions = 0;
};
