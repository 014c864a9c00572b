#pragma once
// Where a drawn sprite instance lands on the display: the centre of its four pass-0
// corners taken through the view and projection its draw was made with, in pixels of
// the 1280 x 768 display the fixture sets.
#include "Engine/sprite.h"
#include "Engine/spritevertex.h"
#include "Strevan/Common/matrix4.h"
#include "support/recordingshadermanager.h"

#include <algorithm>
#include <vector>

inline Vector3 DrawnPoint(const RecordingShaderManager& shader, std::int32_t key, const Sprite& sprite,
                          std::int32_t instance)
{
    const std::int32_t first = sprite.instances[instance].firstVertex0;
    const auto& draws = shader.draws;
    const auto draw = std::find_if(draws.begin(), draws.end(), [&](const RecordingShaderManager::Draw& d) {
        return d.key == key && first >= d.firstVertex && first < d.firstVertex + d.primitiveCount + 2;
    });
    if (draw == draws.end())
        return Vector3{-1e9f, -1e9f, 0};
    Vector3 centre{};
    for (int k = 0; k < 4; ++k) {
        const SpriteVertex v = shader.VertexAt<SpriteVertex>(key, first + k);
        centre = centre + Vector3{v.x / 4, v.y / 4, v.z / 4};
    }
    draw->view.TransformPoint(centre);
    const Matrix4& p = draw->projection;
    const float w = centre.x * p.m14 + centre.y * p.m24 + centre.z * p.m34 + p.m44;
    const float x = (centre.x * p.m11 + centre.y * p.m21 + centre.z * p.m31 + p.m41) / w;
    const float y = (centre.x * p.m12 + centre.y * p.m22 + centre.z * p.m32 + p.m42) / w;
    return Vector3{(x + 1) * 640, (1 - y) * 384, 0};
}
