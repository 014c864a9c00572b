/*
 * Shows a panel, an enchantress and a shard in depth, with drifting particles and two intertwined
 * ribbons. Load first turns screen positions into world points and a scale; the particles, beam
 * and ribbons are all laid out from enchantressPoint and that scale, so those must exist before
 * the set-up methods run. Update derives each moving position from the stored points rather than
 * from the last update's result, so no motion accumulates.
 */
#include "Game/scenes/cutscenes/canopyframe8.h"

#include "Game/effects/effecthelpers.h"
#include "Game/scenes/cutscenes/frameeffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>

namespace {

// These three indices follow the order of the table in Load; reordering that table means changing
// them too.
constexpr std::int32_t panelIndex = 0;
constexpr std::int32_t enchantressIndex = 1;
constexpr std::int32_t shardIndex = 2;
constexpr std::uint32_t violet = 0xFF7F1BD4;
constexpr std::uint32_t ember = 0xFFE2580D;

} // namespace

void CanopyFrame8::SetUpDrift(float scale)
{
    const float k = 128 * scale;
    // Settings common to both shaders; what differs is set one shader at a time below.
    for (ParticleShader0* shader : {&snowShader, &starShader}) {
        shader->SetCenter(enchantressPoint.x - k / 2, enchantressPoint.y - k / 4, enchantressPoint.z);
        shader->SetRectangle(k, k, true);
        shader->SetPivot(0.5f, 0.5f);
        shader->SetBlend(0, additiveTinted);
    }

    SetShaderImage(snowShader, "snow");
    snowShader.SetLife(2, 3);
    SetScreenSpin(snowShader, 0, twoPi, -0.314159f, 0.314159f);
    snowShader.SetSize(3 * scale, 4 * scale);
    AddKeys(snowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.5f}, {0.6f, 0.5f}, {1, 0}});
    AddKeys(snowShader, &ParticleShader0::AddSizeKey, {{0, 0.7f}, {1, 1}});
    // Holds violet until 0.2 and ember from 0.6, so the change of colour falls within the stretch
    // where the alpha keys stay at 0.5.
    AddColourKeys(snowShader, {{0, violet}, {0.2f, violet}, {0.6f, ember}, {1, ember}});

    SetShaderImage(starShader, "star5");
    starShader.SetLife(4.2f, 5.4f);
    starShader.SetDirectionAngle(0, 0);
    // The range is symmetric about zero, so stars set off both ways along the one direction.
    starShader.SetSpeed(-256 * scale, 256 * scale);
    starShader.SetDragX(0, 1);
    starShader.SetDragY(0, 4);
    starShader.SetAcceleration(0, 0, -150 * scale, -150 * scale);
    starShader.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    starShader.SetSize(0.2f * scale, 0.4f * scale);
    starShader.SetOscillationX(8 * scale, 16 * scale, 0.628319f, 1.25664f, 0, twoPi, 0, 0);
    starShader.SetColors(0xFFC786FF, 0xFFFAAE84);
    starShader.SetPhase(0, 1);
    AddKeys(starShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.7f, 0.8f}, {1, 0}});

    drift.Reset();
    // Update fades groups 0 and 1 by number, so the shader and the emission source of each must
    // keep the same index.
    drift.SetShader(0, &snowShader);
    AddEmissionSource(drift, 0, 8, 10);
    drift.SetShader(1, &starShader);
    AddEmissionSource(drift, 1, 12, 14);
    drift.SetDepth(1);
    depthLayers.Add(&drift);
}

// The upper edge is 192 scaled pixels long and the lower 448, lying 224 above and below
// enchantressPoint; y grows downward.
void CanopyFrame8::SetUpBeam(float scale)
{
    // A narrow edge over her head, a wide one at her feet.
    const Vector3 topLeft = enchantressPoint + Vector3{-96 * scale, -224 * scale, 0};
    const Vector3 topRight = enchantressPoint + Vector3{96 * scale, -224 * scale, 0};
    const Vector3 bottomLeft = enchantressPoint + Vector3{-224 * scale, 224 * scale, 0};
    const Vector3 bottomRight = enchantressPoint + Vector3{224 * scale, 224 * scale, 0};
    beam.Setup(24, 4, topLeft, topRight, bottomLeft, bottomRight);
    beam.SetTexture(ResourceLoader::Instance()->FindPicture("lightbeam2"));
    beam.SetCornerColour(0, violet);
    beam.SetCornerColour(1, violet);
    beam.SetCornerColour(2, ember);
    beam.SetCornerColour(3, ember);
    beam.SetIntensityRange(0.4f, 1);
}

void CanopyFrame8::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    // Unproject fills in the point and returns the scale, which the rest of Load uses to keep
    // offsets in screen-like units.
    const float panelScale = Unproject(1280, 384, 100000, panelPoint);
    const float scale = Unproject(576, 256, 10000, enchantressPoint);
    shardPoint = enchantressPoint + Vector3{450 * scale, -250 * scale, 0};
    struct Placed {
        const char* image;
        // Refers to the frame's own point members, which are already filled in when the table is
        // built.
        const Vector3& point;
        float scale;
        float depth;
    };
    for (const Placed& placed : {Placed{"cs.canopy.panel6", panelPoint, 2 * panelScale, 0},
                                 Placed{"cs.canopy.enchantress8", enchantressPoint, scale, 2},
                                 Placed{"cs.canopy.soulshard", shardPoint, scale, 1.5f}}) {
        FrameSprite& s = AddSprite(placed.image, 3, depthLayers, placed.depth);
        s.sprite.SetAnchor(0.5f, 0.5f);
        s.alpha0 = 1;
        s.position = placed.point;
        s.scaleX = placed.scale;
        s.scaleY = placed.scale;
    }
    SetUpDrift(scale);

    ribbons.Clear();
    for (std::int32_t i = 0; i < 2; ++i) {
        Ribbon& ribbon = *ribbons.Add();
        ribbon.Reset();
        ribbon.SetTexture(ResourceLoader::Instance()->FindPicture("hint_ribbon"));
        ribbon.SetBlend(additiveTinted);
        // Lies between the shard at 1.5 and the enchantress at 2.
        ribbon.SetDepth(1.75f);
        depthLayers.Add(&ribbon);
    }
    SetUpBeam(scale);
    MarkLoaded();
}

void CanopyFrame8::BuildRibbon(std::int32_t r, float t, float a)
{
    // Mirrors ribbon 0 against ribbon 1, both in the sideways swing and in which edge is row 0.
    const float m = r == 0 ? -1.0f : 1.0f;
    const float s = sprites[enchantressIndex].scaleX;
    // The ribbons climb 300 units from here, from 100 to 400 above enchantressPoint, so the
    // shard's resting height of 250 is their middle.
    const Vector3 base = enchantressPoint + Vector3{440 * s, -100 * s, 0};
    Ribbon& ribbon = ribbons[r];
    ribbon.BeginVertices(2, ribbonColumns);
    for (std::int32_t k = 0; k < ribbonColumns; ++k) {
        const float u = static_cast<float>(k) / (ribbonColumns - 1);
        const float g = 1 - (0.8f - 0.2f * std::cos(pi * u));
        // With g going from 0.4 at u = 0 to 0 at u = 1, the swing widens from about 40 to 48
        // units.
        const float bulge = (1 - g * g) * 48 * s;
        // Two full waves fit the length, and the pattern takes 10 seconds to repeat. The extra 54
        // degrees for ribbon 1 keeps the pair from being exact mirror images.
        const Vector3 centre{base.x + m * bulge * std::sin(4 * pi * u - 0.2f * pi * t + 0.3f * pi * static_cast<float>(r)),
                             base.y - 300 * s * u, base.z};
        const float halfWidth = (RaisedCosine(twoPi * u) * 48 + 16) * s / 2;
        const Vector3 across{m * halfWidth, 0, 0};
        const float shade = RaisedCosine(twoPi * u - pi * t);
        // Transparent end columns soften both tips of the ribbon.
        const float e = k == 0 || k == ribbonColumns - 1 ? 0 : a;
        const std::uint32_t colour =
            Color::Lerp(Color::WithAlpha(0xD492FF, e), Color::WithAlpha(0xFF6941, e), shade * shade);
        SetRibbonColumn(ribbon, k, centre - across, centre + across, u - 0.25f * t, 1, colour);
    }
    ribbon.EndVertices();
    ribbon.Upload();
}

void CanopyFrame8::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    if (StartReached())
        Activate(1.4f, 600, 344);
    if (t > 0) {
        zoomWeight = 1;
        const float e = EaseOut(p);
        // Drifts from mid-screen at height 344 toward a point 150 to the right and 220 higher as e
        // goes from 0 to 1.
        zoomCentre.Set(ScreenWidth() / 2 + 150 * e, 344 - 220 * e, 0);
    }
    const float a = Clamped01(t);
    SetSpriteAlphas(a, sprites.count);

    Matrix4 turn;
    turn.RotateAboutY(DegToRad(-10) * p);
    // Works on a copy, since TransformPoint changes its argument. The turned point is then used as
    // an offset from the camera, so the panel swings round the viewer, by 10 degrees at p = 1.
    Vector3 panelPlace = panelPoint;
    turn.TransformPoint(panelPlace);
    sprites[panelIndex].position = panelPlace + CameraPosition();

    FrameSprite& shard = sprites[shardIndex];
    // Must follow SetSpriteAlphas, whose value for the shard it replaces: pass 0 pulses between
    // 0.6 and 0.8 of the fade, once in 5 seconds.
    shard.alpha0 = (0.7f + 0.1f * std::cos(1.2566371f * t)) * a;
    shard.alpha1 = 0.5f + 0.3f * std::cos(4.712389f * t);
    // Bobs up to 24 scaled units either side of the fixed shardPoint, once in 10 seconds.
    shard.position = shardPoint + Vector3{0, 24 * shard.scaleY * std::sin(0.6283185f * t), 0};

    for (std::int32_t r = 0; r < 2; ++r)
        BuildRibbon(r, t, a);
    beam.SetAlpha(a);
    beam.Update(5 * seconds);
    // Squared, so the particles lag behind the sprites: at a = 0.5 they are at 0.25.
    drift.SetGroupAlpha(0, a * a);
    drift.SetGroupAlpha(1, a * a);
    StopAfterEnd();
    drift.Update(seconds);
    CommitSprites();
}
