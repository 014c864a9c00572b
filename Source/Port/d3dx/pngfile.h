#pragma once
// PNG pixels through libspng, which inflates with zlib: several times quicker than the
// general image reader on the large pictures of a scene.
#include "Port/d3dx/imagefile.h"

namespace port::d3dx {

// The pixels of a PNG whose header has been read already; false on damage. Checksums
// are not verified, as the general image reader does not verify them either.
bool DecodePng(const BYTE* data, UINT length, const ImageHeader& header, Picture* picture);

} // namespace port::d3dx
