/*
 * Builds the fixed-function render states and registers one with the shader manager for each entry
 * of the presets table. One block is reused for them all: SetCommonStates fills it once, then
 * SetPreset overwrites the blending, stage and vertex format fields before each registration. That
 * order matters, since SetCommonStates begins by resetting every slot. When a Direct3D device
 * exists, it is handed to the shader manager before the first registration.
 */
#include "Engine/Win32/gameprocess.h"

#include "Engine/renderpresets.h"
#include "Port/d3d8/d3d8.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>

namespace {

// One stage-0 operation with its two arguments.
struct StageOperation {
    D3DTEXTUREOP operation;
    DWORD argument1;
    DWORD argument2;
};

// Texture is argument 1 and diffuse argument 2, so a table entry built with this names only the
// operation.
constexpr StageOperation Of(D3DTEXTUREOP operation) { return {operation, D3DTA_TEXTURE, D3DTA_DIFFUSE}; }

// Selecting argument 1 passes it through unchanged, so the second argument has no effect in these
// two.
constexpr StageOperation texture = {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE};
constexpr StageOperation diffuse = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE};
constexpr StageOperation textureTimesDiffuse = Of(D3DTOP_MODULATE);
// Serves as the alpha operation of the two opaque presets, which have blending off.
constexpr StageOperation disabled = Of(D3DTOP_DISABLE);
// Selects argument 2, the inverted vertex colour: a diffuse component of 0.6 comes out as 0.4.
constexpr StageOperation diffuseComplement = {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE | D3DTA_COMPLEMENT};

// Equals untexturedVertexFormat with bit 0x100 added; untexturedBlend is the one preset that goes
// without that bit.
constexpr DWORD colourVertexFormat = 0x144;
constexpr DWORD untexturedVertexFormat = 0x44;

// What a preset sets over the common states: blending, stage 0 and the vertex format.
struct Preset {
    std::int32_t id;
    D3DBLEND source;
    D3DBLEND destination;
    // When false, the two factors are still written but have no effect.
    bool blending;
    // REVSUBTRACT takes the source from the destination. In subtractTinted a diffuse component of
    // 0.6 gives colour 0.4; with alpha 0.5 and 0.8 on the target the result is 0.8 - 0.4 * 0.5 =
    // 0.6.
    D3DBLENDOP blendOperation;
    StageOperation colour;
    StageOperation alpha;
    D3DTEXTUREADDRESS address;
    DWORD vertexFormat;
};

// With invSrcAlpha as destination factor, alpha 0.25 mixes a quarter of the source with three
// quarters of the target. With one, that quarter is added to the full target, which can only get
// brighter.
constexpr D3DBLEND srcAlpha = D3DBLEND_SRCALPHA;
constexpr D3DBLEND invSrcAlpha = D3DBLEND_INVSRCALPHA;
constexpr D3DBLEND one = D3DBLEND_ONE;
constexpr D3DBLENDOP add = D3DBLENDOP_ADD;
constexpr D3DTEXTUREADDRESS wrap = D3DTADDRESS_WRAP;
constexpr D3DTEXTUREADDRESS clamp = D3DTADDRESS_CLAMP;

// alphaBlend is the sprite default, vertexColourBlend colours untextured quads, modulatedGlow
// is a sprite pass with alpha and no blend of its own.
constexpr Preset presets[] = {
    {wrappedAlphaBlend, srcAlpha, invSrcAlpha, true, add, texture, textureTimesDiffuse, wrap, colourVertexFormat},
    {wrappedAdditiveBlend, srcAlpha, one, true, add, texture, textureTimesDiffuse, wrap, colourVertexFormat},
    {alphaBlend, srcAlpha, invSrcAlpha, true, add, texture, textureTimesDiffuse, clamp, colourVertexFormat},
    {additiveBlend, srcAlpha, one, true, add, texture, textureTimesDiffuse, clamp, colourVertexFormat},
    {opaqueBlend, one, D3DBLEND_ZERO, false, add, texture, disabled, clamp, colourVertexFormat},
    {tintedBlend, srcAlpha, invSrcAlpha, true, add, diffuse, textureTimesDiffuse, wrap, colourVertexFormat},
    {additiveTinted, srcAlpha, one, true, add, diffuse, textureTimesDiffuse, wrap, colourVertexFormat},
    {vertexColourBlend, srcAlpha, invSrcAlpha, true, add, diffuse, diffuse, wrap, colourVertexFormat},
    {additiveVertexColour, srcAlpha, one, true, add, diffuse, diffuse, wrap, colourVertexFormat},
    {opaqueVertexColour, one, D3DBLEND_ZERO, false, add, diffuse, disabled, wrap, colourVertexFormat},
    {untexturedBlend, srcAlpha, invSrcAlpha, true, add, diffuse, diffuse, wrap, untexturedVertexFormat},
    {addedColourBlend, srcAlpha, invSrcAlpha, true, add, Of(D3DTOP_ADD), textureTimesDiffuse, clamp,
     colourVertexFormat},
    {signedColourBlend, srcAlpha, invSrcAlpha, true, add, Of(D3DTOP_ADDSIGNED2X), textureTimesDiffuse, clamp,
     colourVertexFormat},
    {modulatedBlend, srcAlpha, invSrcAlpha, true, add, Of(D3DTOP_MODULATE), textureTimesDiffuse, clamp,
     colourVertexFormat},
    {doubledModulatedBlend, srcAlpha, invSrcAlpha, true, add, Of(D3DTOP_MODULATE2X), textureTimesDiffuse, clamp,
     colourVertexFormat},
    {modulatedGlow, srcAlpha, one, true, add, Of(D3DTOP_MODULATE), textureTimesDiffuse, clamp, colourVertexFormat},
    {colourFilterBlend, srcAlpha, D3DBLEND_SRCCOLOR, true, add, diffuse, textureTimesDiffuse, clamp,
     colourVertexFormat},
    {secondAlphaBlend, srcAlpha, invSrcAlpha, true, add, texture, textureTimesDiffuse, clamp, colourVertexFormat},
    {multiplyBlend, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, true, add, texture, textureTimesDiffuse, clamp,
     colourVertexFormat},
    {multiplyTinted, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, true, add, diffuse, textureTimesDiffuse, clamp,
     colourVertexFormat},
    {subtractTinted, srcAlpha, one, true, D3DBLENDOP_REVSUBTRACT, diffuseComplement, textureTimesDiffuse, clamp,
     colourVertexFormat},
};

// The states every preset shares: no depth, no alpha test, no fog, stencil, lighting
// or clip planes, solid unculled Gouraud triangles, linear filtering without mipmaps.
void SetCommonStates(ShaderManagerItemA& block)
{
    // Comes first because it overwrites every slot. A state set neither below nor in SetPreset
    // keeps leave.
    std::fill(std::begin(block.renderStates), std::end(block.renderStates), ShaderManagerItemA::leave);
    std::fill(std::begin(block.stageStates), std::end(block.stageStates), ShaderManagerItemA::leave);
    // Stays 0 for every preset: the id is passed to CreateFFState separately.
    block.id = 0;
    // The blend states are absent here because SetPreset writes them for each preset.
    const std::pair<D3DRENDERSTATETYPE, DWORD> renderStates[] = {
        {D3DRS_ZENABLE, D3DZB_FALSE},           {D3DRS_ZWRITEENABLE, 0},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},        {D3DRS_ALPHATESTENABLE, 0},
        {D3DRS_ALPHAREF, 0},                    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_FILLMODE, D3DFILL_SOLID},        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_CULLMODE, D3DCULL_NONE},         {D3DRS_LASTPIXEL, 1},
        {D3DRS_DITHERENABLE, 0},                {D3DRS_FOGENABLE, 0},
        {D3DRS_SPECULARENABLE, 0},              {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
        {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},     {D3DRS_RANGEFOGENABLE, 0},
        {D3DRS_EDGEANTIALIAS, 0},               {D3DRS_STENCILENABLE, 0},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP}, {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP}, {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},      {D3DRS_CLIPPING, 1},
        {D3DRS_LIGHTING, 0},                    {D3DRS_COLORVERTEX, 0},
        {D3DRS_NORMALIZENORMALS, 0},            {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
        {D3DRS_CLIPPLANEENABLE, 0},             {D3DRS_POINTSPRITEENABLE, 0},
    };
    // The Direct3D enumerator is the array index. The cast keeps the bits, so the texture factor
    // 0xFFFFFFFF is stored as -1.
    for (const auto& [state, value] : renderStates)
        block.renderStates[state] = static_cast<std::int32_t>(value);
    block.stageStates[D3DTSS_MAGFILTER] = D3DTEXF_LINEAR;
    block.stageStates[D3DTSS_MINFILTER] = D3DTEXF_LINEAR;
    block.stageStates[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    block.vertexFormat = colourVertexFormat;
}

// Writes the same fields on every call, whatever the preset, so nothing of the previous preset
// stays in the shared block. A field set for some presets only would carry over to those after it
// in the table.
void SetPreset(ShaderManagerItemA& block, const Preset& preset)
{
    block.renderStates[D3DRS_SRCBLEND] = preset.source;
    block.renderStates[D3DRS_DESTBLEND] = preset.destination;
    block.renderStates[D3DRS_ALPHABLENDENABLE] = preset.blending ? 1 : 0;
    block.renderStates[D3DRS_BLENDOP] = preset.blendOperation;
    block.stageStates[D3DTSS_COLOROP] = preset.colour.operation;
    block.stageStates[D3DTSS_COLORARG1] = static_cast<std::int32_t>(preset.colour.argument1);
    block.stageStates[D3DTSS_COLORARG2] = static_cast<std::int32_t>(preset.colour.argument2);
    block.stageStates[D3DTSS_ALPHAOP] = preset.alpha.operation;
    block.stageStates[D3DTSS_ALPHAARG1] = static_cast<std::int32_t>(preset.alpha.argument1);
    block.stageStates[D3DTSS_ALPHAARG2] = static_cast<std::int32_t>(preset.alpha.argument2);
    block.stageStates[D3DTSS_ADDRESSU] = preset.address;
    block.stageStates[D3DTSS_ADDRESSV] = preset.address;
    block.vertexFormat = preset.vertexFormat;
}

} // namespace

// Registers every preset under its id. Without a canvas, a device or a Direct3D shader manager the
// SetDevice step is skipped, but the states are still created.
void GameProcess::CreateRenderStates()
{
    CanvasDX* canvas = CanvasDX::Current();
    ShaderManager* shaders = ShaderManager::Instance();
    if (canvas && canvas->GetDevice())
        if (auto* shadersDX = dynamic_cast<ShaderManagerDX*>(shaders))
            shadersDX->SetDevice(canvas->GetDevice());

    ShaderManagerItemA block;
    SetCommonStates(block);
    for (const Preset& preset : presets) {
        SetPreset(block, preset);
        shaders->CreateFFState(preset.id, block);
    }
}
