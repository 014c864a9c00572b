/*
 * Plays a book opening and a dive into its page, then requests navigation to the scene whose name
 * also picked the page. Open resets the run and rebuilds sprites, shaders, sources and outline.
 * Update steps through opening, diving and done, then sets the screen transform and places the
 * particles against it, in that order. Progress, the cube of the dive's time share, sets the
 * strength of glow, shake and particles.
 */
#include "Game/ambient/shardbook.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/effects/streakquad.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t dodge = 4;
constexpr std::int32_t tinted = 6;
constexpr std::int32_t vertexColour = 8;
constexpr float musicFadeSeconds = 2;
constexpr float pageWidth = 358;
constexpr float pageHeight = 438;
constexpr float pageStrideX = 362; // the four pages form a 2 x 2 sheet
constexpr float pageStrideY = 441;
constexpr Vector2 shardOutline[ShardBook::outlinePoints] = {{598, 288}, {752, 145}, {803, 138},
                                                            {797, 187}, {643, 333}, {612, 324}};
constexpr const char16_t* storyPages[] = {u"find15_alice", u"find15_tmr", u"find15_gepetto", u"find15_hansel"};

void SetUpShader(ParticleShader0& shader, const char* imageName, std::int32_t preset, float life,
                 std::uint32_t colourA, std::uint32_t colourB)
{
    StartCentredShader(shader, imageName, preset, life, life);
    shader.SetSize(0.75f, 1.25f);
    shader.SetColors(colourA, colourB);
}

void BlackScreen(Sprite& sprite)
{
    sprite.SetImageRect(nullptr, 0, 0, static_cast<float>(GameProcess::GetScreenWidth()),
                        static_cast<float>(GameProcess::GetScreenHeight()));
    sprite.SetBlend(0, vertexColour);
    sprite.SetColor(0xFF000000);
    sprite.SetAlpha(0, 0);
}

} // namespace

// The half length grows from 0.5 to 2.25 image widths over a particle's life, before scale. A life
// of 0 counts as fully aged, which avoids a division by zero.
void ShardBook::GlowShader::OnVertices(Particle* p, Sprite* sprite)
{
    const float a = p->life > 0 ? Clamped(p->age / p->life, 0, 1) : 1;
    const float halfLength =
        (EaseOut(a) * 1.75f + 0.5f) * static_cast<float>(sprite->image.frameWidth) * sprite->scaleX;
    const float halfWidth = 0.75f * static_cast<float>(sprite->image.frameHeight) * sprite->scaleY;
    WriteStreakQuad(*p, *sprite, halfLength, halfWidth, 1);
}

// Groups 0 and 1 must match the sources added in Open and the shader order in PlaceParticles. Open
// resets the emitter without binding them again, so it counts on the bindings outlasting Reset.
ShardBook::ShardBook()
{
    emitter.SetShader(0, &flares);
    emitter.SetShader(1, &streaks);
}

// An unknown name falls back to page 0; navigation still uses the name as given.
std::int32_t ShardBook::PageOf(const WideString& name)
{
    for (std::int32_t i = 0; i < 4; ++i)
        if (name.Equals(storyPages[i]))
            return i;
    return 0;
}

void ShardBook::Open(const WideString* name)
{
    Stop();
    const float screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    const float screenHeight = static_cast<float>(GameProcess::GetScreenHeight());
    centre.Set(screenWidth / 2, screenHeight / 2, 0);
    sceneName.Assign(*name);
    state = opening;
    clock = totalClock = 0;
    zoomX = zoomY = 1;
    turn = progress = 0;
    viewportWidth = screenWidth;
    viewportHeight = screenHeight;

    SetUpSprites(PageOf(sceneName));
    SetUpShaders();
    emitter.Reset();
    const Vector2 noDelay{0, 0};
    const Vector2 flareRate{32, 32};
    const Vector2 streakRate{120, 120};
    emitter.AddSource(0, &flareRate, &noDelay);
    emitter.AddSource(1, &streakRate, &noDelay);
    outline.Clear();
    for (const Vector2& point : shardOutline)
        outline.AddPointV2(&point);

    PlaySfx("sfx.book_enter", 0);
    FadeMusic(0, musicFadeSeconds);
}

void ShardBook::SetUpSprites(std::int32_t pageIndex)
{
    BlackScreen(backdrop);
    BlackScreen(curtain);
    book.SetImage(FindTexture("shardbook"), true);
    book.SetAnchor(0.5f, 0.5f);
    book.SetAlpha(0, 0);
    book.SetPosition(centre.x, centre.y, 0);
    // Index 3 gives column 1, row 1, so the page is cut out at (364, 443).
    page.SetImageRect(FindTexture("shardbookpages"), 2 + pageStrideX * static_cast<float>(pageIndex % 2),
                      2 + pageStrideY * static_cast<float>(pageIndex / 2), pageWidth, pageHeight);
    page.SetAlpha(0, 0);
    shardGlow.SetImage(FindTexture("shardbookglow"), true);
    shardGlow.SetBlend(0, dodge);
    shardGlow.SetAnchor(0.5f, 0.5f);
    shardGlow.SetAlpha(0, 0);
}

void ShardBook::SetUpShaders()
{
    SetUpShader(flares, "fire7", tinted, 1.6f, 0xFF54203A, 0xFF191233);
    flares.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    flares.SetRotationSpeed(0, 0, 0, 0, -pi / 2, pi / 2);
    AddKeys(flares, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.8f, 1}, {1, 0}});
    AddKeys(flares, &ParticleShader0::AddSizeKey, {{0, 3.2f}, {1, 6.2f}});

    SetUpShader(streaks, "hint_slash", additiveTinted, 0.5f, 0xFFD56171, 0xFF7E60E2);
    AddKeys(streaks, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 1}, {0.6f, 1}, {1, 0}});
    for (std::int32_t i = 0; i <= 9; ++i) {
        const float t = static_cast<float>(i) / 9;
        streaks.AddSizeKey(t, 1 + 3 * t);
    }
}

void ShardBook::Stop()
{
    state = -1;
    clock = 0;
}

void ShardBook::Update(float seconds)
{
    if (state < 0)
        return;
    totalClock += seconds;
    clock += seconds;
    BlockInput();
    if (state == opening && clock > 0) {
        const float f = std::min(1.0f, clock / openingSeconds);
        book.SetAlpha(0, f);
        page.SetAlpha(0, f * f);
        backdrop.SetAlpha(0, 0.7f * f);
        if (clock >= openingSeconds) {
            state = diving;
            // Time past the end is kept, so the dive can start within this same update.
            clock -= openingSeconds;
        }
    }
    if (state == diving && clock > 0)
        Dive();

    // The depth runs from 5000 to 4000 as progress goes from 0 to 1. It is taken after Dive so
    // that glow, transform and particles share one progress.
    const Vector3 glowPoint{centre.x + 188, centre.y - 26, 5000 - 1000 * progress};
    const Matrix4 screen = ApplyScreenDive(glowPoint);
    PlaceParticles(screen, glowPoint, seconds);

    shardGlow.SetAlpha(0, progress);
    shardGlow.SetPositionV3(&glowPoint);
    shardGlow.Commit();
    book.Commit();
    page.SetPosition(centre.x - 392, centre.y - 236, 0);
    page.Commit();
    backdrop.Commit();
    curtain.Commit();
}

void ShardBook::Dive()
{
    // The zoom grows on its last value every update: slowly, then ever faster.
    const float g = clock / 6;
    const float p = std::min(1.0f, g);
    // At 3 s g is 0.5 and the zoom hovers near 1.07; at 6 s the factor is 1 and each update adds
    // 0.2. The result hangs on the number of updates as well as on the clock.
    zoomX = g * g * (zoomX - 0.8f) + 1;
    zoomY = g * g * (zoomY - 0.8f) + 1;
    turn = (clock / 12) * (clock / 12) * DegToRad(15);
    progress = p * p * p;
    // The curtain starts at zoom 4 and is full at endZoom; halfway between, m is 0.5 and the
    // curtain's alpha 0.75.
    float m = (zoomX - 4) / (endZoom - 4);
    if (m >= 1) {
        // Leaving the diving state lets the music and navigation requests go out once per Open.
        state = done;
        clock = 0;
        FadeMusic(1, musicFadeSeconds);
        RequestNavigation(sceneName);
        m = 1;
    }
    const float left = 1 - Clamped(m, 0, 1);
    curtain.SetAlpha(0, 1 - left * left);
}

Matrix4 ShardBook::ApplyScreenDive(const Vector3& glowPoint)
{
    const float halfWidth = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    const float halfHeight = static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    // The second term takes back the distance by which a zoom about the centre would push the glow
    // point outwards: at zoom 2 it is -188 across and 26 down. The shake reaches 6 times progress,
    // at 12.5 Hz across and 11 Hz down.
    const float shakeX = std::sin(25 * pi * totalClock) * 6 * progress + (halfWidth - glowPoint.x) * (zoomX - 1);
    const float shakeY = std::sin(22 * pi * totalClock) * 6 * progress + (halfHeight - glowPoint.y) * (zoomY - 1);
    const float zx = zoomX + 0.01f * progress * (1 - std::cos(22 * pi * totalClock));
    const float zy = zoomY + 0.01f * progress * (1 - std::cos(17 * pi * totalClock));

    Matrix4 screen;
    screen.RotateAboutLine(Vector3{0, 0, 1}, Vector3{halfWidth, halfHeight, 0}, turn);
    screen.m41 -= halfWidth;
    screen.m42 -= halfHeight;
    ShaderManager* shader = ShaderManager::Instance();
    shader->SetTransform(0, screen, false);
    const float displayWidth = static_cast<float>(GameProcess::GetDisplayWidth());
    const float displayHeight = static_cast<float>(GameProcess::GetDisplayHeight());
    shader->SetScreenTransform(shakeX - displayWidth * (zx - 1) / 2, shakeY - displayHeight * (zy - 1) / 2, zx, zy);
    return screen;
}

// Undoes the perspective at the given depth, so the viewport's centre yields 0 for x and y, and
// then applies space. Uses the viewport size stored by Open.
Vector3 ShardBook::IntoParticleSpace(const Matrix4& space, float x, float y, float depth) const
{
    Vector3 point{(x - viewportWidth / 2) * depth / focalLength, (y - viewportHeight / 2) * depth / focalLength, depth};
    space.TransformPoint(point);
    return point;
}

void ShardBook::PlaceParticles(const Matrix4& screen, const Vector3& glowPoint, float seconds)
{
    // The inverse of the screen's transform 0, so the particles keep the unturned view.
    Matrix4 space = screen;
    // A rigid inverse is enough because the matrix holds just a rotation and shifts; the zoom goes
    // through SetScreenTransform. A scale put into transform 0 would break this.
    space.InvertRigid();
    // Lies on the glow's line of sight, a tenth deeper than the outline.
    const Vector3 direction = IntoParticleSpace(space, glowPoint.x, glowPoint.y, 1.1f * glowPoint.z);
    const float spread = 1.25f - 0.65f * progress;
    placedOutline.Clear();
    for (std::int32_t i = 0; i < outline.points.count; ++i) {
        const PathPoint& q = outline.points[i];
        // Outline points are relative to (512, 256). The first, at x 598, is 86 right of the
        // centre and so 102 left of the glow; spread makes that 127.5 at progress 0 and 61.2 at
        // progress 1, drawing the outline inwards.
        const float x = glowPoint.x + (q.x + centre.x - 512 - glowPoint.x) * spread;
        const float y = glowPoint.y + (q.y + centre.y - 256 - glowPoint.y) * spread;
        const Vector3 placed = IntoParticleSpace(space, x, y, glowPoint.z);
        placedOutline.AddPointV3(&placed);
    }
    GlowShader* shaders[] = {&flares, &streaks};
    const float speeds[] = {1400, 4000};
    for (std::int32_t k = 0; k < 2; ++k) {
        shaders[k]->SetCenter(0, 0, 0);
        shaders[k]->SetPath(&placedOutline, 0, 0);
        shaders[k]->SetDirectionFromPoint(direction.x, direction.y, direction.z, true);
        shaders[k]->SetSpeed(speeds[k], speeds[k]);
        // Progress is 0 until the dive, yet the emitter is updated during the opening too, so its
        // particles are already under way when they fade in.
        emitter.SetGroupAlpha(k, progress);
    }
    emitter.Update(seconds);
}

void ShardBook::Render()
{
    if (state < 0)
        return;
    backdrop.Render();
    book.Render();
    page.Render();
    shardGlow.Render();
    ShaderManager* shader = ShaderManager::Instance();
    // This projection is for the emitter alone and has to be undone before the curtain, which
    // comes last to cover everything.
    Matrix4 projection;
    SetScreenProjection(focalLength, 100, 800000, projection);
    shader->SetTransform(1, projection, false);
    emitter.Render();
    shader->RestoreTransform(1);
    curtain.Render();
}
