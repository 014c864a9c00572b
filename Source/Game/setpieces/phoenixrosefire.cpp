/*
 * Plays a burst of fire and sparks born on the solid pixels of a mask. Setup collects those
 * pixels, hands them to both shaders and starts both sources with their groups at zero alpha.
 * Update keeps the emitter running in each state, so the event only has to raise the alpha; later
 * the sources are cleared and the piece stops when its last particle has died.
 */
#include "Game/setpieces/phoenixrosefire.h"

#include "Game/core/gamestate.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

namespace {

bool StatueRootsRemoved() { return GetGameState()->IsEventSet(WideString(u"StatueRootsRemoved")); }

// Born on a pixel of the roots' mask, which lies with its top-left corner at (87, 174).
void SetRoots(ParticleShader0& shader, const std::int32_t* pixels, std::int32_t count, std::int32_t rowWidth)
{
    shader.SetPixelList(pixels, count, rowWidth);
    shader.SetCenter(87, 174, 1000);
}

} // namespace

// Stays idle if the roots are already gone, the resource is not a mask or no pixel is solid
// enough. The state is set last, so each early return leaves the piece as Stop left it.
void PhoenixRoseFire::Setup()
{
    Stop();
    if (StatueRootsRemoved())
        return;
    auto* mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find("nav.mask.statueroots"));
    if (!mask)
        return;
    MemPodPool<std::int32_t> pixels;
    const std::int32_t rowWidth = mask->CollectPixels(rootAlpha, pixels);
    if (pixels.count == 0)
        return;
    SetUpFire(pixels.data, pixels.count, rowWidth);
    SetUpSparks(pixels.data, pixels.count, rowWidth);
    emitter.Reset();
    emitter.SetShader(fireGroup, &fireShader);
    emitter.SetShader(sparkGroup, &sparkShader);
    emitter.SetGroupAlpha(fireGroup, 0);
    emitter.SetGroupAlpha(sparkGroup, 0);
    // At 300 a second and lives of 1.4 to 2 s the fire settles at 420 to 600 particles, which
    // takes about two seconds of updates.
    const Vector2 fireRate{300, 300}, sparkRate{60, 60}, noDelay{0, 0};
    emitter.AddSource(fireGroup, &fireRate, &noDelay);
    emitter.AddSource(sparkGroup, &sparkRate, &noDelay);
    state = stateUnseen;
    timer = 0;
}

void PhoenixRoseFire::SetUpFire(const std::int32_t* pixels, std::int32_t count, std::int32_t rowWidth)
{
    ParticleShader0& s = fireShader;
    StartPictureShader(s, "fire8", additiveBlend, 1.4f, 2);
    SetRoots(s, pixels, count, rowWidth);
    s.SetDrag(0, 1);
    s.SetAcceleration(0, 0, -40, 0);
    SetScreenSpin(s, 0, twoPi, -0.439823f, 0.439823f);
    s.SetSize(1, 1);
    s.SetColors(0xFFE33A0C, 0xFFF59947);
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.06f}, {0.5f, 0.14f}, {1, 0.18f}});
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.4f}, {0.2f, 0.8f}, {0.4f, 0.8f}, {1, 0}});
}

void PhoenixRoseFire::SetUpSparks(const std::int32_t* pixels, std::int32_t count, std::int32_t rowWidth)
{
    ParticleShader0& s = sparkShader;
    StartPictureShader(s, "star2", additiveTinted, 0.8f, 1.3f);
    SetRoots(s, pixels, count, rowWidth);
    // The sparks leave within 20 degrees of the vertical. Their upward pull of 50 to 100 soon
    // outweighs the launch speed of 10 to 20.
    s.SetDirectionAngle(DegToRad(70), DegToRad(110));
    s.SetSpeed(10, 20);
    s.SetDrag(0, 1);
    s.SetAcceleration(0, 0, -100, -50);
    s.SetOscillationX(2, 4, 4.712389f, 7.853982f, 0, twoPi, 0, 0);
    SetScreenSpin(s, 0, twoPi, -0.942478f, 0.942478f);
    s.SetColors(0xFFE33A0C, 0xFFF59947);
    s.SetSize(0.9f, 1.1f);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0.4f}, {0.1f, 1}, {0.7f, 1}, {1, 0}});
}

void PhoenixRoseFire::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // One branch runs per update, so a state entered here first acts in the next one.
    if (state == stateUnseen) {
        if (StatueRootsRemoved()) {
            state = stateBurning;
            timer = 0;
        }
    } else if (state == stateBurning) {
        if (timer > 0) {
            // At 0.1 s the alpha is 0.4; past fadeInSeconds it is held at 1.
            const float alpha = timer > fadeInSeconds ? 1 : timer / fadeInSeconds;
            emitter.SetGroupAlpha(fireGroup, alpha);
            emitter.SetGroupAlpha(sparkGroup, alpha);
        }
        if (timer > burnSeconds) {
            timer = 0;
            state = stateDyingOut;
            // Only the births end here. The group alpha stays at 1, so the particles still alive
            // fade by their own alpha keys, the last within about 2 s.
            emitter.ClearSources();
        }
    } else if (emitter.GetParticleCount() == 0) {
        Stop();
    }
    emitter.Update(seconds);
}
