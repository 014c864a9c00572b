/*
 * Runs the closing scene: it polls for a story event, then fades in a rose, cross-fades it to an
 * additive copy amid particles, and requests the next scene. Setup must come first, as it builds
 * the camera, the sprites and the shaders and arms the waiting state. Update calls Start once the
 * event is set, then Fade for the sprites and Zoom for the whole screen. Fade follows a timer that
 * restarts with each state, while Zoom has a clock of its own that runs across them.
 */
#include "Game/setpieces/finalrose.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/glowstreak.h"
#include "Game/setpieces/layersinview.h"
#include "Game/setpieces/screensway.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>

namespace {

constexpr float roseX = 640;
constexpr float roseY = 380;
constexpr std::int32_t starGroup = 0;
constexpr std::int32_t sparkleGroup = 1;

void SetUpRose(Sprite& sprite, const Vector3& position, float scale, std::int32_t preset)
{
    // The rose starts invisible, and Fade raises the alpha later.
    SetWholeImage(sprite, FindTexture("nav.rose_effect"));
    sprite.SetBlend(0, preset);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetPositionV3(&position);
    sprite.SetScale(scale, scale);
    sprite.SetAlpha(0, 0);
}

} // namespace

void FinalRose::GlowShader::OnVertices(Particle* p, Sprite* sprite)
{
    WriteGlowStreak(*p, *sprite);
}

void FinalRose::Setup(UIPanel* panel)
{
    Stop();
    hud = panel;
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 focalLength);
    position.Set(roseX, roseY, depth);
    // The scale must be known before the sprites and shaders are set up, since they multiply their
    // pixel sizes by it to keep their size on screen at this depth.
    depthScale = camera.UnprojectToWorld(position);
    SetUpRose(roseSprite, position, 0.75f * depthScale, alphaBlend);
    SetUpRose(roseGlowSprite, position, 0.75f * depthScale, additiveBlend);
    SetUpShaders();
    glowEmitter.Reset();
    glowEmitter.SetShader(glowGroup, &glowShader);
    starEmitter.Reset();
    starEmitter.SetShader(starGroup, &starShader);
    starEmitter.SetShader(sparkleGroup, &sparkleShader);
    // The stars stay hidden until Fade raises this together with the rose.
    starEmitter.SetGroupAlpha(starGroup, 0);
    timer = 0;
    zoomClock = 0;
    zoomX = zoomY = 1;
    state = stateWaiting;
}

void FinalRose::SetUpShaders()
{
    const float s = depthScale;
    StartCentredGlow(glowShader, "hint_slash", 2, 3, 0.25f * s, 0.35f * s, 0xFFFF2F2F, 0xFFFF61A4);
    glowShader.SetCenter(position.x, position.y, position.z);
    glowShader.SetSphere(10 * s, false);
    glowShader.SetDirectionFromPoint(position.x, position.y, position.z, true);
    glowShader.SetSpeed(10 * s, 10 * s);
    AddKeys(glowShader, &ParticleShader0::AddSizeKey, {{0, 1}, {1, 3}});
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.6f, 1}, {1, 0}});

    StartCentredGlow(starShader, "star11", 4, 5, 0.4f * s, 0.5f * s, 0xFFFF2F6A, 0xFFFF2FDA);
    const Vector2 depths{-15000, 5000};
    // The box runs from -384 to 384 in x, times the scale, so it is centred on x = 0.
    starShader.SetRectangle(768 * s, 153.6f * s, true);
    starShader.SetCenter(-384 * s, -384 * s, depth);
    starShader.SetDepthRange(&depths);
    starShader.SetSpeed(0, 0);
    starShader.SetAcceleration(0, 0, 80 * s, 80 * s);
    starShader.SetDrag(0, 0.5f);
    SetScreenSpin(starShader, 0, 2 * pi, 0.3f * pi, 0.5f * pi);
    AddKeys(starShader, &ParticleShader0::AddSizeKey, {{0, 0}, {0.3f, 1}, {0.7f, 1}, {1, 0}});
    AddKeys(starShader, &ParticleShader0::AddAlphaKey, {{0, 0.5f}, {0.2f, 1}, {0.6f, 1}, {1, 0.5f}});
    starShader.SetAlphaCurvePeriod(1);
    // The sparkles have no source of their own in Start; they are born from the stars through this
    // link.
    starShader.AddChildEmitter(sparkleGroup, 8, 10, 0, 0, false);

    StartCentredGlow(sparkleShader, "star5", 2, 3, 0.3f * s, 0.6f * s, 0xFFFF2F2F, 0xFFFF61A4);
    SetEmissionBox(sparkleShader, -12 * s, -12 * s, 24 * s, 24 * s, true);
    sparkleShader.SetSpeed(0, 0);
    sparkleShader.SetAcceleration(-2 * s, 2 * s, -30 * s, -5 * s);
    sparkleShader.SetDrag(0, 0.5f);
    sparkleShader.SetOscillationX(0, 0, -pi / 2, pi / 2, 0, 2 * pi, 0, 4 * s);
    sparkleShader.SetOscillationZ(0, 0, -pi / 2, pi / 2, 0, 2 * pi, 0, 4 * s);
    SetScreenSpin(sparkleShader, 0, 2 * pi, -0.4f * pi, 0.4f * pi);
    AddKeys(sparkleShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}});
}

// The emitters and sprites are left as they are; Update and Render do nothing while idle, and
// Setup resets the emitters.
void FinalRose::Stop()
{
    state = stateIdle;
    timer = 0;
}

void FinalRose::Start()
{
    timer = 0;
    state = stateFadeIn;
    const Vector2 starRate{4, 5};
    const Vector2 glowRate{10, 14};
    const Vector2 noDelay{0, 0};
    starEmitter.AddSource(starGroup, &starRate, &noDelay);
    glowEmitter.AddSource(glowGroup, &glowRate, &noDelay);
    // Setup accepts a null panel, and then there is nothing to hide.
    if (hud)
        hud->Stop();
    PlaySfx("sfx.gameend", 0);
    AmbientSound::Instance()->Stop();
}

void FinalRose::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    // Waiting counts as active because its value is not negative, which is what lets this poll
    // run. Start sets the timer to 0, so the fade begins with the following Update.
    if (state == stateWaiting && GetGameState()->IsEventSet(WideString(u"ThroneVarrokRose")))
        Start();
    // This is worked out after Start, so input is blocked from the very first frame. stateWaiting
    // (10) lies above the playing states, and stateFinished (5) still counts as running: the block
    // and the zoom last until Stop or Setup is called.
    const bool running = state >= 0 && state < stateWaiting;
    if (running)
        BlockInput();
    // Fade comes before the commits so that the new alphas show in the same frame.
    Fade();
    roseSprite.Commit();
    roseGlowSprite.Commit();
    glowEmitter.Update(seconds);
    starEmitter.Update(seconds);
    if (running)
        Zoom(seconds);
}

void FinalRose::Fade()
{
    if (state == stateFadeIn && timer > 0) {
        // The timer can serve directly as the alpha only because fadeInSeconds is 1.
        const float a = std::min(timer, fadeInSeconds);
        roseSprite.SetAlpha(0, a);
        starEmitter.SetGroupAlpha(starGroup, a);
        if (timer >= fadeInSeconds) {
            state = stateCrossFade;
            // The hold is the negative part of the cross-fade's timer: it climbs from -7 to 0
            // while the rose stays fully visible.
            timer = -holdSeconds;
        }
    }
    if (state == stateCrossFade && timer > 0) {
        const float f = std::min(timer / crossFadeSeconds, 1.0f);
        // The glow size goes from 0.2 to 3 times depthScale; halfway, at f = 0.5, it is 1.6. The
        // two rose alphas add up to 1 throughout.
        const float size = (0.2f + 2.8f * f) * depthScale;
        glowShader.SetSize(size, size);
        roseSprite.SetAlpha(0, 1 - f);
        roseGlowSprite.SetAlpha(0, f);
        if (timer >= crossFadeSeconds) {
            timer = 0;
            // Leaving stateCrossFade makes sure the scene is requested only once.
            state = stateFinished;
            PostSceneRequest(SceneRefConclude);
        }
    }
}

// The scene grows about the display centre and drifts so that the rose moves towards the
// screen centre.
void FinalRose::Zoom(float seconds)
{
    zoomClock += seconds;
    // The request comes about 1 + 7 + 5 = 13 seconds after the start, when u is 13 / 14, or about
    // 0.93, and the zoom about 1.37. The last second of the zoom plays only if the piece is still
    // being updated.
    const float u = std::clamp(zoomClock / zoomSeconds, 0.0f, 1.0f);
    zoomX = zoomY = 1 + 0.4f * u;
    const float halfWidth = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    const float halfHeight = static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    // The values are totals for the current moment, not steps. On a 1280 x 720 screen the drift
    // ends at (640 - 640, 360 - 380) = (0, -20).
    ScreenSway(zoomX, zoomY, 0, u * (halfWidth - roseX), u * (halfHeight - roseY));
}

void FinalRose::Render()
{
    if (!IsActive())
        return;
    // The four draws must stay between the Begin and End calls to go through this camera. The glow
    // lies behind both roses and the stars in front.
    BeginCameraView(camera, setPieceFarPlane);
    glowEmitter.Render();
    roseSprite.Render();
    roseGlowSprite.Render();
    starEmitter.Render();
    EndCameraView();
}
