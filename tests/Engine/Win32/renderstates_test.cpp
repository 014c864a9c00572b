/*
 * Checks the fixed-function presets that GameProcess registers with the shader manager, first as
 * stored numbers and then by drawing. The table test looks up each preset by id and compares its
 * blend factors, texture stage operations, addressing and vertex format, then the states shared by
 * the whole table. The drawing test opens a small device, draws one quad with preset 22 and reads
 * the pixels back, which shows that the stored states have the intended effect on the frame. In
 * both, the shader manager must exist before the presets are created.
 */
#include "Engine/Win32/devicefixture.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/spritevertex.h"

#include "Strevan/Graphics/DirectX/IndexBufferDX.h"
#include "support/canvas/pixelscreen.h"
#include "support/fakecanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A stage-0 operation as the preset table writes it.
struct Operation {
    DWORD op;
    DWORD arg1;
    DWORD arg2; // compared only where the operation reads it
};
const Operation tex{D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0};
const Operation diff{D3DTOP_SELECTARG1, D3DTA_DIFFUSE, 0};
const Operation texTimesDiff{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE};
const Operation disabled{D3DTOP_DISABLE, 0, 0};
Operation TexWithDiff(DWORD op) { return {op, D3DTA_TEXTURE, D3DTA_DIFFUSE}; }

struct Expected {
    // The id is the number the preset is looked up by and passed to SetFFState; the other fields
    // are what its state block must hold.
    std::int32_t id;
    DWORD source;
    DWORD destination;
    // Alpha blending on (1) or off (0). The two presets with it off, 5 and 10, also use ONE and
    // ZERO, which replace the pixel.
    DWORD blending;
    DWORD blendOp;
    Operation colour;
    Operation alpha;
    DWORD address;
    DWORD vertexFormat;
};

constexpr DWORD SA = D3DBLEND_SRCALPHA, ISA = D3DBLEND_INVSRCALPHA, ONE = D3DBLEND_ONE, ZERO = D3DBLEND_ZERO;
constexpr DWORD ADD = D3DBLENDOP_ADD, WRAP = D3DTADDRESS_WRAP, CLAMP = D3DTADDRESS_CLAMP;

// The ids run from 1 to 22 without 16. Neighbours such as 1 and 2 differ only in the destination
// factor: ISA blends over the frame, ONE adds to it. Presets 8 and 11 differ only in the vertex
// format.
const Expected presets[] = {
    {1, SA, ISA, 1, ADD, tex, texTimesDiff, WRAP, 0x144},
    {2, SA, ONE, 1, ADD, tex, texTimesDiff, WRAP, 0x144},
    {3, SA, ISA, 1, ADD, tex, texTimesDiff, CLAMP, 0x144},
    {4, SA, ONE, 1, ADD, tex, texTimesDiff, CLAMP, 0x144},
    {5, ONE, ZERO, 0, ADD, tex, disabled, CLAMP, 0x144},
    {6, SA, ISA, 1, ADD, diff, texTimesDiff, WRAP, 0x144},
    {7, SA, ONE, 1, ADD, diff, texTimesDiff, WRAP, 0x144},
    {8, SA, ISA, 1, ADD, diff, diff, WRAP, 0x144},
    {9, SA, ONE, 1, ADD, diff, diff, WRAP, 0x144},
    {10, ONE, ZERO, 0, ADD, diff, disabled, WRAP, 0x144},
    {11, SA, ISA, 1, ADD, diff, diff, WRAP, 0x44},
    {12, SA, ISA, 1, ADD, TexWithDiff(D3DTOP_ADD), texTimesDiff, CLAMP, 0x144},
    {13, SA, ISA, 1, ADD, TexWithDiff(D3DTOP_ADDSIGNED2X), texTimesDiff, CLAMP, 0x144},
    {14, SA, ISA, 1, ADD, TexWithDiff(D3DTOP_MODULATE), texTimesDiff, CLAMP, 0x144},
    {15, SA, ISA, 1, ADD, TexWithDiff(D3DTOP_MODULATE2X), texTimesDiff, CLAMP, 0x144},
    {17, SA, ONE, 1, ADD, TexWithDiff(D3DTOP_MODULATE), texTimesDiff, CLAMP, 0x144},
    {18, SA, D3DBLEND_SRCCOLOR, 1, ADD, diff, texTimesDiff, CLAMP, 0x144},
    {19, SA, ISA, 1, ADD, tex, texTimesDiff, CLAMP, 0x144},
    {20, D3DBLEND_DESTCOLOR, ZERO, 1, ADD, tex, texTimesDiff, CLAMP, 0x144},
    {21, D3DBLEND_DESTCOLOR, ZERO, 1, ADD, diff, texTimesDiff, CLAMP, 0x144},
    {22, SA, ONE, 1, D3DBLENDOP_REVSUBTRACT, {D3DTOP_SELECTARG2, 0, D3DTA_DIFFUSE | D3DTA_COMPLEMENT}, texTimesDiff,
     CLAMP, 0x144},
};

// The states every preset shares.
const std::pair<DWORD, DWORD> commonRenderStates[] = {
    {D3DRS_ZENABLE, 0},          {D3DRS_FILLMODE, 3},       {D3DRS_SHADEMODE, 2},        {D3DRS_ZWRITEENABLE, 0},
    {D3DRS_ALPHATESTENABLE, 0},  {D3DRS_LASTPIXEL, 1},      {D3DRS_CULLMODE, 1},         {D3DRS_ZFUNC, 4},
    {D3DRS_ALPHAREF, 0},         {D3DRS_ALPHAFUNC, 8},      {D3DRS_DITHERENABLE, 0},     {D3DRS_FOGENABLE, 0},
    {D3DRS_SPECULARENABLE, 0},   {D3DRS_FOGTABLEMODE, 0},   {D3DRS_EDGEANTIALIAS, 0},    {D3DRS_RANGEFOGENABLE, 0},
    {D3DRS_STENCILENABLE, 0},    {D3DRS_STENCILFAIL, 1},    {D3DRS_STENCILZFAIL, 1},     {D3DRS_STENCILPASS, 1},
    {D3DRS_STENCILFUNC, 8},      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF}, {D3DRS_CLIPPING, 1}, {D3DRS_LIGHTING, 0},
    {D3DRS_FOGVERTEXMODE, 0},    {D3DRS_COLORVERTEX, 0},    {D3DRS_NORMALIZENORMALS, 0}, {D3DRS_VERTEXBLEND, 0},
    {D3DRS_CLIPPLANEENABLE, 0},  {D3DRS_POINTSPRITEENABLE, 0},
};
const std::pair<DWORD, DWORD> commonStageStates[] = {
    {D3DTSS_MAGFILTER, D3DTEXF_LINEAR}, {D3DTSS_MINFILTER, D3DTEXF_LINEAR}, {D3DTSS_MIPFILTER, D3DTEXF_NONE}};

void ExpectOperation(const ShaderManagerItemA& block, DWORD opState, const Operation& expected, const char* what)
{
    // The arguments sit in the two slots after their operation, for colour and alpha alike. An
    // argument is compared only if the operation reads it: a disabled stage reads neither,
    // SELECTARG1 just the first and SELECTARG2 just the second. The zeros in the table for the
    // rest are therefore no requirement.
    EXPECT_EQ(block.stageStates[opState], static_cast<std::int32_t>(expected.op)) << what;
    const bool readsArg1 = expected.op != D3DTOP_DISABLE && expected.op != D3DTOP_SELECTARG2;
    const bool readsArg2 = expected.op != D3DTOP_DISABLE && expected.op != D3DTOP_SELECTARG1;
    if (readsArg1) {
        EXPECT_EQ(block.stageStates[opState + 1], static_cast<std::int32_t>(expected.arg1)) << what << " argument 1";
    }
    if (readsArg2) {
        EXPECT_EQ(block.stageStates[opState + 2], static_cast<std::int32_t>(expected.arg2)) << what << " argument 2";
    }
}

TEST(CreateRenderStates, DefinesEveryPresetOverTheCommonStates)
{
    FakeCanvas canvas;
    ShaderManagerDX shaders;
    // The call takes no arguments and finds the shader manager by itself, so the objects above
    // have to be made first.
    GameProcess::CreateRenderStates();

    // 22 ids less the gap at 16 make 21, the same as the rows of the table, so an extra preset
    // would show here.
    EXPECT_EQ(shaders.states.count, 21);
    EXPECT_EQ(shaders.FindState(16), nullptr);
    for (const Expected& preset : presets) {
        SCOPED_TRACE("preset " + std::to_string(preset.id));
        const ShaderManagerItemA* block = shaders.FindState(preset.id);
        // The block is read through this pointer right below, so a missing preset has to end the
        // test.
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->renderStates[D3DRS_SRCBLEND], static_cast<std::int32_t>(preset.source));
        EXPECT_EQ(block->renderStates[D3DRS_DESTBLEND], static_cast<std::int32_t>(preset.destination));
        EXPECT_EQ(block->renderStates[D3DRS_ALPHABLENDENABLE], static_cast<std::int32_t>(preset.blending));
        EXPECT_EQ(block->renderStates[D3DRS_BLENDOP], static_cast<std::int32_t>(preset.blendOp));
        ExpectOperation(*block, D3DTSS_COLOROP, preset.colour, "colour");
        ExpectOperation(*block, D3DTSS_ALPHAOP, preset.alpha, "alpha");
        EXPECT_EQ(block->stageStates[D3DTSS_ADDRESSU], static_cast<std::int32_t>(preset.address));
        EXPECT_EQ(block->stageStates[D3DTSS_ADDRESSV], static_cast<std::int32_t>(preset.address));
        EXPECT_EQ(block->vertexFormat, preset.vertexFormat);
        for (const auto& [state, value] : commonRenderStates)
            EXPECT_EQ(block->renderStates[state], static_cast<std::int32_t>(value)) << "render state " << state;
        for (const auto& [state, value] : commonStageStates)
            EXPECT_EQ(block->stageStates[state], static_cast<std::int32_t>(value)) << "stage state " << state;
        // The arrays are indexed by the Direct3D state number. These two slots belong to no state
        // that the presets set, and must keep the mark for leaving a state alone.
        EXPECT_EQ(block->renderStates[0], ShaderManagerItemA::leave);
        EXPECT_EQ(block->stageStates[D3DTSS_COUNT], ShaderManagerItemA::leave);
    }
    const ShaderManagerItemA* three = shaders.FindState(3);
    const ShaderManagerItemA* nineteen = shaders.FindState(19);
    ASSERT_TRUE(three && nineteen);
    // The comparison starts at renderStates and runs for the size of the block less one 32-bit
    // integer, the id. This relies on the id being the first member with renderStates directly
    // after it; a new member in front would push the read past the end.
    EXPECT_EQ(std::memcmp(&three->renderStates, &nineteen->renderStates, sizeof(ShaderManagerItemA) - sizeof(std::int32_t)),
              0)
        << "19 is 3 under another id";
}

class CreateRenderStatesDrawing : public DeviceTest {};

TEST_F(CreateRenderStatesDrawing, ReverseSubtractTakesTheComplementOfTheDiffuseOffTheFrame)
{
    OpenDevice(16, 16);
    GameProcess::CreateRenderStates();
    ASSERT_EQ(shaders->device, canvas->GetDevice()) << "the shader manager gets the canvas's device";
    shaders->CreateVertexBuffers(1, D3DLOCK_DISCARD, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 4, 1);
    shaders->CreateIndexBuffer(6);

    ViewScreenInPixels(*shaders, 16, 16);

    ASSERT_TRUE(canvas->BeginScene());
    canvas->Clear(200, 150, 100);
    shaders->LockVertexBuffers();
    // The space may start anywhere in the buffer, so the index returned here is used for writing,
    // selecting and drawing alike.
    const std::int32_t first = shaders->RequestVertices(1, 4, 4);
    // Half alpha; the complement of the colour is (40, 30, 20).
    const DWORD diffuse = 0x80D7E1EB;
    // The complement is 255 less each channel: 0xD7 is 215, which leaves 40. The corners are in
    // strip order, top left, top right, bottom left, bottom right, and cover columns 0 to 7, so
    // the right half keeps the clear colour.
    const SpriteVertex corners[4] = {
        {0, 0, 0, diffuse, 0, 0}, {8, 0, 0, diffuse, 1, 0}, {0, 16, 0, diffuse, 0, 1}, {8, 16, 0, diffuse, 1, 1}};
    for (std::int32_t i = 0; i < 4; ++i)
        shaders->SetVertex(1, first + i, &corners[i]);
    shaders->SelectVertexBuffer(1, first);
    // Reverse subtract takes source x source alpha away from the frame colour, here the complement
    // of the diffuse at half strength.
    shaders->SetFFState(22);
    // The preset multiplies texture alpha by diffuse alpha. The expected colour needs the product
    // to be the diffuse alpha alone, so an unset texture has to count as opaque.
    shaders->SetTexture(nullptr);
    shaders->DrawPrimitive(D3DPT_TRIANGLESTRIP, first, 2);
    shaders->UnlockVertexBuffers();
    shaders->Flush();
    canvas->EndScene();

    const std::vector<DWORD> pixels = ReadBackBuffer();
    // Compares the three colour bytes and ignores the top one. One step of difference is allowed
    // because 0x80 is 128 / 255, slightly more than a half, and rounding may go either way.
    const auto near = [](DWORD expected, DWORD actual) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>(expected >> shift & 0xFF) - static_cast<int>(actual >> shift & 0xFF)) > 1)
                return false;
        return true;
    };
    // 200 - 40 x 0.5, 150 - 30 x 0.5, 100 - 20 x 0.5.
    EXPECT_TRUE(near(0xB4875A, pixels[5 * 16 + 3])) << std::hex << pixels[5 * 16 + 3];
    // Column 12 lies outside the quad, so it shows the untouched clear colour: 200, 150, 100.
    EXPECT_TRUE(near(0xC89664, pixels[5 * 16 + 12])) << std::hex << pixels[5 * 16 + 12];
}

} // namespace
