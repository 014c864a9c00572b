#pragma once
// A picture (a tree, hay, foliage) drawn through a grid that bends about a pivot, driven
// by a damped spring and gusts of wind. Branches attached to a trunk are placed, turned,
// updated and drawn by it, following its bend.
#include "Engine/ieffect.h"
#include "Engine/renderpresets.h"
#include "Game/effects/striprows.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class ShaderManager;
class TextureGrid;
class TreeAnimation;

struct TreeBranch {
    TreeAnimation* child; // not owned
    float x, y;           // from the pivot, pixels
    float follow;
};

class TreeAnimation : public IEffect {
public:
    static constexpr float defaultWind = DegToRad(4);
    static constexpr float defaultStiffness = DegToRad(2);
    static constexpr float defaultDamping = 0.4f;

    ShaderManager* shader = nullptr;
    TextureGrid* texture = nullptr;
    FRect source; // texture pixels
    float pivotX = 0.5f; // fractions of the drawn size
    float pivotY = 1;
    std::int32_t blend = alphaBlend;
    float x = 0, y = 0; // of the pivot on the screen
    float alpha = 1;
    float scaleX = 1, scaleY = 1;
    std::int32_t columns = 0, rows = 0;
    std::int32_t state = -1;
    float clock = 0;
    float windTime = 0; // starts at random so that trees do not sway in step
    float stepTime = 0;
    float angle = 0;
    float restAngle = 0;
    float velocity = 0;
    float windForce = 0;
    float windAmplitude = defaultWind;
    float stiffness = defaultStiffness;
    float damping = defaultDamping;
    std::int32_t bendMode = -1; // -1 by distance from the pivot, 0 by height only, 1 by width only
    StripRows strips;
    MemObjPoolFixed<TreeBranch> branches;

    // Nothing without the image.
    void Setup(const char* imageName, const FRect& rect, std::int32_t newColumns, std::int32_t newRows);
    void SetupWhole(const char* imageName, std::int32_t newColumns, std::int32_t newRows);
    void SetAnchor(float ax, float ay);
    void SetPosition(float newX, float newY);
    void SetScale(float sx, float sy);
    void SetSway(float wind, float newDamping, float newStiffness);
    // For a branch that only follows its trunk: no wind of its own.
    void SetChildSway(float newDamping, float newStiffness);
    void SetBendByHeight() { bendMode = 0; }
    void AttachChild(TreeAnimation* child, float offsetX, float offsetY, float follow);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    // Drops the branches too.
    void Stop() override;

private:
    void Swing(float seconds);
    void WriteVertices();
    // The bend of a point that far from the pivot.
    float BendAt(float dx, float dy) const;
};
