// A puzzle's saved block, as the progress holds it for the puzzle's scene: the first byte
// picks the row of the puzzle host's table, the rest is the block. The demo's scene of
// that puzzle is entered from its location with the block, played for a few frames with
// a click where the input's last bytes say, and left; then the progress is saved.
#include "gamehost.h"

#include "Strevan/Common/memorystream.h"

#include <string>
#include <vector>

namespace {

// The demo's scene of each row and the location it is entered from.
struct PuzzlePlace {
    WideString scene;
    WideString location;
};

// The host with the demo's standard definition in its game state. In the replay the
// other targets on the host load definitions of their own between this one's inputs.
fuzz::GameHost& DemoGame()
{
    static const std::string standard = fuzz::ReadContentFile("media/xml/game_standard.xml");
    fuzz::GameHost& game = fuzz::Game();
    if (!game.state.IsLoaded() || !game.state.definitionName.Equals(u"xml_game_standard"))
        game.LoadDefinition(standard, "standard");
    return game;
}

const std::vector<PuzzlePlace>& DemoPlaces(const GameState& demo)
{
    static const std::vector<PuzzlePlace> found = [&demo] {
        std::vector<PuzzlePlace> places;
        for (const PuzzleScene::PuzzleRow& row : PuzzleScene::puzzles) {
            PuzzlePlace place;
            for (std::int32_t i = 0; i < demo.scenes.count; ++i) {
                const SceneInfo& scene = demo.scenes[i];
                if (scene.path.Equals(row.path) && scene.element && scene.element->GetParent())
                    place = {scene.name, WideString(scene.element->GetParent()->GetName())};
            }
            fuzz::Require(place.scene.count > 0, "the demo has a scene of every puzzle");
            places.push_back(place);
        }
        return places;
    }();
    return found;
}

} // namespace

FUZZ_TARGET(loadstate)
{
    fuzz::GameHost& game = DemoGame();
    const std::size_t row = fuzz::TakeByte(input) % PuzzleScene::puzzles.size();
    const PuzzlePlace& place = DemoPlaces(game.state)[row];

    GameState& state = game.state;
    state.Reset();
    game.puzzleName = place.scene;
    game.puzzlePath.Assign(PuzzleScene::puzzles[row].path);
    game.SetSceneBytes(std::vector<std::uint8_t>(input.begin(), input.end()));
    state.NextLocation(place.location);
    state.CommitNavigation();
    game.EnterPuzzle();
    fuzz::Require(game.host.puzzle != nullptr, "the host makes the row's puzzle");

    // Frames of the host as the director runs it, with a click where the block's last
    // two bytes point on the 1280 x 768 screen.
    const auto update = [&game](float) {
        game.host.HandleInput();
        game.host.Update(game.frame);
    };
    const auto draw = [&game] { game.host.Render(); };
    const int x = input.size() >= 2 ? input[input.size() - 2] * 5 : 640;
    const int y = input.size() >= 1 ? input[input.size() - 1] * 3 : 384;
    // The puzzles' snow and the panel's sparks cost by the second played: the frames are short.
    game.Frame(update, draw, 0.05f);
    game.PointAt(x, y, true);
    game.Frame(update, draw, 0.05f);
    game.PointAt(x, y, false);
    game.Frame(update, draw, 0.05f);
    game.host.SceneExit();

    MemoryStream saved(FilePath(""), 0, 0, streamReadable | streamWritable);
    state.Save(saved);
}
