#pragma once
// The steps the picture makers share: a file decoded by the codec of its extension,
// the decoded picture turned into a surface, and an alpha picture merged into one.
#include "Strevan/Common/memorystream.h"

#include <cstdint>

class ICodec;
class Surface;

inline constexpr std::int32_t decodedStreamCapacity = 16384;

// The codec of the type word ("Image", "Mask") for the path's extension, or null.
ICodec* FindCodecFor(const char* typeWord, const char* path);

// An empty memory stream, readable and writable, for a codec's output.
MemoryStream MakeDecodeTarget(const char* path);

// The decoded-image layout as a new A8R8G8B8 surface: 4-byte pixels are blue, green,
// red, alpha; 3-byte pixels red, green, blue with alpha 255. Null for an output shorter
// than its header or with another pixel size. Pixels the output lacks are 0.
Surface* SurfaceFromDecodedImage(const MemoryStream& decoded, const char* name);

// The codec's decoding of the stream as a surface (as above).
Surface* DecodeToSurface(ICodec& codec, IIOStream* stream, const char* name);

// When alphaName names a registered surface of the same size, the blue byte of each
// of its pixels becomes the alpha of the same pixel of surface. Else nothing changes.
void MergeAlphaImage(Surface& surface, const char* alphaName);
