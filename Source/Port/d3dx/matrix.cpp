/*
 * Hands the D3DX matrix product to the Direct3D 8 layer's own Multiply.
 */
#include "Port/d3d8/devicestate.h"
#include "Port/d3dx/d3dx8.h"

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    static_cast<D3DMATRIX&>(*out) = port::d3d8::Multiply(*a, *b);
    return out;
}
