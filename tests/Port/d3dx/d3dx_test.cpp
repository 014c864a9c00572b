// D3DX over the stand-in: textures from image files, information, BMP screenshots.
#include "Port/d3d8/devicefixture.h"
#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3dx/d3dx8.h"
#include "support/tempfolder.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Bytes = std::vector<BYTE>;

// stb may hand over one file in several calls, so the bytes go to the end of the vector that
// context points to and nothing is overwritten.
void Append(void* context, void* data, int size)
{
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<BYTE*>(data), static_cast<BYTE*>(data) + size);
}

// stb writes RGBA bytes.
std::vector<BYTE> ToRgba(const std::vector<DWORD>& argb)
{
    std::vector<BYTE> rgba;
    // The shifts pick the channels by value, independent of byte order in memory: 0x8000FF00
    // becomes the bytes 00 FF 00 80.
    for (DWORD pixel : argb)
        rgba.insert(rgba.end(), {static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
                                 static_cast<BYTE>(pixel), static_cast<BYTE>(pixel >> 24)});
    return rgba;
}

enum class Kind { Png, Tga, Bmp, Jpeg };

Bytes Encode(Kind kind, int width, int height, const std::vector<DWORD>& argb)
{
    const std::vector<BYTE> rgba = ToRgba(argb);
    Bytes file;
    // The PNG writer takes the distance between rows, here width * 4 because rows are packed; the
    // other writers assume packed rows. The JPEG writer drops alpha, and quality 100 keeps its
    // loss within the small tolerance the tests allow.
    switch (kind) {
    case Kind::Png: stbi_write_png_to_func(Append, &file, width, height, 4, rgba.data(), width * 4); break;
    case Kind::Tga: stbi_write_tga_to_func(Append, &file, width, height, 4, rgba.data()); break;
    case Kind::Bmp: stbi_write_bmp_to_func(Append, &file, width, height, 4, rgba.data()); break;
    case Kind::Jpeg: stbi_write_jpg_to_func(Append, &file, width, height, 4, rgba.data(), 100); break;
    }
    return file;
}

// Copies the value as it lies in memory, which on this little-endian platform is the order DDS
// fields have. The caller must keep offset + 4 within the vector, as nothing checks it.
void PutWord(Bytes& bytes, std::size_t offset, DWORD value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// A DDS file: header, then the given top-level data.
Bytes Dds(DWORD width, DWORD height, DWORD pixelFlags, DWORD fourCC, DWORD bits, DWORD red, DWORD green, DWORD blue,
          DWORD alpha, const Bytes& data)
{
    // The 128 bytes are the 4 of the magic and the 124 of the header, so the offsets below count
    // from the start of the file. Fields that are not set stay zero.
    Bytes file(128 + data.size(), 0);
    std::memcpy(file.data(), "DDS ", 4);
    PutWord(file, 4, 124);
    PutWord(file, 8, 0x1007);
    PutWord(file, 12, height);
    PutWord(file, 16, width);
    PutWord(file, 76, 32);
    PutWord(file, 80, pixelFlags);
    PutWord(file, 84, fourCC);
    PutWord(file, 88, bits);
    PutWord(file, 92, red);
    PutWord(file, 96, green);
    PutWord(file, 100, blue);
    PutWord(file, 104, alpha);
    PutWord(file, 108, 0x1000);
    // An empty vector may give a null pointer, which memcpy must not get even for a size of zero.
    if (!data.empty())
        std::memcpy(file.data() + 128, data.data(), data.size());
    return file;
}

constexpr DWORD kFourCCFlag = 0x4, kRgbFlag = 0x40, kAlphaFlag = 0x1;

// Colour block with endpoints c0, c1 and texel i using entry i % 4.
Bytes ColourBlock(WORD c0, WORD c1)
{
    // Two bits a texel, texel 0 in the lowest: each row of four becomes the byte 0xE4, which is
    // the entries 0, 1, 2, 3 read from the low end.
    DWORD indices = 0;
    for (int i = 0; i < 16; ++i)
        indices |= static_cast<DWORD>(i % 4) << (2 * i);
    // The order of the endpoints matters in DXT1: c0 above c1 selects four opaque colours,
    // otherwise the third entry is the average and the fourth is transparent.
    Bytes block(8);
    std::memcpy(block.data(), &c0, 2);
    std::memcpy(block.data() + 2, &c1, 2);
    std::memcpy(block.data() + 4, &indices, 4);
    return block;
}

Bytes Concatenate(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Appends whole patterns until there are enough values, then cuts the surplus. The pattern must
// not be empty unless count is zero, or the loop would not end.
std::vector<DWORD> Repeat(std::initializer_list<DWORD> pattern, std::size_t count)
{
    std::vector<DWORD> values;
    while (values.size() < count)
        values.insert(values.end(), pattern);
    values.resize(count);
    return values;
}

class D3DX : public DeviceTest {
protected:
    // Leaves the size to the function by default, asks for a single level and, with a colour key
    // of 0, replaces no colour by transparency. On success the caller owns the texture and must
    // release it.
    HRESULT Load(const Bytes& file, IDirect3DTexture8** texture, D3DXIMAGE_INFO* info = nullptr,
                 D3DFORMAT format = D3DFMT_UNKNOWN, D3DPOOL pool = D3DPOOL_SCRATCH, DWORD filter = D3DX_DEFAULT)
    {
        return D3DXCreateTextureFromFileInMemoryEx(device, file.data(), static_cast<UINT>(file.size()), D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 1, 0, format, pool, filter, D3DX_DEFAULT, 0, info,
                                                   nullptr, texture);
    }

    // The texture's pixels as A8R8G8B8 values.
    static std::vector<DWORD> Pixels(IDirect3DTexture8* texture)
    {
        // Copies four bytes a texel whatever the format is, so the texture must have a 32-bit one.
        // For X8R8G8B8 the top byte of a result means nothing.
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        D3DLOCKED_RECT locked{};
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a vector.
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<DWORD> pixels(desc.Width * desc.Height);
        // Rows are copied one by one because the pitch may be larger than the width times four.
        for (UINT row = 0; row < desc.Height; ++row)
            std::memcpy(pixels.data() + row * desc.Width,
                        static_cast<BYTE*>(locked.pBits) + row * static_cast<UINT>(locked.Pitch), desc.Width * 4);
        texture->UnlockRect(0);
        return pixels;
    }
};

// A device that needs power-of-two textures, as some cards do: D3DX rounds sides up for it.
class D3DXOnPowerOfTwoDevice : public D3DX {
protected:
    void SetUp() override
    {
        // The changed description is set before the base SetUp runs, so that it is in place for
        // whatever that sets up. It adds one capability bit and leaves the default ones as they
        // are.
        port::d3d8::AdapterDescription adapter = port::d3d8::DefaultAdapterDescription();
        adapter.caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
        port::d3d8::SetAdapterDescription(adapter);
        D3DX::SetUp();
    }
};

// The colours change from column to column and have alphas of 255, 128, 64 and 255, so swapped
// channels or a lost alpha show up.
const std::vector<DWORD> kFourColours = Repeat({0xFFFF0000, 0x8000FF00, 0x400000FF, 0xFFFFFFFF}, 16);

// A file in memory with the format and pixels that loading it should give. The tolerance is for
// the colours; alpha is compared exactly, and just when the expected format has it.
struct FileCase {
    const char* name;
    Bytes file;
    D3DFORMAT expectedFormat;
    std::vector<DWORD> expected; // 4 by 4
    int tolerance;
};

std::vector<FileCase> FileCases()
{
    // Each byte holds two texels, the low half first: 0x10 gives texel 0 alpha 0 and texel 1 alpha
    // 1 × 17 = 17.
    const Bytes dxt3Alpha = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE}; // texel i: alpha i × 17
    // Interpolated alpha 255 and 0, texel i taking entry i % 8.
    Bytes dxt5Alpha = {255, 0};
    // Sixteen indices of three bits make 48 bits. They are gathered in one 64-bit number because
    // an index can straddle two bytes, and its low six bytes then go out lowest first, after the
    // two endpoints.
    std::uint64_t alphaIndices = 0;
    for (int i = 0; i < 16; ++i)
        alphaIndices |= static_cast<std::uint64_t>(i % 8) << (3 * i);
    for (int i = 0; i < 6; ++i)
        dxt5Alpha.push_back(static_cast<BYTE>(alphaIndices >> (8 * i)));
    // As the first endpoint is larger, six steps lie between the two, rounded down: entry 2 is 6 ×
    // 255 / 7 = 218 and entry 7 is 255 / 7 = 36.
    const DWORD dxt5Palette[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    std::vector<DWORD> dxt3Expected, dxt5Expected;
    // Kept without alpha so that the loop can put in that of DXT3 or DXT5. Entry 2 is two thirds
    // red and one third blue, 0xAA0055. Texel 5 of the DXT3 picture takes entry 1 and alpha 5 × 17
    // = 85, so 0x550000FF.
    const std::vector<DWORD> fourColour = Repeat({0xFF0000, 0x0000FF, 0xAA0055, 0x5500AA}, 16);
    for (DWORD i = 0; i < 16; ++i) {
        dxt3Expected.push_back(fourColour[i] | (i * 17) << 24);
        dxt5Expected.push_back(fourColour[i] | dxt5Palette[i % 8] << 24);
    }
    Bytes argb32, rgb565;
    // In memory a pixel lies as blue, green, red, alpha, which is what the masks of the "dds argb"
    // case describe.
    for (DWORD pixel : kFourColours)
        argb32.insert(argb32.end(), reinterpret_cast<BYTE*>(&pixel), reinterpret_cast<BYTE*>(&pixel) + 4);
    // Here a colour fills a whole row, so this case differs from row to row where kFourColours
    // differs from column to column. The low byte goes first: 0xF800 is stored as 00 F8.
    for (WORD pixel : {0xF800, 0x07E0, 0x001F, 0xFFFF})
        for (int i = 0; i < 4; ++i)
            rgb565.insert(rgb565.end(), {static_cast<BYTE>(pixel), static_cast<BYTE>(pixel >> 8)});
    std::vector<DWORD> rgb565Expected;
    for (DWORD pixel : {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF})
        rgb565Expected.insert(rgb565Expected.end(), 4, pixel);

    // The two DXT1 cases use the same endpoints in opposite order: 0xF800 first gives four
    // colours, 0x001F first gives the average 0x7F007F and transparent black. The JPEG is one flat
    // colour with a tolerance of 4, as its compression is lossy.
    return {
        {"png", Encode(Kind::Png, 4, 4, kFourColours), D3DFMT_A8R8G8B8, kFourColours, 0},
        {"tga", Encode(Kind::Tga, 4, 4, kFourColours), D3DFMT_A8R8G8B8, kFourColours, 0},
        {"bmp", Encode(Kind::Bmp, 4, 4, kFourColours), D3DFMT_A8R8G8B8, kFourColours, 0},
        {"jpeg", Encode(Kind::Jpeg, 4, 4, std::vector<DWORD>(16, 0xFF3060C0)), D3DFMT_X8R8G8B8,
         std::vector<DWORD>(16, 0xFF3060C0), 4},
        {"dds argb", Dds(4, 4, kRgbFlag | kAlphaFlag, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, argb32),
         D3DFMT_A8R8G8B8, kFourColours, 0},
        {"dds 565", Dds(4, 4, kRgbFlag, 0, 16, 0xF800, 0x7E0, 0x1F, 0, rgb565), D3DFMT_X8R8G8B8, rgb565Expected, 0},
        {"dxt1 four colours", Dds(4, 4, kFourCCFlag, D3DFMT_DXT1, 0, 0, 0, 0, 0, ColourBlock(0xF800, 0x001F)),
         D3DFMT_A8R8G8B8, Repeat({0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}, 16), 0},
        {"dxt1 transparent", Dds(4, 4, kFourCCFlag, D3DFMT_DXT1, 0, 0, 0, 0, 0, ColourBlock(0x001F, 0xF800)),
         D3DFMT_A8R8G8B8, Repeat({0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}, 16), 0},
        {"dxt3", Dds(4, 4, kFourCCFlag, D3DFMT_DXT3, 0, 0, 0, 0, 0, Concatenate(dxt3Alpha, ColourBlock(0xF800, 0x001F))),
         D3DFMT_A8R8G8B8, dxt3Expected, 0},
        {"dxt5", Dds(4, 4, kFourCCFlag, D3DFMT_DXT5, 0, 0, 0, 0, 0, Concatenate(dxt5Alpha, ColourBlock(0xF800, 0x001F))),
         D3DFMT_A8R8G8B8, dxt5Expected, 0},
    };
}

// Runs each file through both entry points: the information call, which needs no device, and the
// load, whose texture is read back and compared texel by texel.
TEST_F(D3DX, EveryKindOfFileDecodesToItsPixels)
{
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.name);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(c.file.data(), static_cast<UINT>(c.file.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, 4u);
        EXPECT_EQ(info.Height, 4u);
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(Load(c.file, &texture), D3D_OK);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, c.expectedFormat);
        // Stops the test on a wrong width, because the loop below takes 16 pixels in rows of four
        // for granted.
        ASSERT_EQ(desc.Width, 4u);
        const std::vector<DWORD> pixels = Pixels(texture);
        for (std::size_t i = 0; i < 16; ++i) {
            // With X8R8G8B8 the mask is 0, so both sides of the alpha comparison become 0 and the
            // unused byte cannot fail it.
            const DWORD alphaMask = c.expectedFormat == D3DFMT_A8R8G8B8 ? 0xFF000000 : 0;
            EXPECT_TRUE(ColoursNear(c.expected[i], pixels[i], c.tolerance)) << i;
            EXPECT_EQ(pixels[i] & alphaMask, c.expected[i] & alphaMask) << i;
        }
        texture->Release();
    }
}

TEST_F(D3DX, GifAndUnknownBytesAreInvalidData)
{
    // The signature is that of a real GIF, so this file is refused for its kind and the other one
    // for having none that is known.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, ';'};
    const Bytes noise = {0x13, 0x37, 0x42, 0x00, 0x99, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE,
                         0xF0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD};
    for (const Bytes& file : {gif, noise}) {
        D3DXIMAGE_INFO info{};
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), static_cast<UINT>(file.size()), &info),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(Load(file, &texture), D3DXERR_INVALIDDATA);
        // A failed load must not leave a pointer behind that a caller might use or release.
        EXPECT_EQ(texture, nullptr);
    }
    D3DXIMAGE_INFO info{};
    // No data at all is a wrong call and not a wrong file, hence a different error code.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(nullptr, 0, &info), D3DERR_INVALIDCALL);
}

// Little-endian fields at their offsets, the rest zero.
Bytes Header(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint32_t>> fields,
             std::size_t fieldBytes)
{
    // All fields of one call have the same width: 4 bytes for the BMP, 2 for the TGAs. With 2
    // bytes 16384, which is 0x4000, becomes 00 40. Each offset plus fieldBytes must stay within
    // size.
    Bytes bytes(size, 0);
    for (const auto& [offset, value] : fields)
        for (std::size_t k = 0; k < fieldBytes; ++k)
            bytes[offset + k] = static_cast<BYTE>(value >> (8 * k));
    return bytes;
}

TEST_F(D3DX, HeadersWithoutTheirPixelsOrOverTheBudgetAreInvalidData)
{
    // The 54 bytes are the file header of 14 and the information header of 40, so the file ends
    // where its pixels should start. At 32 bits a pixel they would take 16384 × 16384 × 4 bytes,
    // which is 1 GB.
    Bytes bmp = Header(54, {{2, 54}, {10, 54}, {14, 40}, {18, 16384}, {22, 16384}}, 4);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[26] = 1;
    bmp[28] = 32;
    // The header takes 18 of the 200 bytes. The other 182 hold at most 36 run packets of 5 bytes,
    // and at 128 pixels each that is 4608 pixels, far from the 16384 × 16384 promised.
    Bytes rleTga = Header(200, {{12, 16384}, {14, 16384}}, 2);
    rleTga[2] = 10;
    rleTga[16] = 32;
    // A PNG whose data chunk claims 2 GB: room for it would be made before it is read.
    Bytes png = Encode(Kind::Png, 4, 4, std::vector<DWORD>(16, 0xFF102030));
    const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    // The copy below writes to the four bytes before the chunk type, so the type must have been
    // found.
    ASSERT_NE(idat, png.end());
    // A chunk length is big-endian and stands right before the type. This one is 2147483632, still
    // within the 31 bits PNG permits, so the length is not malformed in itself, just larger than
    // the file.
    const BYTE claimed[] = {0x7F, 0xFF, 0xFF, 0xF0};
    std::copy_n(claimed, 4, idat - 4);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"PNG data chunk past the end", png},
        {"TGA header of 16384 x 16384", [] { Bytes tga = Header(18, {{12, 16384}, {14, 16384}}, 2); tga[2] = 2; tga[16] = 32; return tga; }()},
        {"run-length TGA of 16384 x 16384 in 200 bytes", rleTga},
        {"BMP header of 16384 x 16384", bmp},
    };
    // The information call must refuse these files too: a readable header with plausible sides is
    // not enough when the pixels cannot follow.
    for (const auto& c : cases) {
        D3DXIMAGE_INFO info{};
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(c.file.data(), static_cast<UINT>(c.file.size()), &info),
                  D3DXERR_INVALIDDATA) << c.name;
        EXPECT_EQ(Load(c.file, &texture), D3DXERR_INVALIDDATA) << c.name;
        EXPECT_EQ(texture, nullptr) << c.name;
    }
}

TEST_F(D3DX, TruncatedFilesFailWithoutHarm)
{
    std::vector<FileCase> cases = FileCases();
    // This test does not look at the expected format or pixels, so they stay empty. Sides of 17 by
    // 9 are no multiples of 8 and leave the JPEG with partly filled blocks at its edges.
    cases.push_back({"png 17 by 9", Encode(Kind::Png, 17, 9, std::vector<DWORD>(17 * 9, 0x80402010)),
                     D3DFMT_UNKNOWN, {}, 0});
    cases.push_back({"jpeg 17 by 9", Encode(Kind::Jpeg, 17, 9, std::vector<DWORD>(17 * 9, 0xFF402010)),
                     D3DFMT_UNKNOWN, {}, 0});
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tries each proper prefix of the file, from one byte to all but the last.
        for (std::size_t length = 1; length < c.file.size(); ++length) {
            // The prefix gets a vector of its own, so the bytes after the cut do not follow it in
            // the same buffer.
            const Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(length));
            D3DXIMAGE_INFO info{};
            IDirect3DTexture8* texture = nullptr;
            const HRESULT infoResult = D3DXGetImageInfoFromFileInMemory(cut.data(), static_cast<UINT>(length), &info);
            const HRESULT loadResult = Load(cut, &texture);
            // Success is allowed as well, since a cut can fall after all that a decoder needs. The
            // two calls may also disagree, as the header can be whole while the pixels are not.
            EXPECT_TRUE(infoResult == D3D_OK || infoResult == D3DXERR_INVALIDDATA) << length;
            EXPECT_TRUE(loadResult == D3D_OK || loadResult == D3DXERR_INVALIDDATA) << length;
            // A prefix that still loads gives a texture that has to be released, or the loop would
            // leak one for each such length.
            if (texture)
                texture->Release();
        }
    }
}

TEST_F(D3DXOnPowerOfTwoDevice, DefaultSizeRoundsUpAndTheDefaultFilterScales)
{
    // A JPEG has no alpha, which is why the unknown format is expected to become X8R8G8B8 below.
    // The sides go up to the next powers of two, 300 to 512 and 200 to 256.
    const Bytes file = Encode(Kind::Jpeg, 300, 200, std::vector<DWORD>(300 * 200, 0xFF2080C0));
    D3DXIMAGE_INFO info{};
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(Load(file, &texture, &info, D3DFMT_UNKNOWN, D3DPOOL_MANAGED), D3D_OK);
    // The information describes the file, so it keeps the sides from before the rounding.
    EXPECT_EQ(info.Width, 300u);
    EXPECT_EQ(info.Height, 200u);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    const std::vector<DWORD> pixels = Pixels(texture);
    EXPECT_TRUE(ColoursNear(0x2080C0, pixels[0], 4));
    // Index 255 × 512 + 511 is the last texel. It lies outside 300 by 200, so it has the colour
    // just when the picture was scaled up.
    EXPECT_TRUE(ColoursNear(0x2080C0, pixels[255 * 512 + 511], 4)); // the picture fills the texture
    texture->Release();
}

TEST_F(D3DXOnPowerOfTwoDevice, FilterNonePutsThePictureTopLeftOverTransparentBlack)
{
    std::vector<DWORD> picture(1500 * 1000);
    // A pixel carries its own position, the column from bit 8 up and the row modulo 256 in the low
    // byte: column 700, row 300 is 0xFF02BC2C. A shifted or scaled picture therefore gives other
    // values.
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000 | static_cast<DWORD>(i % 1500) << 8 | static_cast<DWORD>(i / 1500 % 256);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(Load(Encode(Kind::Png, 1500, 1000, picture), &texture, nullptr, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                   D3DX_FILTER_NONE),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    ASSERT_EQ(desc.Width, 2048u);
    ASSERT_EQ(desc.Height, 1024u);
    const std::vector<DWORD> pixels = Pixels(texture);
    // The four corners and one point inside. The same point has a different index on each side,
    // since a row is 2048 texels long in the texture and 1500 in the picture.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {1499u, 0u}, {0u, 999u}, {1499u, 999u}, {700u, 300u}})
        EXPECT_EQ(pixels[y * 2048 + x], picture[y * 1500 + x]) << x << "," << y;
    // The first column right of the picture, then the first row below it, then the last texel.
    // Zero means that alpha is clear too.
    EXPECT_EQ(pixels[10 * 2048 + 1500], 0u);
    EXPECT_EQ(pixels[1000 * 2048 + 10], 0u);
    EXPECT_EQ(pixels[1023 * 2048 + 2047], 0u);
    texture->Release();
}

TEST_F(D3DXOnPowerOfTwoDevice, CreateTextureRoundsItsSides)
{
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 300, 200, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Height, 256u);
    // With no file to take a format from, the unknown format becomes the one with alpha.
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    texture->Release();
    // A side of zero is refused and not rounded up to a valid one.
    EXPECT_EQ(D3DXCreateTexture(device, 0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
}

// The game's device takes any size: a file and a made texture keep their sides.
TEST_F(D3DX, SidesStayAsGivenOnTheGamesDevice)
{
    IDirect3DTexture8* texture = nullptr;
    const Bytes file = Encode(Kind::Png, 300, 200, std::vector<DWORD>(300 * 200, 0xFF2080C0));
    ASSERT_EQ(Load(file, &texture, nullptr, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 300u);
    EXPECT_EQ(desc.Height, 200u);
    // The last pixel of the picture is at 199 × 300 + 299, which holds just when rows are 300
    // texels long, without rounding.
    EXPECT_EQ(Pixels(texture)[199 * 300 + 299], 0xFF2080C0u);
    texture->Release();
    ASSERT_EQ(D3DXCreateTexture(device, 1500, 1000, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture), D3D_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 1500u);
    EXPECT_EQ(desc.Height, 1000u);
    texture->Release();
}

TEST(D3DXMatrixMultiply, RowVectorProductAlsoInPlace)
{
    // a holds 0 to 15 row by row; b doubles and then moves by 5 along the first axis.
    D3DXMATRIX a{}, b{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            a.m[row][column] = static_cast<float>(row * 4 + column);
            b.m[row][column] = row == column ? 2.0f : 0.0f;
        }
    b.m[3][0] = 5; // translation row
    D3DXMATRIX product{};
    EXPECT_EQ(D3DXMatrixMultiply(&product, &a, &b), &product);
    // Row 1 of a is 4, 5, 6, 7, so this is 43. With the factors swapped it would be 2 × 4 = 8, so
    // the order of the product is checked too.
    EXPECT_FLOAT_EQ(product.m[1][0], 4 * 2 + 7 * 5); // row 1 of a times column 0 of b
    EXPECT_FLOAT_EQ(product.m[1][1], 5 * 2);
    // The result may be written over an input. The comparison is byte for byte, so it must equal
    // the separate product exactly and not just nearly.
    D3DXMatrixMultiply(&a, &a, &b);
    EXPECT_EQ(std::memcmp(&a, &product, sizeof a), 0);
}

// The fixture has the name of the function under test, so the tests write :: before the call;
// without it the name would mean this class.
class D3DXSaveSurfaceToFileA : public DeviceTest {
protected:
    void SetUp() override { OpenDevice(128, 80); }
};

TEST_F(D3DXSaveSurfaceToFileA, AreaOfTheBackBufferAs24BitBmp)
{
    // Right and bottom edges are exclusive. Seen from the saved area, which starts at 10, 20, red
    // covers columns 0 to 49 of rows 0 to 24 and green columns 50 to 99 of rows 25 to 49; the
    // other two quarters stay blue.
    const D3DRECT red{10, 20, 60, 45};
    const D3DRECT green{60, 45, 110, 70};
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    device->Clear(1, &red, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    device->Clear(1, &green, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    const TempFolder folder;
    const std::string path = (folder / "screenshot.bmp").string();
    const RECT area{10, 20, 110, 70};
    ASSERT_EQ(::D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, target, nullptr, &area), D3D_OK);
    target->Release();

    std::ifstream stream(path, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(stream), {}};
    // A BMP row is padded to a multiple of four bytes. 100 pixels of 3 bytes are 300, which needs
    // no padding, so the size is 54 + 15000. The assertion also keeps the reads below inside the
    // file.
    ASSERT_EQ(file.size(), 54u + 100 * 3 * 50);
    const auto word = [&](std::size_t offset) {
        DWORD value = 0;
        std::memcpy(&value, file.data() + offset, 4);
        return value;
    };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(word(10), 54u);  // pixels follow the headers
    EXPECT_EQ(word(18), 100u); // width
    EXPECT_EQ(word(22), 50u);  // height, bottom-up
    EXPECT_EQ(file[28], 24);   // bits per pixel
    const auto pixel = [&](std::size_t x, std::size_t y) { // top-down coordinates
        // The file starts with the bottom row, so row y of the picture is row 49 - y of the file:
        // the top row begins at 54 + 49 × 300 = 14754.
        const BYTE* bgr = file.data() + 54 + (49 - y) * 300 + x * 3;
        return static_cast<DWORD>(bgr[2]) << 16 | static_cast<DWORD>(bgr[1]) << 8 | bgr[0];
    };
    // The points lie in the corners and on both sides of the borders between the quarters, so an
    // area off by one pixel or a picture upside down fails.
    EXPECT_EQ(pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(pixel(49, 24), 0xFF0000u);
    EXPECT_EQ(pixel(50, 0), 0x0000FFu);
    EXPECT_EQ(pixel(50, 25), 0x00FF00u);
    EXPECT_EQ(pixel(99, 49), 0x00FF00u);
    EXPECT_EQ(pixel(0, 49), 0x0000FFu);
}

TEST_F(D3DXSaveSurfaceToFileA, RefusesOtherFormatsAndAreasOutside)
{
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    const TempFolder folder;
    const std::string path = (folder / "refused.bmp").string();
    // Starts inside the surface, which is 128 wide, and ends at 140: an area that is partly
    // outside is refused and not clipped.
    const RECT outside{100, 0, 140, 10};
    EXPECT_EQ(::D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, target, nullptr, &outside), D3DERR_INVALIDCALL);
    EXPECT_EQ(::D3DXSaveSurfaceToFileA(path.c_str(), static_cast<D3DXIMAGE_FILEFORMAT>(1), target, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    target->Release();
    // Both refused calls used this path, and neither may leave a file there, not even an empty
    // one.
    EXPECT_FALSE(std::ifstream(path).good());
}

} // namespace
