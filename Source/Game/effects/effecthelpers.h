#pragma once
// Small helpers that every effect shares: images looked up by name, a whole picture as a
// sprite's one frame, and directions that stay zero for a zero vector.
#include "Strevan/Common/vector.h"

#include <cstdint>

class ITexture;
class Sprite;

inline constexpr const char* effectsSource = "Source/Game/effects";

// The loaded texture of that name; null when nothing of that name is loaded or it is
// not a picture.
ITexture* FindTexture(const char* name);

// The whole texture becomes the sprite's one frame; without one, an untextured 32 x 32
// frame.
void SetWholeImage(Sprite& sprite, ITexture* texture);
// The texture cut in cells of that size from its top-left corner: frames laid out in
// columns x rows; frame 0 selected.
void SetGridImage(Sprite& sprite, ITexture* texture, std::int32_t cellWidth, std::int32_t cellHeight,
                  std::int32_t frames, std::int32_t columns, std::int32_t rows);
// Instances 0 to count - 1 of the sprite, in order.
void RenderInstances(Sprite& sprite, std::int32_t count);

// v of length 1; a zero vector stays zero.
Vector3 Normalized(const Vector3& v);
