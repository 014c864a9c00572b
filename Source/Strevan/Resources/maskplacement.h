#pragma once
// A mask put where its object is drawn, so that points can be tested against the
// object's pixels.
#include <cstdint>

class MaskResource;

class MaskPlacement {
public:
    MaskResource* mask = nullptr; // not owned
    float x = 0;                  // where the mask's centre lies
    float y = 0;
    float scaleW = 1;
    float scaleH = 1;
    float angle = 0; // radians
    bool mirrored = false;

    void Init(MaskResource* newMask, float newX, float newY, float newScaleW, float newScaleH, float newAngle,
              bool newMirrored);
    void SetPosition(float newX, float newY);
    void SetScale(float w, float h);
    void SetFlipped(bool flipped) { mirrored = flipped; }
    // The mask's alpha under the point (MaskResource::GetAlphaAt); 0 without a mask.
    std::int32_t SampleAt(std::int32_t px, std::int32_t py) const;
};
