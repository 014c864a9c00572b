#pragma once
// Where one object of a scene picture is placed, and its 84-byte stored form (the
// start of every saved search object and of every placement-file record).
#include "Game/core/streamfields.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

// Flags.
inline constexpr std::int32_t sceneObjectSearchable = 0x1;
inline constexpr std::int32_t sceneObjectMirrored = 0x100;
inline constexpr std::int32_t sceneObjectUnmasked = 0x200;
inline constexpr std::int32_t sceneObjectMaskNearlyEmpty = 0x1000000;

struct SceneObject {
    static constexpr std::int32_t storedSize = 84;

    std::int32_t flags = 0;
    std::int32_t objectIndex = -1;
    std::int32_t imageId = -1;
    std::int32_t nameId = -1; // -1: no name record
    float bakedX = 0;
    float bakedY = 0;
    float z = 0;
    float x = 0;
    float y = 0;
    float fade = 0;
    float angle = 0; // radians
    float scaleW = 1;
    float scaleH = 1;
    FRect backgroundRect; // left, top, width, height
    FRect foregroundRect;

    void Write(FieldWriter& out) const;
    void Read(FieldReader& in);
};
