/*
 * Moves a cloud by its velocity and spin, and writes its look into one instance of a shared sprite
 * and into the layer that shows it. Drift leaves age alone, so the caller must advance it for the
 * fades to progress.
 */
#include "Game/setpieces/driftingcloud.h"

#include "Engine/sprite.h"
#include "Engine/spritelayer.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"

void DriftingCloud::Drift(float seconds)
{
    position += velocity * seconds;
    rotation += spin * seconds;
}

void DrawDriftingCloud(const DriftingCloud& cloud, const Camera& camera, Sprite& sprite, SpriteLayer& layer,
                       std::int32_t instance, std::uint32_t shadow, float shadowPeak)
{
    // This is 0 at the depth held in m43 and 1 from one focal length beyond it.
    const float near = Clamped01((cloud.position.z - camera.view.m43) / camera.focalLength);
    // With a life of 10, age 1 gives 0.5, age 5 gives 1 and age 9 gives 0.5; a negative age clamps
    // to 0. The two ramps join smoothly only if life is at least 4.
    const float fade = Clamped01((cloud.age < 2 ? cloud.age : cloud.life - cloud.age) * 0.5f);
    const float alpha = fade * EaseOut(near);

    sprite.SelectInstance(instance);
    sprite.SetBlend(0, tintedBlend);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetScale(cloud.scaleX, cloud.scaleY);
    sprite.SetPositionV3(&cloud.position);
    sprite.SetAlpha(0, alpha);
    sprite.SetRotation(cloud.rotation);
    sprite.SetFrame(cloud.frame);
    sprite.SetFlipX(cloud.mirrored);
    sprite.Commit();
    // The corner colours carry their own alpha, so the fade is multiplied in here: 0.5 x 101 gives
    // 50, the fraction being dropped.
    const auto shadowAlpha = static_cast<std::uint32_t>(alpha * shadowPeak);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        sprite.GetVertex(0, corner, &vertex);
        vertex.colour = corner < 2 ? Color::WithAlphaByte(cloud.colour, 0) : Color::WithAlphaByte(shadow, shadowAlpha);
        sprite.SetVertex(0, corner, vertex);
    }
    layer.SetVisible(true);
    layer.sprite = &sprite;
    layer.instance = instance;
    layer.SetDepth(-cloud.position.z);
}
