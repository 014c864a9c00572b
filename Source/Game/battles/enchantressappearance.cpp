/*
 * Groundwork shared by two scenes in which a figure appears: the 3-D view, the portal, the bust,
 * two particle looks and the sway of the whole screen. Begin has to come first, since it empties
 * the layers that SetUpBust and AddPortal then fill and sizes the camera that WorldPoint uses.
 * From then on a few fields drive the picture: Sway reads appear and clock, CommitBust reads glow,
 * and Render reads state. EndSpeech hides what belongs to the speech and hands over to the state
 * it is given.
 */
#include "Game/battles/enchantressappearances.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/ambientsound.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/screensway.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t sparkBlend = additiveTinted;
constexpr std::int32_t bustGlowBlend = additiveTinted;
constexpr std::int32_t lightmapBlend = additiveBlend;
constexpr float lightmapFade = 0.1f; // s
constexpr std::uint32_t bustViolet = 0xFF662AFF;
constexpr std::uint32_t bustRed = 0xFFFF463D;

} // namespace

void EnchantressAppearance::SetUpSpark(ParticleShader0& shader, const char* image)
{
    ImageInfo frame;
    frame.Set(FindTexture(image), 0, 0, 32, 32, 1, 1, 1);
    shader.SetImageInfo(&frame);
    shader.SetBlend(0, sparkBlend);
    shader.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    // The callers add their colour, alpha and size keys after this, so a repeated setup starts
    // from empty curves instead of piling new keys on old ones.
    shader.ClearCurves();
}

void EnchantressAppearance::Stop()
{
    state = -1;
    timer = 0;
}

void EnchantressAppearance::Begin(UIPanel* panel)
{
    Stop();
    layers.Clear();
    hud = panel;
    camera.Reset(ScreenWidthF(), ScreenHeightF(), focalLength);
}

float EnchantressAppearance::WorldPoint(float x, float y, float depth, Vector3& out) const
{
    // out carries the screen point and depth in and is rewritten in place as the world point.
    out.Set(x, y, depth);
    return camera.UnprojectToWorld(out);
}

void EnchantressAppearance::SetUpLightmap()
{
    lightmap.ResetDefaults();
    SetWholeImage(lightmap, FindTexture("nav.lightmap"));
    lightmap.SetBlend(0, lightmapBlend);
    // A frame size of zero counts as 1, which keeps the division defined. A 256 pixel frame on a
    // 1024 pixel screen is scaled by 4.
    lightmap.SetScale(ScreenWidthF() / static_cast<float>(std::max(lightmap.image.frameWidth, 1)),
                      ScreenHeightF() / static_cast<float>(std::max(lightmap.image.frameHeight, 1)));
    lightmap.SetAlpha(0, 0);
}

void EnchantressAppearance::SetUpBust(const Vector3& at, float scale)
{
    bust.ResetDefaults();
    SetWholeImage(bust, FindTexture("enchantress_bust"));
    bust.SetBlend(1, bustGlowBlend);
    bust.SetAnchor(0.5f, 0.5f);
    bust.SetPositionV3(&at);
    // Both passes start invisible; TintBust later raises pass 1 alone.
    bust.SetAlpha(0, 0);
    bust.SetAlpha(1, 0);
    bust.SetScale(scale, scale);
    bust.SetDepth(0);
    layers.Add(&bust);
}

void EnchantressAppearance::AddPortal(float depth)
{
    portal.Stop();
    portal.SetDepth(depth);
    layers.Add(&portal);
}

void EnchantressAppearance::SetUpSnow(const Vector3& c, float spawnScale, float sizeScale)
{
    ParticleShader0& s = snowShader;
    SetUpSpark(s, "snow");
    s.SetLife(1.8f, 3.4f);
    s.SetRectangle(32 * spawnScale, 256 * spawnScale, true);
    s.SetCenter(c.x - 16 * spawnScale, c.y - 64 * spawnScale, c.z);
    s.SetPivot(0.5f, 0.5f);
    s.SetSize(1.6f * sizeScale, 1.8f * sizeScale);
    AddColourKeys(s, {{0, 0xFF7F1BD4}, {0.2f, 0xFF7F1BD4}, {0.6f, 0xFFE2580D}, {1, 0xFFE2580D}});
    // Each key is a share of the particle's life and a value. Alpha is 0 at both ends, so flakes
    // neither pop in nor vanish abruptly.
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.52f}, {0.4f, 0.52f}, {1, 0}});
    AddEasedSizeKeys(s, 8, 0.5f, 0.4f, 2);
}

void EnchantressAppearance::SetUpStars(const Vector3& c, float spawnScale, float sizeScale, float speed, float dragX,
                                       float dragY)
{
    ParticleShader0& s = starShader;
    SetUpSpark(s, "star5");
    s.SetLife(4.2f, 5.4f);
    s.SetRectangle(32 * spawnScale, 128 * spawnScale, true);
    s.SetCenter(c.x - 16 * spawnScale, c.y + 64 * spawnScale, c.z);
    s.SetDirectionAngle(0, 0);
    // The range is symmetric about zero, so stars leave to either side.
    s.SetSpeed(-speed * sizeScale, speed * sizeScale);
    s.SetDragX(0, dragX);
    s.SetDragY(0, dragY);
    s.SetAcceleration3(0, 0, 0, 0, -100 * sizeScale, -100 * sizeScale);
    s.SetOscillationX(8 * sizeScale, 16 * sizeScale, 0.2f * pi, 0.4f * pi, 0, twoPi, 0, 0);
    s.SetPhase(0, 1);
    s.SetSize(0.1f * sizeScale, 0.25f * sizeScale);
    s.SetColors(0xFFC786FF, 0xFFFAAE84);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 0.8f}, {0.7f, 0.8f}, {1, 0}});
}

void EnchantressAppearance::Sway(float calm, float shake) const
{
    // The shake falls with the square of what calm leaves: a shake of 8 is 2 at calm 0.5 and
    // nothing at calm 1.
    const float a = shake * (1 - calm) * (1 - calm);
    const float z = zoomStrength * appear;
    // The pan grows with the zoom. On a 1024 wide screen with focus.x 700 and z 0.5 it is (512 -
    // 700) * 0.5 = -94. The two shake terms run at 9 and 11.5 cycles a second, so the path is no
    // plain circle.
    const float ox = (ScreenWidthF() / 2 - focus.x) * z + a * std::sin(18 * pi * clock);
    const float oy = (ScreenHeightF() / 2 - focus.y) * z + a * std::cos(23 * pi * clock);
    ScreenSway(1 + z, 1 + z, appear * appear * DegToRad(3), ox, oy);
}

void EnchantressAppearance::TintBust(float f)
{
    bust.SetColor(Color::Lerp(bustViolet, bustRed, EaseOut(f)));
    // Squaring holds the glow early and drops it late: alpha is 1 at f 0, 0.75 at f 0.5 and 0 at f
    // 1.
    bust.SetAlpha(1, 1 - f * f);
}

void EnchantressAppearance::CommitBust()
{
    // This comes before the loop, which reads the sprite's corners back and overwrites their
    // positions and texture coordinates.
    bust.Commit();
    const float g = glow * glow;
    const auto width = static_cast<float>(bust.image.frameWidth);
    const auto height = static_cast<float>(bust.image.frameHeight);
    for (std::int32_t i = 0; i < 4; ++i) {
        const auto sx = static_cast<float>(2 * (i % 2) - 1);
        const auto sy = static_cast<float>(2 * (i / 2) - 1);
        // Corners 1 and 2 lead and corners 0 and 3 lag. At glow 0.5 the first pair stands at 0.25
        // of its full reach and the other at 0.0625; at glow 1 all four are in place.
        const float f = i == 1 || i == 2 ? g : g * g;
        for (std::int32_t pass = 0; pass < Sprite::passCount; ++pass) {
            SpriteVertex corner;
            bust.GetVertex(pass, i, &corner);
            corner.x = bust.x + 0.5f * sx * f * bust.scaleX * width;
            corner.y = bust.y + 0.5f * sy * f * bust.scaleY * height;
            // Texture coordinates shrink by the same factor as the position, so the picture is
            // uncovered from its centre rather than stretched. This relies on the bust using its
            // whole image.
            corner.u = 0.5f + 0.5f * sx * f;
            corner.v = 0.5f + 0.5f * sy * f;
            bust.SetVertex(pass, i, corner);
        }
    }
}

void EnchantressAppearance::FadeLightmap(float seconds)
{
    const float a = lightmap.GetAlpha(0);
    // Each step takes a share of what is left: steps of 0.02 s give 1, 0.8, 0.64.
    lightmap.SetAlpha(0, a - a * seconds / lightmapFade);
    lightmap.Commit();
}

void EnchantressAppearance::SetPanelVisible(bool shown)
{
    if (hud)
        hud->SetVisible(shown);
}

void EnchantressAppearance::SwitchAmbience(const WideString& scene)
{
    AmbientSound& sound = *AmbientSound::Instance();
    sound.Stop();
    sound.SetScene(scene);
    sound.StartMusic(1);
}

void EnchantressAppearance::Render()
{
    // State 0 counts as active, yet nothing is drawn in it.
    if (!IsActive() || state == 0)
        return;
    RenderLayersInView(camera, layers, farPlane);
}

void EnchantressAppearance::EndSpeech(std::int32_t snowGroup, std::int32_t starGroup, std::int32_t nextState)
{
    bust.SetAlpha(0, 0);
    // Zero group alpha hides the particles already in flight, while clearing the sources stops new
    // ones; both are needed for the drifts to end at once.
    emitter.SetGroupAlpha(snowGroup, 0);
    emitter.SetGroupAlpha(starGroup, 0);
    emitter.ClearSources();
    timer = 0;
    state = nextState;
}
