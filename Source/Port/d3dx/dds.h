#pragma once
// DirectDraw surface files: DXT1, DXT3 and DXT5 blocks, or uncompressed masked
// pixels. Only the top level is read.
#include "Port/d3dx/imagefile.h"

namespace port::d3dx {

bool IsDds(const BYTE* data, UINT length);
bool ReadDdsHeader(const BYTE* data, UINT length, ImageHeader* header);
bool DecodeDds(const BYTE* data, UINT length, Picture* picture);

} // namespace port::d3dx
