// Pixels the fixed-function stand-in draws.
#include "Port/d3d8/devicefixture.h"

namespace {

constexpr DWORD kTex = D3DTA_TEXTURE;
constexpr DWORD kDiff = D3DTA_DIFFUSE;

// One row of states and inputs with the pixel they must give. The expected value holds red, green
// and blue, with its top byte left at 0.
struct StageCase {
    const char* presets; // the game's presets with this combination
    DWORD blendEnable, sourceBlend, destBlend, blendOp;
    DWORD colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2;
    DWORD texel, diffuse, destination, expected;
};

// These inputs give every channel its own result, so swapped channels or arguments show up.
// Modulated alpha is 192 * 128 / 255, about 96, or 0.378 as a blend factor; the destination is 200
// in all three channels.
constexpr DWORD kTexel = 0xC0FF8040;
constexpr DWORD kDiffuse = 0x80406080;
constexpr DWORD kDestination = 0xFFC8C8C8;

// Red in the first row is 255 * 0.378 + 200 * 0.622, about 221, or 0xDD. In row 12 the stage's sum
// 0xFF + 0x40 is cut to 0xFF before blending, which gives 0xDD again. In row 22 the complement of
// 0x40 is 191, and the reversed subtraction gives 200 - 191 * 0.378, about 128, or 0x80.
const StageCase kStageCases[] = {
    {"1 3 19", 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kTex, kTex,
     D3DTOP_MODULATE, kTex, kDiff, kTexel, kDiffuse, kDestination, 0xDDAD95},
    {"2 4", 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kTex, kTex, D3DTOP_MODULATE, kTex,
     kDiff, kTexel, kDiffuse, kDestination, 0xFFF8E0},
    {"5", 0, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kTex, kTex, D3DTOP_DISABLE, kTex, kDiff,
     kTexel, kDiffuse, kDestination, 0xFF8040},
    {"6", 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kDiff, kDiff,
     D3DTOP_MODULATE, kTex, kDiff, kTexel, kDiffuse, kDestination, 0x95A1AD},
    {"7", 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kDiff, kDiff, D3DTOP_MODULATE, kTex,
     kDiff, kTexel, kDiffuse, kDestination, 0xE0ECF8},
    {"8 11", 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kDiff, kDiff,
     D3DTOP_SELECTARG1, kDiff, kDiff, kTexel, kDiffuse, kDestination, 0x8494A4},
    {"9", 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kDiff, kDiff, D3DTOP_SELECTARG1,
     kDiff, kDiff, kTexel, kDiffuse, kDestination, 0xE8F8FF},
    {"10", 0, D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kDiff, kDiff, D3DTOP_DISABLE, kTex,
     kDiff, kTexel, kDiffuse, kDestination, 0x406080},
    {"12", 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_ADD, kTex, kDiff, D3DTOP_MODULATE, kTex,
     kDiff, kTexel, kDiffuse, kDestination, 0xDDD1C5},
    {"13", 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_ADDSIGNED2X, kTex, kDiff,
     D3DTOP_MODULATE, kTex, kDiff, kTexel, kDiffuse, kDestination, 0xDDC5AD},
    {"14", 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_MODULATE, kTex, kDiff, D3DTOP_MODULATE,
     kTex, kDiff, kTexel, kDiffuse, kDestination, 0x958F89},
    {"15", 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_MODULATE2X, kTex, kDiff,
     D3DTOP_MODULATE, kTex, kDiff, kTexel, kDiffuse, kDestination, 0xADA195},
    {"17", 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, D3DTOP_MODULATE, kTex, kDiff, D3DTOP_MODULATE, kTex,
     kDiff, kTexel, kDiffuse, kDestination, 0xE0DAD4},
    {"18", 1, D3DBLEND_SRCALPHA, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kDiff, kDiff, D3DTOP_MODULATE,
     kTex, kDiff, kTexel, kDiffuse, kDestination, 0x4A7095},
    {"20", 1, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kTex, kTex, D3DTOP_MODULATE, kTex,
     kDiff, kTexel, kDiffuse, kDestination, 0xC86432},
    {"21", 1, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD, D3DTOP_SELECTARG1, kDiff, kDiff, D3DTOP_MODULATE,
     kTex, kDiff, kTexel, kDiffuse, kDestination, 0x324B64},
    {"22", 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, D3DTOP_SELECTARG2, kTex,
     kDiff | D3DTA_COMPLEMENT, D3DTOP_MODULATE, kTex, kDiff, kTexel, kDiffuse, kDestination, 0x808C98},
    {"22, white texel", 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, D3DTOP_SELECTARG2, kTex,
     kDiff | D3DTA_COMPLEMENT, D3DTOP_MODULATE, kTex, kDiff, 0xFFFFFFFF, 0x804080C0, kDestination, 0x6888A8},
};

class FixedFunction : public DeviceTest {
protected:
    // Sets all six values of stage 0 together, because stage states last until they are changed
    // and one left over from an earlier case would alter the next.
    void SetStage(DWORD colourOp, DWORD colourArg1, DWORD colourArg2, DWORD alphaOp, DWORD alphaArg1,
                  DWORD alphaArg2)
    {
        device->SetTextureStageState(0, D3DTSS_COLOROP, colourOp);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, colourArg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, colourArg2);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaArg1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, alphaArg2);
    }
    // Sets both filters, so the result does not depend on whether the quad enlarges or shrinks the
    // texture.
    void SetFilter(DWORD filter)
    {
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    }
    void SetAddress(DWORD address)
    {
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, address);
    }
};

TEST_F(FixedFunction, PresetCombinationsGiveTheirPixels)
{
    UsePixelProjection();
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(c.presets);
        // All four texels are equal, so filtering and exact texture coordinates have no influence
        // on the pixel.
        IDirect3DTexture8* texture = MakeTexture(2, 2, std::vector<DWORD>(4, c.texel));
        device->SetTexture(0, texture);
        // Blend states outlast a draw just as stage states do, so each case sets all four, even
        // where blending is off.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blendEnable);
        device->SetRenderState(D3DRS_SRCBLEND, c.sourceBlend);
        device->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        device->SetRenderState(D3DRS_BLENDOP, c.blendOp);
        SetStage(c.colourOp, c.colourArg1, c.colourArg2, c.alphaOp, c.alphaArg1, c.alphaArg2);
        // The clear puts down the destination colour that the draw then blends with; without it a
        // case would blend over the pixels of the one before.
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, c.destination, 1.0f, 0), D3D_OK);
        DrawQuad(0, 0, static_cast<float>(width), static_cast<float>(height), c.diffuse);
        // The middle pixel is well inside the quad. ColoursNear allows one step per channel for
        // rounding.
        EXPECT_TRUE(ColoursNear(c.expected, Pixel(width / 2, height / 2)));
        // The texture is unbound before its release, so the stage does not go on referring to it.
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_F(FixedFunction, LinearFilteredQuadOnPixelCentresCopiesEachTexel)
{
    // The default 16 by 16 device is swapped for one of 4 by 4, so that each texel falls on
    // exactly one pixel.
    CloseDevice();
    OpenDevice(4, 4);
    // Every texel gets its own colour, so a shifted, flipped or mixed copy is noticed. For i = 7,
    // red is 112, green is 255 - 112 = 143 and blue is 259 & 0xFF = 3, which makes 0xFF708F03.
    std::vector<DWORD> texels(16);
    for (DWORD i = 0; i < 16; ++i)
        texels[i] = 0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 37 & 0xFF);
    IDirect3DTexture8* texture = MakeTexture(4, 4, texels);
    UsePixelProjection();
    device->SetTexture(0, texture);
    SetStage(D3DTOP_SELECTARG1, kTex, kDiff, D3DTOP_SELECTARG1, kTex, kDiff);
    // Linear filtering is what makes this strict: a sample even slightly off a texel's centre
    // mixes in its neighbours, and the comparison below has no tolerance. Clamping keeps the
    // opposite edge out of the border samples.
    SetFilter(D3DTEXF_LINEAR);
    SetAddress(D3DTADDRESS_CLAMP);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    const std::vector<DWORD> pixels = ReadBackBuffer();
    for (std::size_t i = 0; i < texels.size(); ++i)
        EXPECT_EQ(pixels[i] & 0xFFFFFF, texels[i] & 0xFFFFFF) << i; // the back buffer has no alpha
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(FixedFunction, UnboundTextureReadsOpaqueWhite)
{
    UsePixelProjection();
    // No texture is set in this test. Modulating with opaque white leaves the diffuse colour and
    // its alpha of 1 as they are, so the quad replaces the black below; reading transparent black
    // would leave the pixel black.
    SetStage(D3DTOP_MODULATE, kTex, kDiff, D3DTOP_MODULATE, kTex, kDiff);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawQuad(0, 0, 16, 16, 0xFF336699);
    EXPECT_TRUE(ColoursNear(0x336699, Pixel(8, 8)));
}

TEST_F(FixedFunction, FormatWithoutAlphaReadsOpaque)
{
    UsePixelProjection();
    SetStage(D3DTOP_SELECTARG1, kTex, kDiff, D3DTOP_SELECTARG1, kTex, kDiff);
    // Blending by source alpha makes the texture's alpha visible: read as 0, it would let the blue
    // clear colour through where red is expected.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        SCOPED_TRACE(format);
        IDirect3DTexture8* texture = nullptr;
        // The texture is made and filled by hand, because the two formats differ in pixel size:
        // four bytes for X8R8G8B8 and two for R5G6B5.
        ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        // 0xF800 sets the five red bits at the top of the word, which widen to a full 0xFF. The
        // other format gets an alpha byte of 0 on purpose, which must be ignored.
        if (format == D3DFMT_R5G6B5)
            *static_cast<WORD*>(locked.pBits) = 0xF800; // red
        else
            *static_cast<DWORD*>(locked.pBits) = 0x00FF0000; // red, alpha byte 0
        texture->UnlockRect(0);
        device->SetTexture(0, texture);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        DrawQuad(0, 0, 16, 16, 0xFFFFFFFF);
        EXPECT_TRUE(ColoursNear(0xFF0000, Pixel(8, 8)));
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

// A 2 by 1 texture (red, green) over a quad with u running 0..2: wrapping repeats it,
// clamping stretches its last texel.
TEST_F(FixedFunction, AddressingWrapsOrClamps)
{
    IDirect3DTexture8* texture = MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    UsePixelProjection();
    device->SetTexture(0, texture);
    SetStage(D3DTOP_SELECTARG1, kTex, kDiff, D3DTOP_SELECTARG1, kTex, kDiff);
    // Without filtering a pixel shows one texel's colour, so no mixture of red and green appears
    // where they meet.
    SetFilter(D3DTEXF_NONE);
    // Only the third quarter of the width tells the two modes apart. Pixel 9 has its centre at u =
    // 9.5 / 16 * 2, about 1.19: wrapped, that is 0.19 and red; clamped, it is the last texel,
    // green. Pixel 1 at 0.19 is red and pixel 14 at 1.81 is green in both modes.
    const struct {
        DWORD address;
        DWORD thirdQuarter;
    } cases[] = {{D3DTADDRESS_WRAP, 0xFF0000}, {D3DTADDRESS_CLAMP, 0x00FF00}};
    for (const auto& c : cases) {
        SetAddress(c.address);
        // The quad covers the whole back buffer, so the second case paints over the first and
        // needs no clear.
        DrawQuad(0, 0, 16, 16, 0xFFFFFFFF, 2, 1);
        EXPECT_TRUE(ColoursNear(0xFF0000, Pixel(1, 8)));
        EXPECT_TRUE(ColoursNear(c.thirdQuarter, Pixel(9, 8)));
        EXPECT_TRUE(ColoursNear(0x00FF00, Pixel(14, 8)));
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Position after the view and projection, half-pixel shift undone: a quad from pixel
// (4, 2) to (12, 6) covers exactly those pixels, top rows at the top.
TEST_F(FixedFunction, QuadCoversItsPixelRectangle)
{
    UsePixelProjection();
    SetStage(D3DTOP_SELECTARG1, kDiff, kDiff, D3DTOP_SELECTARG1, kDiff, kDiff);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The rectangle lies off the vertical middle, so an image drawn upside down would put it in
    // rows 10 to 13 and fail.
    DrawQuad(4, 2, 12, 6, 0xFFFFFFFF);
    const std::vector<DWORD> pixels = ReadBackBuffer();
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            // Left and top edges belong to the quad, right and bottom edges do not: columns 4 to
            // 11 and rows 2 to 5, 32 pixels in all. Checking the pixels outside as well catches a
            // quad that is one row or column too large.
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
            EXPECT_EQ(pixels[y * width + x] & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
}

} // namespace
