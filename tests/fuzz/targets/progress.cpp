// Saved progress read into the game state of the demo adventure's definition. The input
// follows the definition's digest, which the target puts in front, so the fuzzer gets
// past the check that the progress belongs to this definition. Progress that loads is
// saved, and what was saved loads back to the same bytes.
#include "fuzzinput.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using ByteVector = std::vector<std::uint8_t>;

ByteVector SaveBytes(const GameState& state)
{
    MemoryStream out(FilePath(""), 0, 0, streamReadable | streamWritable);
    state.Save(out);
    return ByteVector(out.Bytes(), out.Bytes() + out.GetSize());
}

bool LoadBytes(GameState& state, ByteVector bytes)
{
    MemoryStream in(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    return state.Load(in);
}

// The demo's game state, its definition loaded once for the run.
GameState& DemoState()
{
    static StringVar keepTable;
    static ResourceLoader loader;
    static GameState& state = [] () -> GameState& {
        std::ifstream file(DEMO_CONTENT_DIR "/media/xml/game_standard.xml", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        auto* document = new RawResource("xml_game_standard", static_cast<int>(text.size()));
        std::memcpy(document->Data(), text.data(), text.size());
        loader.AddResource(document);
        GetCurrentProfile()->SetMode(0);
        GameState& demo = GetGameStateOfMode(0);
        demo.LoadDefinition("standard");
        return demo;
    }();
    return state;
}

} // namespace

FUZZ_TARGET(progress)
{
    GameState& state = DemoState();
    state.Reset();
    ByteVector stream(state.digest, state.digest + GameState::digestSize);
    stream.insert(stream.end(), input.begin(), input.end());
    if (!LoadBytes(state, stream))
        return;
    const ByteVector saved = SaveBytes(state);
    fuzz::Require(LoadBytes(state, saved), "saved progress loads");
    fuzz::Require(SaveBytes(state) == saved, "saved progress loads to the same bytes");
}
