/*
 * One Update drives the zeppelin, the butler, the smoke and the streak: timer measures the current
 * phase, while clock keeps the bobbing unbroken. Setup builds the streak's path and then picks the
 * state from the story flags, so a later visit opens on the finished scene. Only the repairing
 * state moves progress, from 0 to 1, and the streak's head and tail and its texture length derive
 * from it. The parts are placed anew each frame in every active state, and Render just draws them.
 */
#include "Game/setpieces/castlezeppelin.h"

#include "Game/effects/effecthelpers.h"
#include "Game/setpieces/storyflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/imageinfo.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float butlerX = 865;
constexpr float butlerY = 530;
constexpr float halfBand = 32;

} // namespace

void CastleZeppelin::Setup()
{
    Stop();
    zeppelin.SetImage(FindTexture("nav.zeppelin1"), true);
    zeppelin.SetAlpha(0, 0);
    ImageInfo frames;
    frames.Set(FindTexture("nav.butler"), 0, 0, 128, 256, 2, 2, 1);
    butler.SetImageInfo(&frames);
    butler.SetAnchor(0.5f, 0.5f);
    butler.SetPosition(butlerX, butlerY, 0);
    butler.SetAlpha(0, 0);
    butler.SetFrame(0);
    streak.Reset();
    streak.SetTexture(ResourceLoader::Instance()->FindPicture("nav.butlerblur"));
    streak.SetBlend(wrappedAlphaBlend);

    ParticleShader0& s = smokeShader;
    StartPictureShader(s, "cloud4", tintedBlend, 3, 4);
    s.SetRectangle(1, 1, true);
    s.SetCenter(0, 0, 0);
    SetScreenSpin(s, 0, twoPi, -0.0628319f, 0.0628319f);
    s.SetPhase(0, 1);
    s.SetSize(0.75f, 1.25f);
    s.SetColors(0xFFA1AEB5, 0xFF6D777C);
    AddKeys(s, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.7f, 1}, {1, 0}});
    AddKeys(s, &ParticleShader0::AddSizeKey, {{0, 0.7f}, {1, 1.5f}});
    emitter.Reset();
    emitter.SetShader(0, &smokeShader);
    MakeStreakPath();

    timer = clock = progress = 0;
    state = stateWaiting;
    if (IsFlagSet(u"ZeppelinRepaired2")) {
        SetFlagOnce(u"CastleZeppelinRepaired");
        zeppelin.SetAlpha(0, 1);
        butler.SetFrame(1);
        state = stateRepaired;
    }
    // Checked after the repair flag so that the ready state wins when both are set. ShowReadyImage
    // leaves the alpha alone, so the zeppelin is seen only because the repair has raised it.
    if (IsFlagSet(u"CastleZeppelinReady"))
        ShowReadyImage();
    if (IsFlagSet(u"ButlerRestored"))
        butler.SetAlpha(0, 1);
}

// Twelve turns that start at the butler and drift left and up to (720, 80), then taken
// again at equal steps of length.
void CastleZeppelin::MakeStreakPath()
{
    Path spiral;
    for (std::int32_t i = 0; i < streakPoints; ++i) {
        const float t = static_cast<float>(i) / (streakPoints - 1);
        const float r = 340 * (0.5f + 0.5f * (1 - t) * (1 - t));
        const float blend = EaseOut(t);
        const float targetY = 80 + 400 * RaisedCosine(8 * pi * t);
        // The centre sits r to the left of the butler, so the first point, at angle 0, is 525 +
        // 340 = 865, the butler himself. By t = 1 r has shrunk to 170 and the centre has moved to
        // 550, which gives 720.
        const float left = butlerX - r;
        const float cx = left + (550 - left) * blend;
        const float cy = butlerY + (targetY - butlerY) * blend;
        spiral.AddPoint(cx + r * std::cos(24 * pi * t), cy + 96 * std::sin(24 * pi * t), 0);
    }
    // Closes the path at the butler, who fades back in once the head arrives.
    spiral.AddPoint(butlerX, butlerY, 0);
    streakPath.Clear();
    for (std::int32_t i = 0; i < streakPoints; ++i) {
        Vector3 p;
        // Equal steps make the index proportional to length, which LayStreak relies on when it
        // turns head and tail into indices.
        spiral.EvaluateV3(static_cast<float>(i) / (streakPoints - 1), &p);
        streakPath.AddPointV3(&p);
    }
}

void CastleZeppelin::ShowReadyImage()
{
    if (ITexture* ready = FindTexture("nav.zeppelin2"))
        zeppelin.SetImage(ready, true);
    state = stateReady;
}

void CastleZeppelin::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    clock += seconds;
    if (state == stateWaiting) {
        if (IsFlagSet(u"ZeppelinRepaired2")) {
            timer = 0;
            state = stateRepairing;
            const Vector2 rate{12, 14};
            const Vector2 noDelay{0, 0};
            emitter.AddSource(0, &rate, &noDelay);
        }
    } else if (state == stateRepairing) {
        if (timer > 0) {
            const float f = std::min(timer / repairSeconds, 1.0f);
            progress = f;
            // Nothing until 3.5 s, half at 4.25 s and full at 5 s, just as the repair ends.
            zeppelin.SetAlpha(0, std::clamp((timer - 3.5f) / 1.5f, 0.0f, 1.0f));
            smokeShader.SetRectangle(480, 192, true);
            // The smoke's spawn area climbs from 500 to 0, fastest at first: at half time it is
            // already at 125.
            smokeShader.SetCenter(300, 500 * (1 - f) * (1 - f), 0);
            if (timer >= repairSeconds) {
                timer = 0;
                state = stateRepaired;
                emitter.ClearSources();
                SetFlagOnce(u"CastleZeppelinRepaired");
            }
        }
    } else if (state == stateRepaired) {
        if (IsFlagSet(u"CastleZeppelinReady")) {
            ShowReadyImage();
            timer = 0;
        }
    }
    emitter.Update(seconds);
    const float head = 1.15f * progress;
    MoveButler(seconds, head);
    zeppelin.SetPosition(300, 24 - 10 * RaisedCosine(0.26f * pi * clock), 0);
    zeppelin.Commit();
    LayStreak(head, progress - 0.15f);
}

void CastleZeppelin::MoveButler(float seconds, float head)
{
    if (IsFlagSet(u"ButlerRestored")) {
        // He is gone within 0.1 s while the streak is under way and back as fast once head reaches
        // 1, at about 4.35 s. He still has frame 0 then, until the repair ends at 5 s.
        const float rate = state == stateRepairing && head < 1 ? -10.0f : 10.0f;
        butler.SetAlpha(0, std::clamp(butler.GetAlpha(0) + rate * seconds, 0.0f, 1.0f));
    } else {
        butler.SetAlpha(0, 0);
    }
    butler.SetFrame(state >= stateRepaired ? 1 : 0);
    butler.Commit();
}

// A band 64 wide along the path from the butler to the head, its ends fading over two
// points; the texture runs from u = 1 at the head back to u = 0.
void CastleZeppelin::LayStreak(float head, float tail)
{
    const std::int32_t n = streakPath.points.count;
    if (n < 2)
        return;
    const float last = static_cast<float>(n - 1);
    // Head and tail as point indices: at progress 0.5 the head of 0.575 gives 293.8 and the tail
    // of 0.35 gives 178.9, and the points between them have full alpha.
    const float lead = last * head;
    const float trail = last * tail;
    // The texture covers about 10 points at the start and the end of the flight and about 61
    // halfway.
    const float textureLength = static_cast<float>(n) * (0.02f + 0.1f * RaisedCosine(twoPi * progress));
    streak.BeginVertices(n, 2);
    for (std::int32_t i = 0; i < n; ++i) {
        Vector3 p;
        Vector3 tangent;
        streakPath.GetPointPosition(&p, i);
        streakPath.GetTangent(&tangent, i);
        const Vector3 side = Normalized({-tangent.y, tangent.x, 0});
        const auto fi = static_cast<float>(i);
        float a = i == 0 || i == n - 1 ? 0.0f : 1.0f;
        if (fi >= lead)
            a *= std::clamp(1 - 0.5f * (fi - lead), 0.0f, 1.0f);
        if (fi <= trail)
            a *= std::clamp(1 - 0.5f * (trail - fi), 0.0f, 1.0f);
        a = std::clamp(a, 0.0f, 1.0f);
        // With head at 0 this makes the whole band transparent, so it can be laid in the waiting
        // state without showing.
        if (head < 0.05f)
            a *= head / 0.05f;
        const std::uint32_t colour = static_cast<std::uint32_t>(127.5f * a) << 24;
        // Once progress is 1 the lead is 587.7, more than a texture length past the last point, so
        // every point gets u = 0.
        const float u = 1 - std::clamp((lead - fi) / textureLength, 0.0f, 1.0f);
        const Vector3 left = p - side * halfBand;
        const Vector3 right = p + side * halfBand;
        *streak.GetVertex(i, 0) = RibbonVertex{left.x, left.y, left.z, colour, u, 0};
        *streak.GetVertex(i, 1) = RibbonVertex{right.x, right.y, right.z, colour, u, 1};
    }
    streak.EndVertices();
    streak.Upload();
}

void CastleZeppelin::Render()
{
    if (!IsActive())
        return;
    zeppelin.Render();
    butler.Render();
    streak.Render();
    emitter.Render();
}
