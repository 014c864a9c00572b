// Picture files as the D3DX stand-in reads them from memory (PNG, JPEG, TGA, BMP, DDS):
// the header query and the whole decode agree on the size.
#include "fuzzinput.h"

#include "Port/d3dx/imagefile.h"

FUZZ_TARGET(d3dx)
{
    const auto* data = input.data();
    const auto length = static_cast<UINT>(input.size());
    D3DXIMAGE_INFO info{};
    const bool known = D3DXGetImageInfoFromFileInMemory(input.empty() ? nullptr : data, length, &info) == D3D_OK;
    port::d3dx::Picture picture;
    if (!port::d3dx::DecodeImage(data, length, &picture))
        return;
    fuzz::Require(known && info.Width == picture.header.width && info.Height == picture.header.height,
                  "the header query gives the decoded size");
    fuzz::Require(picture.argb.size() == std::size_t{picture.header.width} * picture.header.height,
                  "every pixel is decoded");
}
