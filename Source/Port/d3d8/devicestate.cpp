/*
 * Supplies the starting values of a device's state and the matrix product for its transforms. Both
 * functions build their result in a local value and keep nothing between calls.
 */
#include "Port/d3d8/devicestate.h"

namespace port::d3d8 {
namespace {

constexpr DWORD kCurrentArgument = 0x1;
constexpr DWORD kPointFilter = 1;

D3DMATRIX Identity()
{
    // The braces zero all sixteen elements, so only the diagonal needs setting.
    D3DMATRIX matrix{};
    for (int i = 0; i < 4; ++i)
        matrix.m[i][i] = 1.0f;
    return matrix;
}

} // namespace

DeviceState DefaultDeviceState()
{
    // States not named below keep the zero given by the struct's initialisers, as does the vertex
    // format.
    DeviceState state;
    state.renderStates[D3DRS_ZENABLE] = 1;
    state.renderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    state.renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    state.renderStates[D3DRS_ZWRITEENABLE] = 1;
    state.renderStates[D3DRS_LASTPIXEL] = 1;
    state.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    state.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    state.renderStates[D3DRS_CULLMODE] = 3; // counter-clockwise
    state.renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    state.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    state.renderStates[D3DRS_CLIPPING] = 1;
    state.renderStates[D3DRS_LIGHTING] = 1;
    state.renderStates[D3DRS_COLORVERTEX] = 1;
    state.renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    state.renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (DWORD stage = 0; stage < D3DTEXTURE_STAGES; ++stage) {
        auto& values = state.stageStates[stage];
        // Only stage 0 is active: its colour is the texture times the current colour, which at the
        // first stage is the vertex's diffuse colour, and its alpha comes from the texture alone.
        values[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        values[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        values[D3DTSS_COLORARG2] = kCurrentArgument;
        values[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        values[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        values[D3DTSS_ALPHAARG2] = kCurrentArgument;
        values[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        values[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        values[D3DTSS_MAGFILTER] = kPointFilter;
        values[D3DTSS_MINFILTER] = kPointFilter;
        values[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    }
    state.view = Identity();
    state.projection = Identity();
    return state;
}

// Direct3D multiplies row vectors from the left, so the product applies a first and then b. With
// a.m[0][0] = 2, b.m[0][3] = 5 and the other elements zero, product.m[0][3] is 10. The sum goes
// into a separate matrix, so a result may be assigned back to either argument.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX product{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            for (int k = 0; k < 4; ++k)
                product.m[row][column] += a.m[row][k] * b.m[k][column];
    return product;
}

} // namespace port::d3d8
