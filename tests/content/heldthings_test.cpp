// Things a puzzle keeps in something of its own lie inside it, as the puzzle draws them over
// the built media in every state a player meets: the toy maker's cover and its five blocks
// inside the cabinet that frames them (the cover closed and rolling away, each block through
// all six of its turns), and the zeppelin frame's tin dog inside its alcove (its head turned
// as far as it turns either way).
#include "content/demoscenes.h"
#include "content/drawntexels.h"
#include "Game/core/inputblock.h"
#include "Game/puzzles/toymakerpuzzle.h"
#include "Game/puzzles/zeppelinpuzzle.h"
#include "Game/scenes/puzzlescene.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The inside of a holder on the screen; right and bottom past its last pixel.
struct Holder {
    const char* what;
    int left, top, right, bottom;

    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The alcove in the workshop's wall that the zeppelin's background paints: its inside,
// under its lintel and above its floor's front edge.
constexpr Holder alcove{"the tin dog's alcove", 914, 150, 1186, 636};

class HeldThings : public DemoScenes {
protected:
    PuzzleScene scene;
    std::string group; // the puzzle's resource group, as the content lists it

    void SetUp() override
    {
        DemoScenes::SetUp();
        DrawOnTheWholeScreen();
        ASSERT_NO_FATAL_FAILURE(StandInTheWorkshop());
    }

    void TearDown() override
    {
        scene.SceneExit();
        DemoScenes::TearDown();
    }

    // Enters the puzzle scene of that name, its group loaded, with the interactions given done.
    template <typename Puzzle>
    Puzzle* Open(const char16_t* name, const std::vector<const char16_t*>& done = {})
    {
        const SceneInfo* puzzle = state.FindScene(WideString(name));
        if (!puzzle) {
            ADD_FAILURE() << "no scene " << Narrow(name);
            return nullptr;
        }
        LoadGroupOf(*puzzle);
        group = ListedGroupOf(*puzzle);
        for (const char16_t* act : done)
            state.InteractionComplete(WideString(name), WideString(act));
        globalRng.Seed(rngSeed);
        Enter(scene, name);
        return dynamic_cast<Puzzle*>(scene.puzzle.get());
    }

    void Hold(int x, int y, bool down) { DemoScenes::Hold(scene, x, y, down); }
    void Click(int x, int y)
    {
        Hold(x, y, true);
        Hold(x, y, false);
    }

    // The pixels of the last frame's draws of the pictures that show outside the holder. A
    // picture drawn flat on the screen is followed texel by texel; one drawn in depth (a
    // block's face, which fills its cell) by its corners through the draw's view.
    void TakeStrays(const std::vector<std::string>& pictures, const Holder& holder, Strays& strays) const
    {
        for (const RecordingShaderManager::Draw& draw : shader.draws) {
            if (std::find(pictures.begin(), pictures.end(), PictureOf(draw)) == pictures.end())
                continue;
            if (draw.view.m41 == -drawnScreenWidth / 2.0f && draw.view.m42 == -drawnScreenHeight / 2.0f) {
                ForEachDrawnTexel(shader, draw, DrawnPictureOf(draw, group), [&](const DrawnTexel& drawn) {
                    if (drawn.texel && drawn.alpha * drawn.texel[3] > 0 && !holder.Holds(drawn.x, drawn.y))
                        strays.Take(drawn.x, drawn.y);
                });
                continue;
            }
            for (std::int32_t i = 0; i < draw.primitiveCount + 2; ++i) {
                const SpriteVertex v = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + i);
                const Vector2 p = ProjectedPoint(draw, v, drawnScreenWidth, drawnScreenHeight);
                const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
                if (!holder.Holds(x, y))
                    strays.Take(x, y);
            }
        }
    }

    // The box round the pixels the last frame drew of the picture with some opacity.
    Holder DrawnBox(const char* what, const std::string& picture) const
    {
        Strays drawn;
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            if (PictureOf(draw) == picture)
                ForEachDrawnTexel(shader, draw, DrawnPictureOf(draw, group), [&drawn](const DrawnTexel& texel) {
                    if (texel.texel && texel.alpha * texel.texel[3] > 0)
                        drawn.Take(texel.x, texel.y);
                });
        return {what, drawn.left, drawn.top, drawn.right, drawn.bottom};
    }
};

TEST_F(HeldThings, TheToyMakersCoverAndBlocksLieInsideItsCabinet)
{
    ToyMakerPuzzle* toys = Open<ToyMakerPuzzle>(u"puzzle_toymaker");
    ASSERT_NE(toys, nullptr);
    Hold(0, 0, false);
    // The cabinet: its frame, which the cover and the blocks show through.
    const Holder cabinet = DrawnBox("the toy maker's cabinet", "puzzle.plate");
    ASSERT_LT(cabinet.left, cabinet.right) << "the cabinet is drawn";
    const std::vector<std::string> cover{"puzzle.cover"}, blocks{"puzzle.blocks"};
    Strays coverStrays, blockStrays;
    for (int frame = 0; frame < 30; ++frame) {
        Hold(0, 0, false);
        TakeStrays(cover, cabinet, coverStrays);
        TakeStrays(blocks, cabinet, blockStrays);
    }
    Click(786, 370); // the cover
    for (int frame = 0; frame < 30; ++frame) {
        Hold(0, 0, false);
        TakeStrays(cover, cabinet, coverStrays);
    }
    ASSERT_EQ(toys->state, 1) << "the cover is rolled away";
    EXPECT_EQ(coverStrays.pixels, 0) << "the cover outside " << cabinet.what << ": " << coverStrays;

    // Each block through its six turns, every frame of them; a turn takes 0.3 s.
    for (int i = 0; i < ToyMakerPuzzle::blockCount; ++i)
        for (int turn = 0; turn < ToyBlock::faceCount; ++turn) {
            ToyBlock& block = toys->blocks[i];
            block.Rotate();
            for (int frame = 0; frame < 20; ++frame) {
                Hold(0, 0, false);
                TakeStrays(blocks, cabinet, blockStrays);
            }
        }
    EXPECT_EQ(blockStrays.pixels, 0) << "the blocks' corners outside " << cabinet.what << ": " << blockStrays;
}

TEST_F(HeldThings, TheZeppelinsTinDogSitsInsideItsAlcove)
{
    ZeppelinPuzzle* frame = Open<ZeppelinPuzzle>(u"puzzle_zeppelin", {u"Robot"});
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> dog{"puzzle.dog", "puzzle.head", "puzzle.tail", "puzzle.tailmask"};
    constexpr float degree = 3.14159265f / 180;
    Strays strays;
    for (const float turned : {-40 * degree, 0.0f, 70 * degree}) {
        frame->headAngle = turned;
        frame->headTarget = turned;
        frame->headCountdown = 100;
        for (int i = 0; i < 15; ++i)
            Hold(0, 0, false);
        ASSERT_FLOAT_EQ(frame->headAngle, turned);
        TakeStrays(dog, alcove, strays);
    }
    EXPECT_EQ(strays.pixels, 0) << "the tin dog outside " << alcove.what << ": " << strays;
}

} // namespace
