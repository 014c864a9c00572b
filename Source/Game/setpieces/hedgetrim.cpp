/*
 * Gives the two-step burst its look for the rose hedge. Setup places the camera, prepares the soot
 * and bits shaders and starts waiting; the base class then calls the private overrides as its
 * steps come. firstSeen and secondSeen choose between the small and the large variant, and the
 * niche flag is set either after the second burst or at once when Begin declines.
 */
#include "Game/setpieces/hedgetrim.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/particlebirth.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"

namespace {

constexpr const char16_t* nicheExposed = u"RoseNicheExposed";

} // namespace

void HedgeTrim::Setup(const Vector3* screenPoint, int radius)
{
    if (!Begin()) {
        SetFlagOnce(nicheExposed);
        return;
    }
    Vector3 p = *screenPoint;
    // This must come before the shader set-ups: k scales the pixel radius and the particle sizes,
    // and p is the point they build around.
    const float k = PlaceCamera(p);
    const float r = static_cast<float>(radius) * k;
    const float s = k * (firstSeen ? 1.15f : 0.75f);
    SetUpSoot(p, r, s);
    SetUpBits(p, r, s);
    StartWaiting();
}

void HedgeTrim::SetUpSoot(const Vector3& p, float r, float s)
{
    ParticleShader0& sh = firstShader;
    StartCentredShader(sh, "soot", tintedBlend, 0.8f, 1.2f);
    SetEmissionSquare(sh, p, 2 * r);
    sh.SetDirectionFromPoint(0.95f * p.x, 1.05f * p.y, 1.1f * p.z, true);
    // Speeds grow with the depth, so the motion looks about equally fast on screen wherever the
    // hedge stands.
    sh.SetSpeed(0.1f * p.z, 0.15f * p.z);
    sh.SetAcceleration(0, 0, -500, 100);
    sh.SetDrag(0, 2);
    SetScreenSpin(sh, 0, twoPi, -pi / 10, pi / 10);
    sh.SetColors(0xFF1F302D, 0xFF04110B);
    AddKeys(sh, &ParticleShader0::AddSizeKey, {{0, 0}, {0.01f, 2 * s}, {1, 4 * s}});
    AddKeys(sh, &ParticleShader0::AddAlphaKey, {{0, 0.2f}, {0.1f, 1}, {0.5f, 1}, {1, 0}});
}

void HedgeTrim::SetUpBits(const Vector3& p, float r, float s)
{
    ParticleShader0& sh = secondShader;
    StartShaderAfresh(sh, alphaBlend, 1, 1.4f);
    ImageInfo cells;
    cells.Set(FindTexture("nav.hedgebits"), 0, 0, 32, 32, 16, 4, 4);
    sh.SetImageInfo(&cells);
    sh.SetPivot(0.5f, 0.5f);
    SetEmissionSquare(sh, p, 2 * r);
    sh.SetDirectionFromPoint(1.15f * p.x, 2 * p.y, 1.03f * p.z, true);
    sh.SetSpeed(0.2f * p.z, 0.4f * p.z);
    sh.SetAcceleration(0, 0, 8000, 10000);
    SetScreenSpin(sh, 0, twoPi, -0.7f * pi, 0.7f * pi);
    sh.SetPhase(0, 1);
    sh.SetSize(0.6f * s, 0.9f * s);
    AddKeys(sh, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.02f, 1}, {0.7f, 1}, {1, 0}});
}

// The robot's cut spreads soot and bits over three seconds, the first trim over 0.8.
void HedgeTrim::Erupt()
{
    const float spread = secondSeen ? 3 : 0.8f;
    // The second step gives 60 * 3 = 180 of each kind, the first 30 * 0.8 = 24 of soot and 40 *
    // 0.8 = 32 bits.
    Burst(sootGroup, static_cast<std::int32_t>((secondSeen ? 60 : 30) * spread), spread);
    Burst(bitsGroup, static_cast<std::int32_t>((secondSeen ? 60 : 40) * spread), spread);
}

void HedgeTrim::OnSecondStep() { PlaySfx("sfx.robotcutroses", 0.5f); }

void HedgeTrim::OnSecondBurstGone() { SetFlagOnce(nicheExposed); }

void HedgeTrim::Adjust()
{
    firstShader.SetSizeFactor(secondSeen ? 1.6f : 1);
    // Replaces the drag of 2 given in SetUpSoot.
    firstShader.SetDrag(0, secondSeen ? 1 : 3);
}
