// The tin robot dog put together over the built media, as a player puts it together: each
// loose part carried until its corner lies on its target shows on the very place where its
// fixed picture then stands, and that place was chalked before the part came: the chalk
// runs along the place's edge, where the parts placed before it leave it in sight.
#include "content/demoscenes.h"
#include "content/drawntexels.h"
#include "Game/core/inputblock.h"
#include "Game/puzzles/robotdogpartspuzzle.h"
#include "Game/scenes/puzzlescene.h"
#include "Strevan/Common/rngtwister.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t chalk = 0xF2E6C8;
constexpr std::int32_t bodyPart = 4; // in place from the start, chalked where parts lie over it
// An order a player may place them in: part 1 after part 9, parts 6 and 7 after part 0.
constexpr std::int32_t placingOrder[] = {0, 2, 3, 5, 8, 9, 1, 6, 7};
// How near its place's edge the chalk lies, inside it.
constexpr int edgeWidth = 2;

// What a frame shows on one pixel of the screen, of the background and the fixed pictures.
struct Shown {
    std::uint32_t colour = 0; // 0xRRGGBB
    std::string_view picture; // its texture's name; "" where none of them shows
};

class RobotDogPlaces : public DemoScenes {
protected:
    PuzzleScene scene;
    RobotDogPartsPuzzle* dog = nullptr;
    std::string group; // the puzzle's resource group, as the content lists it

    void SetUp() override
    {
        DemoScenes::SetUp();
        DrawOnTheWholeScreen();
        ASSERT_NO_FATAL_FAILURE(StandInTheWorkshop());
        const SceneInfo* puzzle = state.FindScene(WideString(u"puzzle_robotdogparts"));
        ASSERT_NE(puzzle, nullptr);
        LoadGroupOf(*puzzle);
        group = ListedGroupOf(*puzzle);
        globalRng.Seed(rngSeed);
        Enter(scene, u"puzzle_robotdogparts");
        dog = dynamic_cast<RobotDogPartsPuzzle*>(scene.puzzle.get());
        ASSERT_NE(dog, nullptr);
        for (int frames = 0; dog->state != 1 && frames < 60; ++frames)
            Hold(0, 0, false);
        ASSERT_EQ(dog->state, 1) << "the parts lie loose";
    }

    void TearDown() override
    {
        scene.SceneExit();
        DemoScenes::TearDown();
    }

    void Hold(int x, int y, bool down) { DemoScenes::Hold(scene, x, y, down); }

    // The screen pixels where the last frame drew the picture opaque (half or more).
    std::vector<bool> Footprint(const std::string& picture) const
    {
        std::vector<bool> covered(drawnScreenWidth * drawnScreenHeight, false);
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            if (draw.texture && draw.texture->GetName() == picture)
                ForEachDrawnTexel(shader, draw, DrawnPictureOf(draw, group), [&covered](const DrawnTexel& drawn) {
                    if (drawn.texel && drawn.alpha * drawn.texel[3] >= 128)
                        covered[static_cast<std::size_t>(drawn.y * drawnScreenWidth + drawn.x)] = true;
                });
        return covered;
    }

    // What the last frame showed of the background and the fixed pictures, the last drawn on top.
    std::vector<Shown> Board() const
    {
        std::vector<Shown> shown(drawnScreenWidth * drawnScreenHeight);
        for (const RecordingShaderManager::Draw& draw : shader.draws) {
            const std::string_view name = draw.texture && draw.texture->GetName() ? draw.texture->GetName() : "";
            if (name != "puzzle.background" && name.rfind("puzzle.fixed", 0) != 0)
                continue;
            ForEachDrawnTexel(shader, draw, DrawnPictureOf(draw, group), [&](const DrawnTexel& drawn) {
                if (drawn.texel && drawn.alpha * drawn.texel[3] >= 128)
                    shown[static_cast<std::size_t>(drawn.y * drawnScreenWidth + drawn.x)] = {
                        static_cast<std::uint32_t>(drawn.texel[0] << 16 | drawn.texel[1] << 8 | drawn.texel[2]), name};
            });
        }
        return shown;
    }

    // A pixel of the footprint, the nearest to its middle.
    static std::pair<int, int> InsideOf(const std::vector<bool>& footprint)
    {
        long sumX = 0, sumY = 0, count = 0;
        for (std::size_t i = 0; i < footprint.size(); ++i)
            if (footprint[i]) {
                sumX += static_cast<long>(i % drawnScreenWidth);
                sumY += static_cast<long>(i / drawnScreenWidth);
                ++count;
            }
        if (count == 0)
            return {-1, -1};
        std::pair<int, int> nearest{-1, -1};
        double best = 1e9;
        for (std::size_t i = 0; i < footprint.size(); ++i)
            if (footprint[i]) {
                const int x = static_cast<int>(i % drawnScreenWidth), y = static_cast<int>(i / drawnScreenWidth);
                const double distance = std::hypot(x - static_cast<double>(sumX) / count, y - static_cast<double>(sumY) / count);
                if (distance < best) {
                    best = distance;
                    nearest = {x, y};
                }
            }
        return nearest;
    }

    // The footprint's pixels within the edge width of a pixel outside it.
    static std::vector<std::size_t> EdgeOf(const std::vector<bool>& footprint)
    {
        std::vector<std::size_t> edge;
        for (int y = 0; y < drawnScreenHeight; ++y)
            for (int x = 0; x < drawnScreenWidth; ++x) {
                if (!footprint[static_cast<std::size_t>(y * drawnScreenWidth + x)])
                    continue;
                bool near = false;
                for (int dy = -edgeWidth; dy <= edgeWidth && !near; ++dy)
                    for (int dx = -edgeWidth; dx <= edgeWidth && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = dx * dx + dy * dy <= edgeWidth * edgeWidth &&
                               (nx < 0 || ny < 0 || nx >= drawnScreenWidth || ny >= drawnScreenHeight ||
                                !footprint[static_cast<std::size_t>(ny * drawnScreenWidth + nx)]);
                    }
                if (near)
                    edge.push_back(static_cast<std::size_t>(y * drawnScreenWidth + x));
            }
        return edge;
    }
};

// Each part pressed on its picture and carried by its way to its target: on the last
// frame in hand its loose picture covers the pixels its fixed picture covers once locked,
// and before it came, the edge of that place showed chalk wherever the background was in
// sight there, or the body where the part lies over it, along the most of its length.
TEST_F(RobotDogPlaces, EachPartLandsOnItsChalkedPlace)
{
    for (const std::int32_t i : placingOrder) {
        const std::string number = std::to_string(i);
        SCOPED_TRACE("part " + number);
        RobotDogPartsPuzzleItem& part = dog->parts[i];
        Hold(0, 0, false);
        const std::vector<Shown> before = Board();
        const std::vector<bool> loose = Footprint("puzzle.part" + number);
        const auto [pressX, pressY] = InsideOf(loose);
        ASSERT_GE(pressX, 0) << "the loose part shows";

        const int wayX = static_cast<int>(part.target.x - part.position.x);
        const int wayY = static_cast<int>(part.target.y - part.position.y);
        constexpr int carryFrames = 15; // longer than a click
        for (int frame = 0; frame <= carryFrames; ++frame)
            Hold(pressX + wayX * frame / carryFrames, pressY + wayY * frame / carryFrames, true);
        ASSERT_EQ(dog->HeldPart(), i) << "picked at " << pressX << "," << pressY;
        const std::vector<bool> carried = Footprint("puzzle.part" + number);
        Hold(pressX + wayX, pressY + wayY, false);
        ASSERT_EQ(part.state, RobotDogPartsPuzzleItem::fixed) << "it locks on its target";
        for (int frame = 0; frame < 30; ++frame)
            Hold(0, 0, false);
        const std::vector<bool> place = Footprint("puzzle.fixed" + number);

        int landedAway = 0, placeUncovered = 0;
        for (std::size_t p = 0; p < place.size(); ++p) {
            landedAway += carried[p] && !place[p];
            placeUncovered += place[p] && !carried[p];
        }
        EXPECT_EQ(landedAway, 0) << "pixels of the carried part off its place";
        EXPECT_EQ(placeUncovered, 0) << "pixels of its place the carried part left bare";

        // In sight: the background, or the body where the part lies over it.
        const bool overBody = part.fixedSprite.GetDepth() > dog->parts[bodyPart].fixedSprite.GetDepth();
        const std::string body = "puzzle.fixed" + std::to_string(bodyPart);
        int inSight = 0, chalked = 0;
        const std::vector<std::size_t> edge = EdgeOf(place);
        for (const std::size_t p : edge) {
            const Shown& shown = before[p];
            if (shown.picture == "puzzle.background" || (shown.picture == body && overBody)) {
                ++inSight;
                chalked += shown.colour == chalk;
            }
        }
        ASSERT_FALSE(edge.empty());
        EXPECT_GE(inSight * 4, static_cast<int>(edge.size())) << "the place's edge lies under the parts before it";
        EXPECT_GE(chalked * 10, inSight * 9) << chalked << " of the " << inSight << " pixels in sight along its edge";
    }
}

} // namespace
