/*
 * Checks how a texture grid cuts a picture into slices, fills their textures and makes them again
 * after a device loss. Pictures come from a locked surface or from image files built in memory,
 * with pixel values that encode their own position, so a texel read back from a slice shows where
 * it came from. Shapes and Cut reduce a grid and an expected layout to the same plain list. The
 * last tests cover files that cannot be read, a canvas without a device and a slice given a second
 * texture.
 */
#include "Strevan/Graphics/DirectX/TextureGridDX.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Graphics/DirectX/TextureSliceDX.h"
#include "Strevan/Resources/surface.h"
#include "support/canvas/canvasfixture.h"

#include "support/image/imagefixtures.h"
#include "support/raisefilter.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using TextureGridDXTest = CanvasTest;

// A 32-bit TGA, rows from the top, pixel (x, y) = 0xFF000000 | x << 12 | y.
Bytes PictureFile(int width, int height)
{
    TgaFixture tga;
    tga.width = width;
    tga.height = height;
    tga.descriptor = 0x28;
    // Each pixel value is unique while both coordinates stay below 4096: y has the low 12 bits and
    // x the 12 above, under an alpha of 0xFF. Four bytes are written per pixel, row after row
    // without padding.
    tga.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* at = tga.pixels.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, at += 4) {
            const std::uint32_t pixel = 0xFF000000u | static_cast<std::uint32_t>(x) << 12 | static_cast<std::uint32_t>(y);
            std::memcpy(at, &pixel, 4);
        }
    return MakeTga(tga);
}

// The texel of a slice texture, read back through LockRect.
std::uint32_t Texel(const TextureSlice& slice, int x, int y)
{
    IDirect3DTexture8* texture = static_cast<TextureSliceDX*>(slice.texture)->GetD3DTexture();
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::uint32_t texel = 0;
    // Rows are Pitch bytes apart, which can be more than the width times 4. The texel is copied
    // out before the unlock, after which the pointer is no longer valid.
    std::memcpy(&texel, static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    texture->UnlockRect(0);
    return texel;
}

struct SliceShape {
    int x, y, width, height, textureWidth, textureHeight;
    bool operator==(const SliceShape&) const = default;
};

std::vector<SliceShape> Shapes(TextureGrid& grid)
{
    std::vector<SliceShape> shapes;
    for (int i = 0; i < grid.GetSliceCount(); ++i) {
        const TextureSlice& slice = grid.GetSlice(i);
        // Checked here for each slice, so that every test that compares shapes also checks the
        // size reported by the texture itself.
        EXPECT_EQ(slice.texture->GetWidth(), slice.textureWidth);
        shapes.push_back({slice.x, slice.y, slice.width, slice.height, slice.textureWidth, slice.textureHeight});
    }
    return shapes;
}

TEST_F(TextureGridDXTest, FromSurfaceCopiesEveryTexel)
{
    OpenDevice();
    Surface surface(6, 4, PixelFormat::A8R8G8B8(), "surface");
    std::uint8_t* pixels = surface.Lock();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const std::uint32_t pixel = 0x80000000u | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
            std::memcpy(pixels + y * surface.GetPitch() + x * 4, &pixel, 4);
        }
    surface.Unlock();

    TextureGridDX grid("grid");
    ASSERT_TRUE(grid.CreateFromSurface(&surface, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
    // A width of 6 is cut into powers of two, 4 + 2, and each texture is exactly as large as its
    // slice; the totals therefore equal the picture's size.
    EXPECT_EQ(Shapes(grid), (std::vector<SliceShape>{{0, 0, 4, 4, 4, 4}, {4, 0, 2, 4, 2, 4}}));
    EXPECT_EQ(grid.GetWidth(), 6);
    EXPECT_EQ(grid.GetHeight(), 4);
    EXPECT_EQ(grid.totalTextureWidth, 6);
    EXPECT_EQ(grid.totalTextureHeight, 4);
    for (int i = 0; i < 2; ++i) {
        const TextureSlice& slice = grid.GetSlice(i);
        for (int y = 0; y < slice.height; ++y)
            for (int x = 0; x < slice.width; ++x)
                EXPECT_EQ(Texel(slice, x, y), 0x80000000u | static_cast<std::uint32_t>(slice.x + x) << 8 |
                                                  static_cast<std::uint32_t>(y))
                    << x << ", " << y;
    }
    EXPECT_FALSE(surface.IsLocked());

    // A width of 5 is refused, and the failed call also leaves nothing of the slices that the grid
    // held before.
    Surface odd(5, 4, PixelFormat::A8R8G8B8(), "odd");
    EXPECT_FALSE(grid.CreateFromSurface(&odd, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
    EXPECT_EQ(grid.GetSliceCount(), 0);
    EXPECT_EQ(grid.GetWidth(), 0);
}

// The slices of a grid cut into the given column widths and row heights, row by row,
// each texture the size of its slice.
std::vector<SliceShape> Cut(const std::vector<int>& widths, const std::vector<int>& heights)
{
    std::vector<SliceShape> shapes;
    int y = 0;
    for (int height : heights) {
        int x = 0;
        for (int width : widths) {
            shapes.push_back({x, y, width, height, width, height});
            x += width;
        }
        y += height;
    }
    return shapes;
}

// A device that needs power-of-two textures, as some cards do.
void AskForPowerOfTwoTextures()
{
    // Starts from the default description and adds one capability, so the rest of the adapter
    // stays as in the other tests.
    port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
    adapter.caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    port::d3d8::SetAdapterDescription(adapter);
}

TEST_F(TextureGridDXTest, FilesAreCutAtTheSizeTheDeviceLoadsThemAt)
{
    struct TexelAt {
        int slice, x, y;
        std::uint32_t value; // of the picture, or 0 beyond it
    };
    struct Case {
        const char* name;
        bool powerOfTwo;
        int fileWidth, fileHeight;
        std::vector<SliceShape> slices;
        int width, height, totalWidth, totalHeight;
        std::vector<TexelAt> texels;
    };
    const std::uint32_t lastOf1500 = 0xFF000000u | 1499u << 12 | 999u;
    // 1500 is cut as 1024 + 256 + 128 + 64 + 16 + 8 + 4 and 1000 as 512 + 256 + 128 + 64 + 32 + 8,
    // which makes 7 * 6 = 42 slices. The last, number 41, starts at (1496, 992), so its texel (3,
    // 7) is the picture's last pixel (1499, 999). With powers of two the sides grow to 2048 and
    // 1024 instead; the picture is not stretched there, and column 1500, texel 476 of the second
    // slice, is 0.
    const Case cases[] = {
        {"300 x 200 as it is", false, 300, 200, {{0, 0, 300, 200, 300, 200}}, 300, 200, 300, 200,
         {{0, 299, 199, 0xFF000000u | 299u << 12 | 199u}}},
        // Stretched over the larger texture by the loader's filter: no texel is the picture's own.
        {"300 x 200 on a power-of-two device", true, 300, 200, {{0, 0, 300, 200, 512, 256}}, 300, 200, 512, 256, {}},
        {"1500 x 1000 as it is", false, 1500, 1000,
         Cut({1024, 256, 128, 64, 16, 8, 4}, {512, 256, 128, 64, 32, 8}), 1500, 1000, 1500, 1000,
         {{0, 0, 0, 0xFF000000u}, {41, 3, 7, lastOf1500}}},
        {"1500 x 1000 on a power-of-two device", true, 1500, 1000, Cut({1024, 1024}, {1024}), 2048, 1024, 2048,
         1024, {{0, 0, 0, 0xFF000000u}, {1, 1499 - 1024, 999, lastOf1500}, {1, 1500 - 1024, 10, 0u}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already been set up once, so each pass takes it down and sets it up
        // again, which leaves the last set-up to the framework's own TearDown. The adapter is
        // described in between, before the device that is to report it is opened.
        TearDown();
        if (c.powerOfTwo)
            AskForPowerOfTwoTextures();
        SetUp();
        OpenDevice();
        const Bytes file = PictureFile(c.fileWidth, c.fileHeight);
        TextureGridDX grid("picture");
        ASSERT_TRUE(grid.CreateFromFileInMemory(file.data(), static_cast<std::int32_t>(file.size()), 0,
                                                D3DFMT_UNKNOWN, D3DPOOL_MANAGED));
        EXPECT_EQ(Shapes(grid), c.slices);
        EXPECT_EQ(grid.GetWidth(), c.width);
        EXPECT_EQ(grid.GetHeight(), c.height);
        EXPECT_EQ(grid.totalTextureWidth, c.totalWidth);
        EXPECT_EQ(grid.totalTextureHeight, c.totalHeight);
        EXPECT_EQ(grid.fileBytes.count, 0); // managed: nothing kept
        // The texels name slices by number, and with other slices than expected such a number
        // might not exist.
        if (Shapes(grid) != c.slices)
            continue;
        for (const auto& [slice, x, y, value] : c.texels)
            EXPECT_EQ(Texel(grid.GetSlice(slice), x, y), value) << "slice " << slice << " at " << x << ", " << y;
    }
}

TEST_F(TextureGridDXTest, UnreadableFilesGiveFalse)
{
    OpenDevice();
    GifFixture gif = GifScreen(4, 4, NoiseBytes(6, 1));
    // A GIF and plain noise, both of which the loader reports as invalid data.
    const std::vector<Bytes> files = {MakeGif(gif), NoiseBytes(100, 2)};
    TextureGridDX grid("unreadable");
    for (const Bytes& file : files) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(grid.CreateFromFileInMemory(file.data(), static_cast<std::int32_t>(file.size()), 0, D3DFMT_UNKNOWN,
                                                 D3DPOOL_MANAGED));
        const std::string printed = testing::internal::GetCapturedStdout();
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the message.
        EXPECT_EQ(printed.rfind("CreateFromFileInMemory failed. Reason:\n", 0), 0u) << printed;
        EXPECT_NE(printed.find(" > returned D3DXERR_INVALIDDATA\n"), std::string::npos) << printed;
        EXPECT_EQ(grid.GetSliceCount(), 0);
    }
    // A null pointer and a length of 0 are both answered with false.
    EXPECT_FALSE(grid.CreateFromFileInMemory(nullptr, 10, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED));
    EXPECT_FALSE(grid.CreateFromFileInMemory(files[0].data(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED));
}

TEST_F(TextureGridDXTest, DefaultPoolGridsAreMadeAgainOnRestore)
{
    OpenDevice();
    const Bytes file = PictureFile(16, 8);
    TextureGridDX managed("managed");
    ASSERT_TRUE(managed.CreateFromFileInMemory(file.data(), static_cast<std::int32_t>(file.size()), 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED));
    ITexture* managedSlice = managed.GetSlice(0).texture;
    managed.Restore();
    // A managed texture outlives a device loss, so Restore keeps the very same object.
    EXPECT_EQ(managed.GetSlice(0).texture, managedSlice);

    // The device may hold default pool objects of its own, so the counts below are taken relative
    // to this one.
    const int defaultObjects = port::d3d8::CountLiveDefaultPoolObjects(canvas->GetDevice());
    TextureGridDX fromFile("default");
    ASSERT_TRUE(fromFile.CreateFromFileInMemory(file.data(), static_cast<std::int32_t>(file.size()), 0, D3DFMT_UNKNOWN,
                                                D3DPOOL_DEFAULT));
    // The grid keeps the file's bytes for the default pool, because Direct3D does not preserve
    // such textures and they have to be loaded again.
    EXPECT_EQ(Bytes(fromFile.fileBytes.data, fromFile.fileBytes.data + fromFile.fileBytes.count), file);
    EXPECT_EQ(port::d3d8::CountLiveDefaultPoolObjects(canvas->GetDevice()), defaultObjects + 1);
    fromFile.Restore();
    // Still one more than before: the old texture was released and a single new one made. The
    // texel below shows that the picture was loaded into it again.
    EXPECT_EQ(port::d3d8::CountLiveDefaultPoolObjects(canvas->GetDevice()), defaultObjects + 1);
    ASSERT_EQ(fromFile.GetSliceCount(), 1);
    EXPECT_EQ(Shapes(fromFile), (std::vector<SliceShape>{{0, 0, 16, 8, 16, 8}}));
    EXPECT_EQ(Texel(fromFile.GetSlice(0), 15, 7), 0xFF000000u | 15u << 12 | 7u);
}

TEST_F(TextureGridDXTest, DeviceFailuresThrowTheDirectXError)
{
    // A canvas without a device: every texture creation fails.
    struct Case {
        const char* name;
        int line;
        const char* printed;
        bool (*create)();
    };
    // The line number tells which creation failed. A picture 4 wide goes through the loader for
    // small files and one 1026 wide through the path for large ones, which prints nothing before
    // it throws.
    const Case cases[] = {
        {"surface", 95, "CreateFromSurface failed. Reason:\nD3DXCreateTexture() > returned D3DERR_INVALIDCALL\n",
         [] {
             Surface surface(2, 2, PixelFormat::A8R8G8B8(), "s");
             return TextureGridDX().CreateFromSurface(&surface, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
         }},
        {"small file", 421,
         "CreateFromFileInMemory failed. Reason:\nD3DXCreateTextureFromFileInMemoryEx() > returned D3DERR_INVALIDCALL\n",
         [] {
             const Bytes file = PictureFile(4, 4);
             return TextureGridDX().CreateFromFileInMemory(file.data(), static_cast<std::int32_t>(file.size()), 0,
                                                           D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
         }},
        {"large file", 369, "",
         [] {
             const Bytes file = PictureFile(1026, 2);
             return TextureGridDX().CreateFromFileInMemory(file.data(), static_cast<std::int32_t>(file.size()), 0,
                                                           D3DFMT_UNKNOWN, D3DPOOL_MANAGED);
         }},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        try {
            c.create();
            // Without this a call that returns normally would pass unnoticed, since the checks of
            // the error stand in the handler.
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.message,
                         "DirectX has reported an error. This program requires a DirectX 8.1 compatible 3D video card.");
            EXPECT_STREQ(error.sourceFile, "Source/Strevan/Graphics/DirectX/TextureGridDX");
            EXPECT_EQ(error.line, c.line) << c.name;
        }
        // Taken after the handler, so the capture ends in each pass whether or not something was
        // thrown; a second capture cannot start while one is running.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
    }
}

TEST(TextureSliceDX, SetD3DPointerTwiceRaises)
{
    // The statement runs in a child process, where the filter prints the raised record and exits
    // with raisedExitCode. Any pointer other than null makes the slice count as taken, so its own
    // address will do.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            TextureSliceDX slice;
            slice.texture = reinterpret_cast<IDirect3DTexture8*>(&slice); // held already; never touched
            slice.SetD3DPointer(nullptr);
        },
        testing::ExitedWithCode(raisedExitCode),
        "raised 0xE0000001 TextureSliceDX::SetD3DPointer > already managing a texture @ "
        "Source/Strevan/Graphics/DirectX/TextureSliceDX:62");
}

} // namespace
