#pragma once
// Where the frame's view draws things: a virtual point through the world, projection
// and screen transforms onto the 1280 x 768 display.
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/shadermanager.h"

#include <cmath>
#include <string>

inline Vector3 DisplayPoint(const Matrix4 transforms[3], Vector3 p)
{
    for (int i = 0; i < 3; ++i)
        transforms[i].TransformPoint(p);
    return Vector3{(p.x + 1) / 2 * 1280, (1 - p.y) / 2 * 768, 0};
}

inline Vector3 DisplayPoint(ShaderManager& shader, const Vector3& p)
{
    const Matrix4 transforms[3] = {shader.GetTransform(0), shader.GetTransform(1), shader.GetTransform(2)};
    return DisplayPoint(transforms, p);
}

// A point on the display as a course's notes give it: "x,y" to the pixel.
inline std::string ScreenText(const Vector3& at)
{
    return std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y));
}
