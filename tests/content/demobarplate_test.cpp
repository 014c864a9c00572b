// The panel's bar as the demo paints it, with the cottage's search list laid out over it
// (its clues in the baked font, its pictures and the panel's sheet as the build makes
// them): what the list and the inventory draw on the bar lies on its dark plate, clear of
// the bar's wood and of the panel's ends drawn over it; the journal button's glow lies on
// the panel's right end.
#include "content/demoscenes.h"
#include "content/drawntexels.h"
#include "content/inks.h"
#include "Game/core/hobsearch.h"
#include "Game/scenes/scenehob.h"
#include "Game/scenes/scenenav.h"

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

// The panel's right end (anchored at its foot on the screen's bottom edge) and the plate
// under the journal button on it.
constexpr PanelPiece rightEnd{800, 128, 224, 128, 1008, 640};
constexpr PanelPiece journalPlate{840, 256, 88, 128, 1044, 634};

// The list's bar and what the panel draws over it, bottom first: the left and right ends,
// the two middle strips beside them, the plate.
constexpr PanelPiece overTheList[] = {
    {160, 0, 864, 128, 208, 638},  {0, 128, 224, 128, 48, 640},  rightEnd,
    {224, 242, 368, 14, 272, 754}, {224, 242, 368, 14, 640, 754}, journalPlate,
};

constexpr const char* panelSheet = "ui/inventory.png";

// Whether the piece shows at the screen pixel: a texel of its cut there that is not clear.
bool PieceCovers(const PanelPiece& piece, int x, int y)
{
    static const ReferencePicture& sheet = MediaPicture(panelSheet);
    const int u = x - piece.x, v = y - piece.y;
    if (sheet.rgba.empty() || u < 0 || v < 0 || u >= piece.width || v >= piece.height)
        return false;
    const int at = (piece.sheetY + v) * sheet.width + piece.sheetX + u;
    return sheet.rgba[static_cast<std::size_t>(at) * 4 + 3] > 0;
}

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

// The light a drawn quad adds to each screen pixel it covers: its vertex alpha times its
// picture's opacity (a quad without a picture is opaque).
template <typename Visit, typename Narrow = WholeBox>
void VisitLight(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw, Visit visit,
                Narrow narrow = {})
{
    ForEachDrawnTexel(
        shader, draw,
        [&visit](const DrawnTexel& drawn) {
            visit(drawn.x, drawn.y, drawn.alpha * (drawn.texel ? drawn.texel[3] / 255.0 : 1));
        },
        narrow);
}

// The screen pixels where a drawn quad adds at least the faintest light a player sees.
template <typename Visit, typename Narrow = WholeBox>
void VisitLitPixels(const RecordingShaderManager& shader, const RecordingShaderManager::Draw& draw, Visit visit,
                    Narrow narrow = {})
{
    VisitLight(
        shader, draw,
        [&visit](int x, int y, double light) {
            if (light >= faintestSeen)
                visit(x, y);
        },
        narrow);
}

// The pixels where a glow may not show, counted in boxes from a table of sums: what a
// quad covers elsewhere need not be followed pixel by pixel.
class StrayPixels {
public:
    template <typename MayShow>
    explicit StrayPixels(MayShow mayShow) : sums(rowLength * (drawnScreenHeight + 1))
    {
        for (int y = 0; y < drawnScreenHeight; ++y)
            for (int x = 0; x < drawnScreenWidth; ++x)
                sums[At(x + 1, y + 1)] = (mayShow(x, y) ? 0 : 1) + sums[At(x, y + 1)] + sums[At(x + 1, y)] - sums[At(x, y)];
    }

    // The least box within the box that holds all its stray pixels; empty without any.
    PixelBox Around(const PixelBox& box) const
    {
        if (In(box) == 0)
            return {box.left, box.top, box.left, box.top};
        // Each edge moves in past the columns or rows that hold none.
        const int left = Furthest(box.left, box.right, [&](int l) { return In({box.left, box.top, l, box.bottom}) == 0; });
        const int top = Furthest(box.top, box.bottom, [&](int t) { return In({left, box.top, box.right, t}) == 0; });
        const int right =
            box.right - Furthest(0, box.right - left, [&](int d) { return In({box.right - d, top, box.right, box.bottom}) == 0; });
        const int bottom =
            box.bottom - Furthest(0, box.bottom - top, [&](int d) { return In({left, box.bottom - d, right, box.bottom}) == 0; });
        return {left, top, right, bottom};
    }

private:
    static constexpr int rowLength = drawnScreenWidth + 1;
    std::vector<int> sums;

    static std::size_t At(int x, int y) { return static_cast<std::size_t>(y * rowLength + x); }

    // The largest value of from..to for which holds, true from `from` up to some value.
    template <typename Holds>
    static int Furthest(int from, int to, Holds holds)
    {
        while (from < to) {
            const int middle = (from + to + 1) / 2;
            if (holds(middle))
                from = middle;
            else
                to = middle - 1;
        }
        return from;
    }

    int In(const PixelBox& box) const
    {
        return sums[At(box.right, box.bottom)] - sums[At(box.left, box.bottom)] - sums[At(box.right, box.top)] +
               sums[At(box.left, box.top)];
    }
};

class DemoVillage : public DemoScenes {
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

    // As the director brings the scene of the definition: its group loaded, then entered.
    void Arrive(IScene& scene, const char16_t* name, std::int32_t sceneNumber)
    {
        const SceneInfo* info = state.FindScene(WideString(name));
        ASSERT_NE(info, nullptr);
        LoadGroupOf(*info);
        GetCurrentSceneRef() = SceneRef(sceneNumber, GroupPathOf(*info).data);
        Enter(scene, name);
    }
};

// Every clue of the cottage's search found at once: the list's widest layout, four
// columns of three rows. Each found clue's slashes glide right across its words and its
// stars sparkle over them; wherever their light shows, the player sees the list's dark
// plate under it, not the bar's wood, the panel's ends or the mirror and the journal on
// them.
TEST_F(DemoVillage, FoundCluesGlowOnlyOverTheListsPlate)
{
    SceneHob hob;
    ASSERT_NO_FATAL_FAILURE(Arrive(hob, u"demo_hob", sceneHiddenObject));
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
    const StrayPixels offPlateIn([plate](int x, int y) { return PanelSeenAt(x, y) == plate; });
    int lit = 0;
    Strays offPlate;
    std::ostringstream firstStray;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        RunFrame(hob);
        // The frame's draws give way to the found clues' slashes and stars alone.
        shader.Flush();
        for (std::int32_t i = 0; i < list.foundEffects.count; ++i) {
            list.foundEffects[i].Render();
            list.foundEffects[i].RenderOverlay();
        }
        // Once some light is seen, only what a quad covers off the plate is followed.
        const auto offPlateOrUnlit = [&](const PixelBox& box) { return lit == 0 ? box : offPlateIn.Around(box); };
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            VisitLitPixels(
                shader, draw,
                [&](int x, int y) {
                    ++lit;
                    const std::uint32_t seen = PanelSeenAt(x, y);
                    if (seen == plate)
                        return;
                    if (offPlate.pixels == 0)
                        firstStray << (draw.texture ? draw.texture->GetName() : "a bare quad") << " at (" << x << ","
                                   << y << ") over " << std::hex << seen;
                    offPlate.Take(x, y);
                },
                offPlateOrUnlit);
        shader.Flush();
    }
    EXPECT_GT(lit, 0) << "the found clues glow";
    EXPECT_EQ(offPlate.pixels, 0) << "glow off the plate: " << offPlate << ", the first: " << firstStray.str();
}

// In the village with an entry of the journal unread and the pointer on the journal
// button: for some seconds the button's haze of flares, its falling stars and the flames
// round it, piled up as the screen adds them frame by frame, light only the panel's right
// end and the plate on it, none of the scene above the right end's top (y 640).
TEST_F(DemoVillage, TheJournalButtonsGlowKeepsOnThePanelsRightEnd)
{
    SceneNav nav;
    GetCurrentProfile()->SetJournalEntriesKnown(1);
    GetCurrentProfile()->SetJournalEntriesRead(0);
    ASSERT_NO_FATAL_FAILURE(Arrive(nav, u"village", sceneNavigation));
    constexpr int buttonX = 1084, buttonY = 694;
    Frame(nav, buttonX, buttonY);
    JournalHL& glow = nav.panel.journalGlow;
    ASSERT_TRUE(glow.IsHighlighted()) << "an entry unread";

    const StrayPixels offEndIn(
        [](int x, int y) { return PieceCovers(rightEnd, x, y) || PieceCovers(journalPlate, x, y); });
    int lit = 0;
    Strays offEnd;
    std::vector<double> light(drawnScreenWidth * drawnScreenHeight);
    for (int frame = 0; frame < 5 * 60; ++frame) {
        Frame(nav, buttonX, buttonY);
        // The frame's draws give way to the glow's alone.
        shader.Flush();
        glow.RenderOverlay();
        glow.Render();
        // Only the box the frame's light reaches is summed and read, then cleared.
        // Once some light is seen, only what a quad covers off the right end is followed.
        PixelBox reached{drawnScreenWidth, drawnScreenHeight, 0, 0};
        const auto offEndOrUnlit = [&](const PixelBox& box) { return lit == 0 ? box : offEndIn.Around(box); };
        for (const RecordingShaderManager::Draw& draw : shader.draws)
            VisitLight(
                shader, draw,
                [&](int x, int y, double added) {
                    light[static_cast<std::size_t>(y * drawnScreenWidth + x)] += added;
                    reached = {std::min(reached.left, x), std::min(reached.top, y), std::max(reached.right, x + 1),
                               std::max(reached.bottom, y + 1)};
                },
                offEndOrUnlit);
        shader.Flush();
        for (int y = reached.top; y < reached.bottom; ++y)
            for (int x = reached.left; x < reached.right; ++x) {
                double& added = light[static_cast<std::size_t>(y * drawnScreenWidth + x)];
                const bool seen = added >= faintestSeen;
                added = 0;
                if (!seen)
                    continue;
                ++lit;
                if (!PieceCovers(rightEnd, x, y) && !PieceCovers(journalPlate, x, y))
                    offEnd.Take(x, y);
            }
    }
    EXPECT_TRUE(glow.IsHighlighted());
    EXPECT_GT(lit, 0) << "the button glows";
    EXPECT_EQ(offEnd.pixels, 0) << "glow off the right end: " << offEnd;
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
