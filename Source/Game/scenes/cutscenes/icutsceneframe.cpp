/*
 * Keeps a panel's state, camera and sprites and draws them in three passes: flat back layers,
 * depth layers in perspective, flat front layers. A frame's own Load calls the base Load first,
 * adds its contents and ends with MarkLoaded. Its Update reads the story clock, activates the
 * panel at its start, changes the FrameSprite fields and commits them; until that commit the
 * sprites keep their earlier values. Zoom and shake become a screen transform only when Render
 * runs.
 */
#include "Game/scenes/cutscenes/icutsceneframe.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/cameraview.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"

#include <cmath>

void ICutsceneFrame::Stop()
{
    state = -1;
    timer = 0;
}

void ICutsceneFrame::Load(float newStart, float newEnd)
{
    start = newStart;
    end = newEnd;
    state = -1;
    timer = 0;
    time = 0;

    shakeElapsed = 0;
    shakeDuration = 0;
    shakeStrength = 0;
    zoomWeight = 0;
    roll = 0;
    zoomCentre = Vector3{};
    zoom = 1;

    camera.Reset(ScreenWidth(), ScreenHeight(), defaultFocalLength);

    sprites.Clear();
    backLayers.Clear();
    depthLayers.Clear();
    frontLayers.Clear();
}

void ICutsceneFrame::CommitSprites()
{
    for (std::int32_t i = 0; i < sprites.count; ++i) {
        FrameSprite& s = sprites[i];
        s.sprite.SetPositionV3(&s.position);
        s.sprite.SetRotationX(s.rotationX);
        s.sprite.SetRotationY(s.rotationY);
        s.sprite.SetRotation(s.rotation);
        s.sprite.SetScale(s.scaleX, s.scaleY);
        s.sprite.SetAlpha(0, s.alpha0);
        s.sprite.SetAlpha(1, s.alpha1);
        s.sprite.Commit();
    }
}

float ICutsceneFrame::Unproject(float x, float y, float depth, Vector3& out) const
{
    out.Set(x, y, depth);
    return camera.UnprojectToWorld(out);
}

float ICutsceneFrame::ShakeWeight() const
{
    // Covers a zero duration too, so the division below never sees one. With 0.5 of a one-second
    // shake elapsed, q is 0.5 and the weight 0.25.
    if (shakeElapsed <= 0 || shakeElapsed >= shakeDuration)
        return 0;
    const float q = 1 - shakeElapsed / shakeDuration;
    return q * q;
}

FrameScreen ICutsceneFrame::ScreenPlacement() const
{
    float tx = zoom * zoomWeight * (ScreenWidth() / 2 - zoomCentre.x);
    float ty = zoom * zoomWeight * (ScreenHeight() / 2 - zoomCentre.y);
    // Blends the scale between 1 and zoom: a zoom of 1.3 at weight 0.5 gives 1.15. The offsets
    // above grow with the same weight, so at weight 0 there is neither zoom nor pan.
    float sx = (zoom - 1) * zoomWeight + 1;
    float sy = sx;
    const float shake = ShakeWeight() * shakeStrength;
    if (shake != 0) {
        tx += std::sin(18 * pi * time) * shake * 12;
        ty += std::cos(23 * pi * time) * shake * 12;
        sx += (std::sin(24 * pi * time) * 0.02f + 0.03f) * shake;
        sy += (std::sin(19 * pi * time) * 0.02f + 0.03f) * shake;
    }
    const float displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
    const float displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
    // Takes half the growth off each offset so that the picture scales about its middle: a width
    // of 1000 at scale 1.2 moves left by 100.
    return {tx - displayWidth * (sx - 1) * 0.5f, ty - displayHeight * (sy - 1) * 0.5f, sx, sy};
}

void ICutsceneFrame::Render()
{
    if (!IsActive() || !IsVisible())
        return;
    ShaderManager* shader = ShaderManager::Instance();
    // Slots 0 and 2 are both overwritten below, so they are kept here and put back at the end;
    // otherwise whatever is drawn next would inherit this panel's roll and zoom.
    const Matrix4 keptView = shader->GetTransform(0);
    const Matrix4 keptScreen = shader->GetTransform(2);

    const float cx = ScreenWidth() / 2;
    const float cy = ScreenHeight() / 2;
    Matrix4 flatView;
    // The roll turns about the screen centre, and the shift by half the screen then brings that
    // centre to the origin.
    flatView.RotateAboutLine(Vector3{0, 0, 1}, Vector3{cx, cy, 0}, roll);
    flatView.m41 -= cx;
    flatView.m42 -= cy;
    shader->SetTransform(0, flatView, false);
    const FrameScreen screen = ScreenPlacement();
    shader->SetScreenTransform(screen.offsetX, screen.offsetY, screen.scaleX, screen.scaleY);

    backLayers.Sort(true);
    backLayers.Render();

    BeginCameraView(camera, farPlane);
    depthLayers.Sort(true);
    depthLayers.Render();
    EndCameraView();

    frontLayers.Sort(true);
    frontLayers.Render();

    shader->SetTransform(0, keptView, false);
    shader->SetTransform(2, keptScreen, false);
}

float ICutsceneFrame::ScreenWidth() { return static_cast<float>(GameProcess::GetScreenWidth()); }

float ICutsceneFrame::ScreenHeight() { return static_cast<float>(GameProcess::GetScreenHeight()); }

float ICutsceneFrame::Progress() const
{
    // Keeps an empty or reversed window away from the division below.
    if (end <= start)
        return time < start ? 0.0f : 1.0f;
    return Clamped01((time - start) / (end - start));
}

void ICutsceneFrame::MarkLoaded()
{
    state = 0;
    timer = 0;
}

void ICutsceneFrame::Activate()
{
    state = 1;
    timer = 0;
}

void ICutsceneFrame::Activate(float newZoom, float centreX, float centreY)
{
    Activate();
    zoom = newZoom;
    zoomCentre.Set(centreX, centreY, 0);
}

void ICutsceneFrame::StopAfterEnd()
{
    // The comparison is strict, so a panel still runs when the clock equals its end. Stopping sets
    // the state to -1, and since StartReached needs 0, the panel cannot start again before another
    // Load.
    if (end < time)
        Stop();
}

void ICutsceneFrame::EaseZoomWhileRunning(float progress, float newZoom, float centreX, float centreY)
{
    // Activate sets the timer to 0 after the update has added its seconds, so the zoom first acts
    // on the following update; a negative timer delays it further.
    if (state != 1 || timer <= 0)
        return;
    zoomWeight = EaseInOut(progress);
    zoom = newZoom;
    zoomCentre.Set(centreX, centreY, 0);
}

void ICutsceneFrame::SetCameraPosition(const Vector3& position)
{
    camera.view.m41 = position.x;
    camera.view.m42 = position.y;
    camera.view.m43 = position.z;
}

void ICutsceneFrame::Dolly(float progress, float distance)
{
    zoomWeight = 1 - progress;
    camera.focalLength = 800 - 200 * progress;
    SetCameraPosition(Vector3{0, 0, distance * progress});
}

void ICutsceneFrame::Shake(float strength)
{
    // Starts just above 0 because ShakeWeight gives nothing at 0 itself. The weight here is 0.99
    // squared, about 0.98.
    shakeElapsed = 0.01f;
    shakeDuration = 1;
    shakeStrength = strength;
}

void ICutsceneFrame::SetSpriteAlphas(float alpha, std::int32_t count)
{
    for (std::int32_t i = 0; i < count && i < sprites.count; ++i)
        sprites[i].alpha0 = alpha;
}

FrameSprite& ICutsceneFrame::AddSprite(const char* image, std::int32_t preset, LayerManager& layers, float depth)
{
    FrameSprite& s = *sprites.Add();
    SetWholeImage(s.sprite, FindTexture(image));
    s.sprite.SetBlend(0, preset);
    s.sprite.SetDepth(depth);
    // Uses the window as it stands, so the base Load must have set start and end before sprites
    // are added.
    s.shownFor = end - start;
    layers.Add(&s.sprite);
    return s;
}

FrameSprite& ICutsceneFrame::AddSpriteInDepth(const char* image, std::int32_t preset, float x, float y,
                                              float distance, float depth)
{
    FrameSprite& s = AddSprite(image, preset, depthLayers, depth);
    // Unprojects through the camera's present position and focal length, so a camera that is to
    // start elsewhere must be placed first. Scaling by the returned value offsets the shrinking
    // with distance.
    const float scale = Unproject(x, y, distance, s.position);
    s.scaleX = scale;
    s.scaleY = scale;
    return s;
}
