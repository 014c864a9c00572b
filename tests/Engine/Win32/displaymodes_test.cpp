/*
 * Tests how GameProcess builds its list of full-screen modes and picks one from it. A mode is
 * listed when the game offers its size and the adapter has it; PickDisplayMode then takes the
 * first listed mode of the wanted shape. The fixture supplies both lists, the adapter's through a
 * made-up description.
 */
#include "Engine/Win32/devicefixture.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/bareprocess.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Size = std::pair<std::uint32_t, std::uint32_t>;

// The order matters to the picking tests: three wide sizes come first, and 1024x768 is the one
// with a 4:3 ratio.
const std::vector<Size> gameSizes = {{1280, 768}, {1280, 720}, {1280, 800}, {1024, 768}};

std::vector<Size> Sizes(const MemPodPool<DisplaySettings>& modes)
{
    std::vector<Size> sizes;
    for (std::int32_t i = 0; i < modes.count; ++i)
        sizes.emplace_back(modes[i].width, modes[i].height);
    return sizes;
}

// A canvas whose adapter lists the given X8R8G8B8 modes, and a process offering the
// game's sizes.
class DisplayModesTest : public DeviceTest {
protected:
    void Offer(const std::vector<Size>& adapterModes)
    {
        port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
        // The default description serves for everything but its modes, which would otherwise add
        // sizes the test did not ask for.
        adapter.modes.clear();
        for (const auto& [width, height] : adapterModes)
            adapter.modes.push_back({width, height, 60, D3DFMT_X8R8G8B8});
        MakeCanvas(&adapter);
        for (const auto& [width, height] : gameSizes)
            process.AddDisplaySize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        // Comes last, since it needs both the adapter's modes and the offered sizes.
        process.EnumerateDisplayModes();
    }

    BareProcess process;
};

TEST(AddDisplaySize, ListsEachSizeOnceInOrder)
{
    BareProcess process;
    process.AddDisplaySize(1280, 768);
    DisplaySize& first = process.AddDisplaySize(1280, 720);
    DisplaySize& again = process.AddDisplaySize(1280, 720);
    EXPECT_EQ(&first, &again);
    // The same numbers swapped are a different size, so width and height must each be compared in
    // its own place.
    process.AddDisplaySize(720, 1280);
    ASSERT_EQ(process.displaySizes.count, 3);
    EXPECT_EQ(process.displaySizes[1].width, 1280);
    EXPECT_EQ(process.displaySizes[2].height, 1280);
}

TEST(MakeDisplayMode, WindowedX8R8G8B8WithHardwareVertexProcessing)
{
    DisplaySettings mode;
    // Set beforehand to show that MakeDisplayMode resets the depth to 0 and does not merely leave
    // it.
    mode.depthBits = 24;
    GameProcess::MakeDisplayMode(1280, 768, mode);
    EXPECT_EQ(mode.width, 1280u);
    EXPECT_EQ(mode.height, 768u);
    EXPECT_TRUE(mode.windowed);
    EXPECT_EQ(mode.vertexProcessing, 3);
    EXPECT_EQ(mode.displayFormat, PixelFormat(3, 4, 0, 0xFF0000, 0xFF00, 0xFF));
    // The alpha mask is 0, and with no bit set the shift comes out as 32. The red mask 0xFF0000
    // has 16 zero bits below it, hence 16.
    EXPECT_EQ(mode.displayFormat.alphaShift, 32);
    EXPECT_EQ(mode.displayFormat.redShift, 16);
    EXPECT_EQ(mode.depthBits, 0u);
    EXPECT_FALSE(mode.depthBufferInUse);
}

TEST_F(DisplayModesTest, EnumerateListsOnlyTheSizesTheAdapterHasFullScreen)
{
    // 800x600 is missing from the game's sizes, and 1280x768 and 1280x720 from the adapter's,
    // which leaves two.
    Offer({{800, 600}, {1280, 800}, {1024, 768}});
    EXPECT_EQ(Sizes(process.displayModes), (std::vector<Size>{{1280, 800}, {1024, 768}}));
    for (std::int32_t i = 0; i < process.displayModes.count; ++i) {
        EXPECT_FALSE(process.displayModes[i].windowed);
        EXPECT_EQ(process.displayModes[i].displayFormat.formatId, 3);
    }

    // With no sizes on offer, the two modes found before must disappear too.
    process.displaySizes.count = 0;
    process.EnumerateDisplayModes();
    EXPECT_EQ(process.displayModes.count, 0) << "the list is rebuilt";
}

TEST_F(DisplayModesTest, PickTakesTheFirstWideAndTheFirstFourByThree)
{
    Offer(gameSizes);
    ASSERT_EQ(Sizes(process.displayModes), gameSizes);
    DisplaySettings picked;
    // True asks for a wide mode. 1280x768 (about 1.67), 1280x720 and 1280x800 would all do, and
    // the first one listed is taken.
    ASSERT_TRUE(process.PickDisplayMode(true, picked));
    EXPECT_EQ(Size(picked.width, picked.height), Size(1280, 768));
    EXPECT_FALSE(picked.windowed);
    ASSERT_TRUE(process.PickDisplayMode(false, picked));
    EXPECT_EQ(Size(picked.width, picked.height), Size(1024, 768));
}

TEST_F(DisplayModesTest, PickWithoutAFittingModeLeavesTheOutputAlone)
{
    Offer({{1280, 720}});
    DisplaySettings picked;
    // Known values in the output make it visible if a failed pick writes to it.
    GameProcess::MakeDisplayMode(640, 480, picked);
    const DisplaySettings before = picked;
    // The one listed mode is 16:9, so the 4:3 request fails while the wide one below succeeds.
    EXPECT_FALSE(process.PickDisplayMode(false, picked));
    EXPECT_EQ(picked, before);
    EXPECT_TRUE(process.PickDisplayMode(true, picked));
    EXPECT_EQ(Size(picked.width, picked.height), Size(1280, 720));
}

} // namespace
