/*
 * Shows a bobbing egg with wings made of particles, and before that a sparkle on its crest. Setup
 * picks the first state from the story flags and fills two emitters, one drawn behind the egg and
 * one in front. Update then follows the same flags, and the egg's own alpha serves as the shared
 * fade level that the wings and stars copy in each update.
 */
#include "Game/setpieces/phoenixegg.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>

namespace {

constexpr float fadeSeconds = 0.2f;
constexpr float leftWingAngle = DegToRad(170);
constexpr float rightWingAngle = DegToRad(10);
constexpr float wingSpeed = 90;

} // namespace

void PhoenixEgg::Setup(const char* eggImage, const Vector3* newEggPosition, const char* maskImage,
                       const Vector3* newMaskPosition, const WideString& created, const WideString& acquired)
{
    eggPosition = *newEggPosition;
    maskPosition = *newMaskPosition;
    createdFlag = created;
    acquiredFlag = acquired;
    Stop();
    if (IsFlagSet(acquiredFlag) || !IsFlagSet(u"PhoenixWandAcquired"))
        return;
    const bool shown = IsFlagSet(createdFlag);
    // An egg that already exists starts shown at full alpha; otherwise it starts at alpha 0 and
    // Update fades it in later.
    state = shown ? stateShown : stateCrest;
    timer = 0;
    clock = 0;

    egg.ResetDefaults();
    SetWholeImage(egg, FindTexture(eggImage));
    egg.SetAnchor(0.5f, 0.5f);
    egg.SetAlpha(0, shown ? 1.0f : 0.0f);
    egg.SetPositionV3(&eggPosition);
    // Null if the resource found is not a mask; SetUpSparkle then falls back to its box. That call
    // reads both this and the egg's image, so they have to be set before it.
    crestMask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find(maskImage));

    SetUpWing(leftWingShader);
    SetUpWing(rightWingShader);
    fireEmitter.Reset();
    fireEmitter.SetShader(leftWingGroup, &leftWingShader);
    fireEmitter.SetShader(rightWingGroup, &rightWingShader);
    const Vector2 wingRate{30, 30}, noDelay{0, 0};
    fireEmitter.AddSource(leftWingGroup, &wingRate, &noDelay);
    fireEmitter.AddSource(rightWingGroup, &wingRate, &noDelay);

    SetUpSparkle();
    SetUpStars();
    crestEmitter.Reset();
    crestEmitter.SetShader(sparkleGroup, &sparkleShader);
    crestEmitter.SetShader(starGroup, &starShader);
    const Vector2 sparkleRate{5, 7}, sparkleDelay{0, 0.05f};
    const Vector2 starRate{4, 8}, starDelay{0, 0.1f};
    crestEmitter.AddSource(sparkleGroup, &sparkleRate, &sparkleDelay);
    crestEmitter.AddSource(starGroup, &starRate, &starDelay);
    // Runs the crest emitter two seconds ahead, so the sparkle is already under way in the first
    // frame.
    crestEmitter.Advance(2);
}

void PhoenixEgg::SetUpWing(ParticleShader0& wing)
{
    // Living 0.5 s at a speed of 90, the particles make a wing about 45 long, and at 30 a second
    // about 15 of them are alive at once.
    StartPictureShader(wing, "fire3", additiveTinted, 0.5f, 0.5f);
    wing.SetPivot(0.1875f, 0.46875f);
    SetEmissionBox(wing, eggPosition.x, eggPosition.y, 1, 1, true);
    wing.SetAlignToMotion(true);
    wing.SetColors(0xFFFF9130, 0xFFFFC154);
    AddKeys(wing, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {0.2f, 0.4f}, {1, 0.1f}});
    AddKeys(wing, &ParticleShader0::AddAlphaKey, {{0, 0.7f}, {0.5f, 0.7f}, {1, 0}});
}

// The sparkle rises from the crest's solid pixels, or from a box of the egg's size
// where the mask has none.
void PhoenixEgg::SetUpSparkle()
{
    ParticleShader0& s = sparkleShader;
    StartCentredShader(s, "snow", additiveTinted, 3.5f, 4);
    MemPodPool<std::int32_t> crestPixels;
    const std::int32_t rowWidth = crestMask ? crestMask->CollectPixels(crestAlpha, crestPixels) : 0;
    if (crestPixels.count == 0) {
        const auto width = static_cast<float>(egg.image.frameWidth);
        const auto height = static_cast<float>(egg.image.frameHeight);
        s.SetRectangle(width, height, true);
        s.SetDirectionFromPoint(maskPosition.x + width / 2, maskPosition.y + height / 2, 0, true);
    } else {
        s.SetPixelList(crestPixels.data, crestPixels.count, rowWidth);
        // The point is the middle of the mask's own rectangle: with maskPosition.x at 100, left at
        // 20 and width at 60, its x is 150.
        s.SetDirectionFromPoint(maskPosition.x + static_cast<float>(crestMask->left) +
                                    static_cast<float>(crestMask->width) / 2,
                                maskPosition.y + static_cast<float>(crestMask->top) +
                                    static_cast<float>(crestMask->height) / 2,
                                0, true);
    }
    s.SetCenter(maskPosition.x, maskPosition.y, 0);
    // Speeds on both sides of zero let some particles drift one way along their direction and
    // others the opposite way.
    s.SetSpeed(-6, 6);
    SetScreenSpin(s, 0, twoPi, -pi / 5, pi / 5);
    s.SetSize(0.35f, 0.45f);
    s.SetColors(0xFFFF955B, 0xFFFFF95B);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.16f}, {0.7f, 0.16f}, {1, 0}});
}

void PhoenixEgg::SetUpStars()
{
    ParticleShader0& s = starShader;
    StartCentredShader(s, "star6", additiveTinted, 1, 1.5f);
    // Taking off half the side of 24 centres the box on the egg.
    SetEmissionBox(s, eggPosition.x - 12, eggPosition.y - 12, 24, 24, true);
    s.SetAcceleration(0, 0, -80, -50);
    s.SetDrag(0, 1);
    s.SetColors(0xFFFF9130, 0xFFFFC154);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 1.1f}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.7f}, {0.5f, 0.7f}, {1, 0.7f}});
}

void PhoenixEgg::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    timer += seconds;
    if (state == stateCrest && timer > 0 && IsFlagSet(createdFlag)) {
        state = stateShown;
        // With the timer back at 0 the fade-in below is skipped this time and starts in the next
        // update.
        timer = 0;
    }
    if (state == stateShown && timer > 0)
        egg.SetAlpha(0, egg.GetAlpha(0) + seconds / fadeSeconds);
    if (state == stateFading && timer > 0) {
        const float shown = egg.GetAlpha(0) - seconds / fadeSeconds;
        egg.SetAlpha(0, shown);
        // The update ends here, so nothing below works on a piece that has just stopped.
        if (shown <= 0) {
            Stop();
            return;
        }
    }
    // This can also be reached from the crest state: the egg is then still at alpha 0, so the next
    // update's fade stops the piece straight away.
    if (state != stateFading && IsFlagSet(acquiredFlag)) {
        state = stateFading;
        timer = 0;
    }

    // One bob per 2.5 s; the wings swing 60 degrees up and down with it.
    const float phi = 0.8f * pi * clock;
    // Cosine here and sine for the swing set the two a quarter period apart, so the egg is at
    // mid-height when the wings reach their limits.
    const float bob = 6 * std::cos(phi);
    const float swing = pi / 3 * std::sin(phi);
    // The wings mirror each other, as their angles add up to 180 degrees: at a swing of 60 degrees
    // they are 230 and -50.
    leftWingShader.SetDirectionAngle(leftWingAngle + swing, leftWingAngle + swing);
    leftWingShader.SetSpeed(wingSpeed, wingSpeed);
    rightWingShader.SetDirectionAngle(rightWingAngle - swing, rightWingAngle - swing);
    rightWingShader.SetSpeed(wingSpeed, wingSpeed);

    const float alpha = egg.GetAlpha(0);
    // The wing sources run from Setup on, so it is the egg's alpha that hides them in the crest
    // state and fades them in and out with it.
    fireEmitter.SetGroupAlpha(leftWingGroup, alpha);
    fireEmitter.SetGroupAlpha(rightWingGroup, alpha);
    // This has to be the same bob as in the egg's position below, or the wings would come loose.
    // The stars' emitter gets no such offset.
    fireEmitter.SetAllGroupOffsets(0, bob, 0);
    fireEmitter.Update(seconds);
    // No new sparkles are born once the crest state is over; those alive live out their 3.5 to 4
    // s. The test relies on stateCrest being the lowest state.
    if (state > stateCrest)
        crestEmitter.RemoveSources(sparkleGroup);
    crestEmitter.SetGroupAlpha(starGroup, alpha);
    crestEmitter.Update(seconds);
    egg.SetPosition(eggPosition.x, eggPosition.y + bob, eggPosition.z);
    egg.Commit();
}

void PhoenixEgg::Render()
{
    if (!IsActive())
        return;
    fireEmitter.Render();
    egg.Render();
    crestEmitter.Render();
}
