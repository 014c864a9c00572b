// The panel's bar as the demo paints it, with the cottage's search list laid out over it
// (its clues in the baked font, its pictures and the panel's sheet as the build makes
// them): what the list and the inventory draw on the bar lies on its dark plate, clear of
// the bar's wood and of the panel's ends drawn over it.
#include "content/demoscenes.h"
#include "content/drawntexels.h"
#include "content/inks.h"
#include "Game/core/hobsearch.h"
#include "Game/scenes/scenehob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The least light of a glow a player sees on the dark plate or the wood: 8 steps of 255.
constexpr double faintestSeen = 8.0 / 255;

// A cut of the panel's sheet and where the panel draws its top left corner.
struct PanelPiece {
    int sheetX, sheetY, width, height;
    int x, y;
};

// The list's bar and what the panel draws over it, bottom first: the left and right ends
// (anchored at their feet on the screen's bottom edge), the two middle strips beside
// them, the plate under the journal button.
constexpr PanelPiece overTheList[] = {
    {160, 0, 864, 128, 208, 638},   {0, 128, 224, 128, 48, 640},   {800, 128, 224, 128, 1008, 640},
    {224, 242, 368, 14, 272, 754},  {224, 242, 368, 14, 640, 754}, {840, 256, 88, 128, 1044, 634},
};

constexpr const char* panelSheet = "ui/inventory.png";

// What the player sees of the panel's sheet on the screen, pixel by pixel, row by row: the
// top piece there that is not clear, as 0xRRGGBB; a piece's colour can never be noPiece.
constexpr std::uint32_t noPiece = 0xFF000000;

const std::vector<std::uint32_t>& PanelSeen()
{
    static const std::vector<std::uint32_t> seen = [] {
        std::vector<std::uint32_t> pixels(drawnScreenWidth * drawnScreenHeight, noPiece);
        const ReferencePicture& sheet = MediaPicture(panelSheet);
        if (sheet.rgba.empty())
            return pixels;
        for (const PanelPiece& piece : overTheList)
            for (int v = 0; v < piece.height; ++v)
                for (int u = 0; u < piece.width; ++u) {
                    const int at = (piece.sheetY + v) * sheet.width + piece.sheetX + u;
                    const std::uint8_t* texel = &sheet.rgba[static_cast<std::size_t>(at) * 4];
                    const int x = piece.x + u, y = piece.y + v;
                    if (texel[3] > 0 && x < drawnScreenWidth && y < drawnScreenHeight)
                        pixels[static_cast<std::size_t>(y * drawnScreenWidth + x)] =
                            static_cast<std::uint32_t>(texel[0] << 16 | texel[1] << 8 | texel[2]);
                }
        return pixels;
    }();
    return seen;
}

std::uint32_t PanelSeenAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= drawnScreenWidth || y >= drawnScreenHeight)
        return noPiece;
    return PanelSeen()[static_cast<std::size_t>(y * drawnScreenWidth + x)];
}

// The screen pixels where a drawn quad adds at least the faintest light a player sees:
// its vertex alpha times its picture's opacity (a quad without a picture is opaque).
template <typename Visit>
void VisitLitPixels(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw, Visit visit)
{
    ForEachDrawnTexel(shader, draw, [&visit](const DrawnTexel& drawn) {
        const double opacity = drawn.texel ? drawn.texel[3] / 255.0 : 1;
        if (drawn.alpha * opacity >= faintestSeen)
            visit(drawn.x, drawn.y);
    });
}

class DemoSearchList : public DemoScenes {
protected:
    void SetUp() override
    {
        DemoScenes::SetUp();
        ASSERT_NO_THROW(state.LoadDefinition("standard"));
        state.Reset();
        state.NextLocation(WideString(u"village"));
        state.CommitNavigation();
        ScreenSizes::Set(1280, 768, 1280, 768);
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
    }

    void TearDown() override
    {
        GetCurrentSceneRef() = SceneRef();
        DemoScenes::TearDown();
    }
};

// Every clue of the cottage's search found at once: the list's widest layout, four
// columns of three rows. Each found clue's slashes glide right across its words and its
// stars sparkle over them; wherever their light shows, the player sees the list's dark
// plate under it, not the bar's wood, the panel's ends or the mirror and the journal on
// them.
TEST_F(DemoSearchList, FoundCluesGlowOnlyOverTheListsPlate)
{
    SceneHob hob;
    const SceneInfo* info = state.FindScene(WideString(u"demo_hob"));
    ASSERT_NE(info, nullptr);
    LoadGroupOf(*info);
    GetCurrentSceneRef() = SceneRef(sceneHiddenObject, GroupPathOf(*info).data);
    Enter(hob, u"demo_hob");
    RunFrames(hob, 30);
    HobSearch& search = *state.FindHobSearch(WideString(u"demo_hob"));
    ASSERT_EQ(search.entries.count, 12);
    for (std::int32_t i = 0; i < search.objects.count; ++i)
        if (!search.objects[i].found)
            search.Found(search.objects[i].object, true);

    const std::uint32_t plate = PanelSeenAt(640, 720);
    ASSERT_NE(plate, noPiece) << "the list's middle";
    PanelSearch& list = *hob.panel.GetSearchPanel();
    EXPECT_EQ(list.columns, 4);
    int lit = 0, offPlate = 0;
    int strayLeft = drawnScreenWidth, strayRight = 0, strayTop = drawnScreenHeight, strayBottom = 0;
    std::ostringstream firstStray;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        RunFrame(hob);
        // The frame's draws give way to the found clues' slashes and stars alone.
        shader.Flush();
        for (std::int32_t i = 0; i < list.foundEffects.count; ++i) {
            list.foundEffects[i].Render();
            list.foundEffects[i].RenderOverlay();
        }
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            VisitLitPixels(shader, draw, [&](int x, int y) {
                ++lit;
                const std::uint32_t seen = PanelSeenAt(x, y);
                if (seen == plate)
                    return;
                if (offPlate++ == 0)
                    firstStray << (draw.texture ? draw.texture->GetName() : "a bare quad") << " at (" << x << "," << y
                               << ") over " << std::hex << seen;
                strayLeft = std::min(strayLeft, x), strayRight = std::max(strayRight, x + 1);
                strayTop = std::min(strayTop, y), strayBottom = std::max(strayBottom, y + 1);
            });
        shader.Flush();
    }
    EXPECT_GT(lit, 0) << "the found clues glow";
    EXPECT_EQ(offPlate, 0) << "glow off the plate within (" << strayLeft << "," << strayTop << ")-(" << strayRight
                           << "," << strayBottom << "), the first: " << firstStray.str();
}

// The raised inventory bar's scroll arrows, in each of their looks: the left one 44 in from
// the bar's left edge, the right one mirrored, 108 in from its right edge, both 58 below
// its top. Every pixel of them lies on the plate, so neither end of the panel hides an
// arrow's head.
TEST(DemoBarPlate, TheScrollArrowsLieWholeOnThePlate)
{
    const std::uint32_t plate = PanelSeenAt(640, 720);
    ASSERT_NE(plate, noPiece);
    const ReferencePicture& sheet = MediaPicture(panelSheet);
    constexpr int arrowWidth = 64, arrowHeight = 40, arrowTop = 638 + 58;
    for (const int cellY : {0, 40, 80})
        for (const bool right : {false, true}) {
            SCOPED_TRACE((right ? "right arrow, cell y " : "left arrow, cell y ") + std::to_string(cellY));
            int opaque = 0, offPlate = 0;
            for (int v = 0; v < arrowHeight; ++v)
                for (int u = 0; u < arrowWidth; ++u) {
                    if (sheet.rgba[static_cast<std::size_t>(((cellY + v) * sheet.width + 40 + u) * 4 + 3)] == 0)
                        continue;
                    ++opaque;
                    const int x = right ? 208 + 864 - 108 + arrowWidth - 1 - u : 208 + 44 + u;
                    offPlate += PanelSeenAt(x, arrowTop + v) != plate;
                }
            EXPECT_GT(opaque, 0);
            EXPECT_EQ(offPlate, 0) << "of " << opaque << " pixels";
        }
}

} // namespace
