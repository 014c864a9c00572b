/*
 * Plays the pop of a found object in two layers: flat pictures on the screen and particles in a
 * perspective view. Start measures the object, places the pictures and queues the particles, with
 * both clocks below zero for the delay. Each Update steps the spring first, then Animate turns the
 * clock and the spring's scale into alphas, sizes and positions, and the emitter and distortion
 * advance last. Render draws the pictures first and swaps the transforms only for the particles.
 */
#include "Game/effects/objectpop.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/scenebuilder.h"
#include "Game/core/screenmapping.h"
#include "Game/effects/effecthelpers.h"
#include "Game/effects/streakquad.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/maskresource.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float cutSeconds = 0.8f; // the cut fades after the first tenth
constexpr float depthSpread = 40;
constexpr std::uint32_t moteOrange = 0xFFFF8F45;
constexpr std::uint32_t motePurple = 0xFFAB40FE;

// Rises from 0 to 1 and back over each unit of the coordinate, taken modulo 3.
float Ripple(float coordinate) { return RaisedCosine(twoPi * std::fmod(coordinate, 3.0f)); }

} // namespace

void ObjectPop::GlowShader::UpdateParticle(Particle* p, float dt)
{
    // The base step comes first so that the glow follows the particle's new position. At x = 10.5
    // and y = 7 the ripples are 1 and 0, giving a glow of 0.5.
    ParticleShader0::UpdateParticle(p, dt);
    const Vector3 drawn = p->DrawnPosition();
    p->glowAlpha = (Ripple(drawn.x) + Ripple(drawn.y)) / 2;
}

void ObjectPop::SparkShader::OnVertices(Particle* p, Sprite* sprite)
{
    // Runs from 0 to 1 over the first eighth of the life; a life of zero counts as finished and
    // avoids the division.
    const float u = p->life > 0 ? Clamped(p->age * 8 / p->life, 0, 1) : 1;
    // The factor falls from 1.35 at birth to 0.35, passing 0.6 at u = 0.5.
    const float halfLength = ((1 - u) * (1 - u) + 0.35f) * static_cast<float>(sprite->image.frameWidth) * sprite->scaleX;
    const float halfWidth = static_cast<float>(sprite->image.frameHeight) * 0.5f * sprite->scaleY;
    WriteStreakQuad(*p, *sprite, halfLength, halfWidth, 0);
}

ObjectPop::ObjectPop()
{
    // These indices are the groups that Start adds particles to and Update sets alphas for.
    emitter.SetShader(0, &glow);
    emitter.SetShader(1, &spark);
}

void ObjectPop::Start(SceneBuilder* scene, const SceneObject* object, float delay)
{
    Stop();
    const float screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    const float screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    camera.Reset(screenWidth, screenHeight, focalLength);

    // The object must name an image the scene holds, as the result is used at once.
    const SceneImage& art = *scene->GetImage(object->imageId);
    const bool foregroundShown = (object->flags & sceneObjectUnmasked) != 0;
    ITexture* picture = foregroundShown ? art.foregroundImage : art.backgroundImage;
    float centreX = foregroundShown ? object->bakedX : object->x;
    float centreY = foregroundShown ? object->bakedY : object->y;
    // The object's position is a corner while the image is anchored at its middle, so half the
    // scaled size is added: 80 pixels at scale 0.5 add 20.
    if (picture) {
        centreX += static_cast<float>(picture->GetWidth()) * object->scaleW / 2;
        centreY += static_cast<float>(picture->GetHeight()) * object->scaleH / 2;
    }

    state = 0;
    clock = stepClock = -delay;

    // Without a foreground mask the pop takes the whole picture as its box.
    ITexture* cutPicture = art.foregroundImage ? art.foregroundImage : art.backgroundImage;
    // The cut and the particles follow the foreground placement even when the fading image shows
    // the background picture.
    const MaskResource* mask = art.foregroundMask;
    if (mask)
        box.Set(static_cast<float>(mask->left), static_cast<float>(mask->top), static_cast<float>(mask->width),
                static_cast<float>(mask->height));
    else if (cutPicture)
        box.Set(0, 0, static_cast<float>(cutPicture->GetWidth()), static_cast<float>(cutPicture->GetHeight()));
    else
        box.Set(0, 0, 1, 1);
    objectPosition.Set(object->bakedX, object->bakedY, 0);
    baseScale[0] = springScale[0] = object->scaleW;
    baseScale[1] = springScale[1] = object->scaleH;
    springVelocity = 0;
    // StepSpring and Animate divide by this, so the box needs an area; the 1 by 1 fallback gives
    // 1. A box of 90 by 40 gives 60.
    size = std::sqrt(box.width * box.height);

    const bool mirrored = (object->flags & sceneObjectMirrored) != 0;
    image.SetImage(picture, true);
    image.SetAnchor(0.5f, 0.5f);
    image.SetPosition(centreX, centreY, 0);
    image.SetScale(object->scaleW, object->scaleH);
    image.SetRotation(object->angle);
    image.SetFlipX(mirrored);
    image.SetAlpha(0, picture ? 1 : 0);

    cut.SetImageRectF(cutPicture, &box);
    cut.SetBlend(0, additiveTinted);
    cut.SetColor(0xFFFF93A5);
    cut.SetRotation(object->angle);
    cut.SetFlipX(mirrored);
    // Unseen until Animate first runs, after the delay.
    cut.SetAlpha(0, 0);
    cut.SetAlpha(1, 0);
    cut.SetAnchor(0, 0);

    distortion.Setup(cutPicture, box, Distortion::typeWater, 5, 5);
    distortion.SetPosition(objectPosition.x + box.x, objectPosition.y + box.y, 0);
    distortion.SetFade(0);

    std::int32_t rowWidth = 0;
    // Pixels from an earlier pop must go, because SetShape takes a count above zero as a sign that
    // there is a silhouette.
    silhouette.count = 0;
    if (mask)
        rowWidth = mask->CollectPixels(silhouetteAlpha, silhouette);

    Vector3 origin{objectPosition.x, objectPosition.y, emissionDepth};
    // Turns the screen point into a world point at the emission depth, in place. The returned
    // factor scales the birth shape to that depth, so the particles start over the object on the
    // screen.
    const float depthFactor = camera.UnprojectToWorld(origin);
    const float boxCentreX = objectPosition.x + box.x + box.width / 2;
    const float boxCentreY = objectPosition.y + box.y + box.height / 2;
    Vector3 centre{boxCentreX, boxCentreY, emissionDepth};
    camera.UnprojectToWorld(centre);
    Vector3 attractor{boxCentreX, boxCentreY, attractorDepth};
    camera.UnprojectToWorld(attractor);
    SetUpGlow(origin, centre, depthFactor, rowWidth);
    SetUpSpark(origin, centre, attractor, depthFactor, rowWidth);

    emitter.Reset();
    emitter.SetGroupAlpha(0, 0);
    // Larger objects throw more: size 60 gives 12 of each kind, 100 gives 20, and 200 would give
    // 40 but is held at 24.
    const std::int32_t burst = std::clamp(static_cast<std::int32_t>(size * 16 / 80), minimumBurst, maximumBurst);
    const float n = static_cast<float>(burst);
    for (std::int32_t i = 0; i < burst; ++i)
        emitter.AddParticle(0, delay + static_cast<float>(i) * 0.05f / n);
    // Sparks begin a tenth of a second after the motes and are spread over twice the time.
    for (std::int32_t i = 0; i < burst; ++i)
        emitter.AddParticle(1, delay + 0.1f + static_cast<float>(i) * 0.1f / n);
}

void ObjectPop::SetShape(ParticleShader0& shader, float depthFactor, std::int32_t rowWidth)
{
    if (silhouette.count > 0)
        shader.SetPixelList(silhouette.data, silhouette.count, rowWidth);
    else
        shader.SetRectangle(box.width, box.height, true);
    shader.SetScale(depthFactor);
}

void ObjectPop::SetUpGlow(const Vector3& origin, const Vector3& centre, float depthFactor, std::int32_t rowWidth)
{
    StartPictureShader(glow, "glow", additiveTinted, 3, 5);
    glow.SetBlend(1, additiveTinted);
    glow.SetCenter(origin.x, origin.y, origin.z);
    const Vector2 depths{-depthSpread, depthSpread};
    glow.SetDepthRange(&depths);
    glow.SetDirectionFromPoint(centre.x, centre.y, centre.z, true);
    glow.SetSpeed(100, 300);
    glow.SetDrag(0, 4);
    glow.SetAcceleration(0, 0, -120, 0);
    glow.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    glow.SetColors(moteOrange, motePurple);
    glow.SetSize(0.2f, 0.6f);
    SetShape(glow, depthFactor, rowWidth);
    AddKeys(glow, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.05f, 1}, {0.3f, 0.8f}, {0.8f, 0.6f}, {1, 0}});
}

void ObjectPop::SetUpSpark(const Vector3& origin, const Vector3& centre, const Vector3& attractor, float depthFactor,
                           std::int32_t rowWidth)
{
    StartPictureShader(spark, "spark", additiveTinted, 2, 2.5f);
    spark.SetCenter(origin.x, origin.y, origin.z);
    const Vector2 depths{-depthSpread, depthSpread};
    spark.SetDepthRange(&depths);
    spark.SetDirectionFromPoint(centre.x, centre.y, centre.z, true);
    spark.SetSpeed(30, 140);
    spark.SetOscillationX(-40, 40, 0.6f * pi, pi, 0, 0, 0, 0);
    spark.SetOscillationY(-40, 40, 0.6f * pi, pi, 0, 0, 0, 0);
    spark.SetOscillationZ(-40, 40, 0.6f * pi, pi, 0, 0, 0, 0);
    // The attractor is far nearer the viewer than the birth depth, 150 against 1100, so the sparks
    // are drawn forward as well as inward.
    spark.SetAttractor(230, 330, attractor.x, attractor.y, attractor.z);
    spark.SetSize(0.4f, 0.6f);
    SetShape(spark, depthFactor, rowWidth);
    AddKeys(spark, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.3f, 0.5f}, {0.8f, 0.3f}, {1, 0}});
    AddColourKeys(spark, {{0, moteOrange}, {0.3f, moteOrange}, {0.5f, motePurple}, {1, motePurple}});
}

void ObjectPop::Stop()
{
    state = -1;
    clock = 0;
}

// Moves the spring in fixed steps, so its motion does not depend on the frame rate; 0.03 seconds
// make two steps and leave 0.005 for later. During the delay stepClock is negative and the loop
// does not run.
void ObjectPop::StepSpring()
{
    while (stepClock >= springStep) {
        stepClock -= springStep;
        // Adds about 12 pixels whatever the object's size: at size 60 the target is 1.2 times the
        // base scale.
        const float target = baseScale[0] * (1 + 12 / size);
        // Weak damping below the target lets the cut shoot up quickly, and strong damping above it
        // checks the overshoot.
        const float damping = springScale[0] > target ? 70.0f : 10.0f;
        const float a = (target - springScale[0]) * 700 - springVelocity * damping;
        const float move = springVelocity * springStep + a * 0.5f * springStep * springStep;
        springScale[0] += move;
        // Only the width is simulated; the height takes the same move, so the difference between
        // the two scales stays constant.
        springScale[1] += move;
        springVelocity += a * springStep;
    }
}

float ObjectPop::Animate()
{
    const float t = clock;
    const float f = std::min(t / fadeSeconds, 1.0f);
    const float rise = EaseOut(f);
    float cutAlpha = rise;
    float strength = rise;
    image.SetAlpha(0, (1 - f) * (1 - f));
    if (t > fadeSeconds) {
        // The cut is at a quarter of its alpha at 0.5 seconds and gone at 0.9.
        const float left = Clamped(1 - (t - fadeSeconds) / cutSeconds, 0, 1);
        cutAlpha = left * left;
    }
    const float o = std::max(t - 1, 0.0f);
    // A second, slow swelling that runs from second 1 to second 4.
    const float g = std::min(o / 3, 1.0f);
    if (o > 2) {
        const float left = 1 - Clamped(3 - o, 0, 1);
        // The distortion keeps its strength until second 3 and loses it by second 4: at 3.5 it is
        // 1 - 0.25 = 0.75.
        strength = 1 - left * left;
    }
    cut.SetAlpha(0, cutAlpha);

    // At the end a size of 64 swells by a further half, 1 + 32 / 64.
    const float m = 1 + g * g * 32 / size;
    const float sx = springScale[0] * m;
    const float sy = springScale[1] * m;
    // The cut is anchored at its corner, so the corner moves back by half the growth to keep the
    // centre still: a width of 100 at scale 1.2 shifts by -10.
    const float x = objectPosition.x + box.x + (1 - sx) / 2 * box.width;
    const float y = objectPosition.y + box.y + (1 - sy) / 2 * box.height;
    cut.SetScale(sx, sy);
    cut.SetPosition(x, y, 0);

    distortion.SetSpeedFactor(size * 0.07f * (0.2f + 0.8f * g));
    distortion.SetSpeed(0.2f + 0.2f * g);
    distortion.SetPosition(x, y, 0);
    distortion.SetTargetSize(box.width * sx, box.height * sy);
    distortion.SetOverlay(0xFFFF8B9E, strength * 0.4f, additiveTinted);
    distortion.SetShimmer(Clamped(o / 2, 0, 1));
    distortion.SetShimmerSpeed(1.5f);
    return strength;
}

void ObjectPop::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    stepClock += seconds;
    // Has to run before Animate, which reads the spring's scale.
    StepSpring();
    // During the delay the cut's alpha is still 0, which keeps the distortion faded out as well.
    float strength = cut.GetAlpha(0);
    if (clock > 0) {
        strength = Animate();
        // The pictures are done by endSeconds, but particles may live longer, so both must be
        // over.
        if (clock >= endSeconds && emitter.GetParticleCount() == 0) {
            Stop();
            return;
        }
    }
    emitter.SetGroupAlpha(0, 1);
    emitter.SetGroupAlpha(1, 1);
    emitter.Update(seconds);
    image.Commit();
    cut.Commit();
    distortion.SetFade(strength);
    distortion.Update(seconds);
}

void ObjectPop::Render()
{
    if (state < 0)
        return;
    image.Render();
    distortion.Render();
    cut.Render();

    ShaderManager* shader = ShaderManager::Instance();
    Matrix4 view = camera.view;
    // The camera matrix places the camera in the world; drawing needs the opposite mapping. A copy
    // is inverted to leave the camera as it is.
    view.InvertRigid();
    Matrix4 projection;
    // Uses the focal length given to the camera in Start; a different one would shift the
    // particles off the object.
    SetScreenProjection(focalLength, 100, 800000, projection);
    shader->SetTransform(0, view, false);
    shader->SetTransform(1, projection, false);
    emitter.Render();
    // Later drawing expects the flat screen transforms, so both are put back.
    shader->RestoreTransform(1);
    shader->RestoreTransform(0);
}
