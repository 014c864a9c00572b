/*
 * Shows the hint button as a round glass in a turning frame: glowing when a hint is ready, and
 * otherwise put together from shards while the hint recharges. Setup takes its starting look from
 * the profile, and Update compares the profile with the remembered ready and hintsUsed to catch a
 * hint being used or restored. A single activity value drives both the gears and the frame. The
 * glass's alpha decides how much of the shards shows, so the ready or recharging step runs before
 * the shards are placed. Update clears clicked, so a click must be read after HandleInput and
 * before the next Update.
 */
#include "Game/gameui/uimirror.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/closeup.h"
#include "Game/core/players.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* art = "ui_inventory";
constexpr float glassSize = 64;
constexpr float gearsOriginX = 48;
constexpr float gearsOriginY = 760;

// Shards: 32 x 32 cells in three columns, each placed at the centre + (16, 16) + its offset.
constexpr std::int32_t shardCount = 6;
constexpr std::int32_t shardColumns = 3;
constexpr float shardCell = 32;
// The first shard, for example, rests at the centre + (8, -15).
constexpr float shardOffsets[shardCount][2] = {{-8, -31}, {-1, -22}, {-2, 0}, {-25, 0}, {-32, -9}, {-31, -31}};
constexpr float shardTurn = DegToRad(16);
constexpr float shardFlySeconds = 2;
constexpr float shardChimeAlpha = 0.75f;

// Sparks: six inside the glass, two by the gears.
constexpr std::int32_t sparksCount = 8;
constexpr std::int32_t innerSparks = 6;
constexpr float innerStartRadius = 32;
constexpr float bounceRadius = 38;
constexpr std::int32_t bouncePlanes = 16;
constexpr float sparksScale = 0.75f;
constexpr float innerBurst[4][2] = {{7, 14}, {0.2f, 0.6f}, {1.4f, 2.2f}, {250, 750}}; // count, spacing, life, speed
constexpr float outerBurst[4][2] = {{4, 6}, {0.1f, 0.3f}, {1, 1.8f}, {250, 450}};
struct OuterSparks {
    float x, y, degrees;
};
constexpr OuterSparks outerSparks[2] = {{-56, -27, -10}, {-63, 23, 35}};

constexpr float glowRate = 20;
constexpr float lowDetailGlowRate = 10;
constexpr float glowRunAhead = 1.5f;
constexpr std::int32_t shatterParticles = 50;
constexpr float shatterSpacing = 0.0008f;

constexpr float pulseRate = 1.2566371f; // a 5-second cycle
// The two rates differ, with periods of 12.5 and about 8.3 seconds, so the glints drift along a
// winding path and not a straight line.
constexpr float wobbleRateX = 0.50265485f;
constexpr float wobbleRateY = 0.75398225f;
// At full activity a turn takes 100 seconds at the calm rate and 12.5 at the busy one.
constexpr float calmTurn = -0.06283186f; // radians per second of the frame
constexpr float busyTurn = -0.50265485f;
constexpr float lockFadeSeconds = 0.15f;
constexpr float hoverFadeSeconds = 0.15f;
constexpr float pictureInSeconds = 0.3f;
constexpr float pictureOutSeconds = 0.6f;
constexpr float pictureSize = 58;
constexpr float pictureMaxScale = 1.2f;
constexpr std::uint32_t pictureTop = 0xFF9155;
constexpr std::uint32_t pictureBottom = 0x6C4EF0;
constexpr std::uint32_t backingTop = 0x292B3B;
constexpr std::uint32_t backingBottom = 0x161323;
constexpr float mouseOverRecent = 0.3f;
constexpr float restoredRecent = 2;

// All layers share one centre and a centred anchor, so they stay aligned whatever the size of
// their art.
void SetArt(Sprite& sprite, float x, float y, float size)
{
    sprite.SetImageRect(FindTexture(art), x, y, size, size);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetPosition(UIMirror::centerX, UIMirror::centerY, 0);
}

// The committed quad's top and bottom corners take the colours; each keeps its alpha.
void TintCorners(Sprite& sprite, std::uint32_t top, std::uint32_t bottom)
{
    // Works on committed vertices, so it has to follow Commit. The tints have no bits in the top
    // byte, which leaves the alpha alone: 0x80FFFFFF with 0xFF9155 becomes 0x80FF9155.
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        sprite.GetVertex(0, corner, &vertex);
        vertex.colour = (vertex.colour & 0xFF000000u) | (corner < 2 ? top : bottom);
        sprite.SetVertex(0, corner, vertex);
    }
}

void AddSource(ParticleEmitter& emitter, float rate)
{
    // Equal minimum and maximum make the source emit at a steady rate.
    const Vector2 rates{rate, rate};
    const Vector2 noDelay{0, 0};
    emitter.AddSource(0, &rates, &noDelay);
}
} // namespace

UIMirror::UIMirror() : mouse(InputDevicePool::Instance()->GetMouse()) {}

UIMirror::~UIMirror() = default;

void UIMirror::Stop()
{
    pulseClock = wobbleClock = 0;
    state = -1;
    hover = pressed = -1;
}

// The glass's alpha must be set before the shards and the glow, because both read it for their own
// first alpha.
void UIMirror::Setup()
{
    PlayerProfile& profile = *GetCurrentProfile();
    pulseClock = wobbleClock = 0;
    state = 0;
    sparkCountdown = 0;
    hover = pressed = -1;
    clicked = false;
    hoverFade = 0;
    frameAngle = 0;
    activity = 1;
    // Starting from the profile's present values keeps old events quiet: no restored sound for a
    // hint that was already ready, and no shatter for hints used before.
    ready = profile.IsHintReady();
    hintsUsed = profile.GetStats()->gameHintsUsed;
    SetUpArt();
    // A hint that is ready on entry shows its full glass at once instead of fading it in.
    calmFade = ready ? 1.0f : 0.0f;
    glass.SetAlpha(0, calmFade);
    gears.Setup(PanelGears::Group::mirror, gearsOriginX, gearsOriginY);
    SetUpShards();
    SetUpSparks();
    SetUpGlow();
    SetUpShatter();
}

void UIMirror::SetUpArt()
{
    SetArt(frame, 224, 128, 110);
    SetArt(glass, 928, 320, glassSize);
    SetArt(glintA, 444, 128, 110);
    SetArt(glintB, 444, 128, 110);
    glintA.SetAlpha(0, 0);
    glintB.SetAlpha(0, 0);
    SetArt(front, 334, 128, 110);
    // Covers the same art cell as the glass, but tinted, and serves as the ground behind the
    // picture.
    SetArt(backing, 928, 320, glassSize);
    backing.SetBlend(0, tintedBlend);
    backing.SetAlpha(0, 0);
    SetArt(lock, 960, 384, 64);
    lock.SetAlpha(0, 0);
    picture.SetImageRect(nullptr, 0, 0, 1, 1);
    picture.SetBlend(0, vertexColourBlend);
    picture.SetAnchor(0.5f, 0.5f);
    picture.SetPosition(centerX, centerY, 0);
    picture.SetAlpha(0, 0);
    picture.SetVisible(false);
    pictureRequested = false;
    pictureAlpha = 0;
}

void UIMirror::SetUpShards()
{
    shards.Clear();
    for (std::int32_t i = 0; i < shardCount; ++i) {
        MirrorShard& shard = *shards.Add();
        // The index runs along the rows: shard 4 is column 1, row 1, so its cell starts at (960,
        // 288).
        shard.sprite.SetImageRect(FindTexture(art), 928 + shardCell * static_cast<float>(i % shardColumns),
                                  256 + shardCell * static_cast<float>(i / shardColumns), shardCell, shardCell);
        shard.sprite.SetAnchor(0.5f, 0.5f);
        shard.x = centerX + 16 + shardOffsets[i][0];
        shard.y = centerY + 16 + shardOffsets[i][1];
    }
    // The shards already back show at once, without their chimes.
    PlaceShards(false);
}

void UIMirror::SetUpSparks()
{
    sparks.Clear();
    const Vector3 axis{0, 0, 1};
    for (std::int32_t i = 0; i < innerSparks; ++i) {
        Sparks& effect = *sparks.Add();
        const float t = globalRng.RandomFloat(0, twoPi);
        // The sine is subtracted because y grows downward on the screen.
        const Vector3 origin{centerX + innerStartRadius * std::cos(t), centerY - innerStartRadius * std::sin(t), 0};
        // Each spark effect aims at the centre of the glass, up to 30 degrees off, from a point on
        // the circle of radius 32.
        Vector3 direction = Normalized(Vector3{centerX, centerY, 0} - origin);
        Rotate2D(DegToRad(globalRng.RandomFloat(-30, 30)), direction.x, direction.y);
        effect.Start(&origin, &direction, &axis, DegToRad(globalRng.RandomFloat(5, 15)), DegToRad(10));
        effect.SetScale(sparksScale);
        // Planes round the glass, facing in, keep the sparks inside the frame.
        for (std::int32_t j = 0; j < bouncePlanes; ++j) {
            // Sixteen planes stand 22.5 degrees apart at radius 38, just outside the circle the
            // sparks start from.
            const float a = twoPi * static_cast<float>(j) / bouncePlanes;
            const Vector3 point{centerX + bounceRadius * std::cos(a), centerY + bounceRadius * std::sin(a), 0};
            const Vector3 normal{-std::cos(a), -std::sin(a), 0};
            effect.AddEmitPoint(&point, &normal);
        }
    }
    // These must be added after the inner ones, since BurstSparks tells the two kinds apart by
    // index.
    for (const OuterSparks& place : outerSparks) {
        Sparks& effect = *sparks.Add();
        const Vector3 origin{centerX + place.x, centerY + place.y, 0};
        const float a = DegToRad(place.degrees);
        const Vector3 direction{std::cos(a), -std::sin(a), 0};
        effect.Start(&origin, &direction, &axis, DegToRad(globalRng.RandomFloat(15, 20)), DegToRad(10));
        effect.SetScale(sparksScale);
        // A plane at the glass's left edge, facing left, turns back the sparks that fly right from
        // the gears.
        const Vector3 point{centerX - glassSize / 2, centerY, 0};
        const Vector3 left{-1, 0, 0};
        effect.AddEmitPoint(&point, &left);
    }
}

void UIMirror::SetUpGlow()
{
    StartPictureShader(glowShader, "fire7", additiveTinted, 2.5f, 2.8f);
    glowShader.SetPivot(0, 0.5f);
    SetEmissionBox(glowShader, centerX - 10, centerY - 10, 20, 20, true);
    SetScreenSpin(glowShader, 0, twoPi, 0, 0);
    glowShader.SetColors(0xFFDF5011, 0xFF7757DF);
    AddKeys(glowShader, glowShader.alphaCurve, {{0, 0}, {0.8f, 0.6f}, {1, 0}});
    AddKeys(glowShader, glowShader.sizeCurve, {{0, 0.2f}, {1, 0.35f}});
    glow.Reset();
    glow.SetShader(0, &glowShader);
    glow.SetGroupAlpha(0, glass.GetAlpha(0));
}

void UIMirror::SetUpShatter()
{
    ImageInfo cells;
    // The falling pieces use the same six cells as the shards, in three columns and two rows.
    cells.Set(FindTexture(art), 928, 256, static_cast<std::int32_t>(shardCell), static_cast<std::int32_t>(shardCell),
              shardCount, shardColumns, shardCount / shardColumns);
    struct Fall {
        float accelerationMin, accelerationMax, lifeMin, lifeMax, sizeMin, sizeMax;
        std::int32_t blend0, blend1;
    };
    // Two layers fall together: small pieces, and larger ones that are pulled down harder and may
    // live longer.
    constexpr Fall falls[2] = {{200, 230, 1.8f, 3, 0.2f, 0.4f, 4, 0}, {250, 320, 1.8f, 7, 0.3f, 2.5f, alphaBlend, 4}};
    shatter.Reset();
    for (std::int32_t group = 0; group < 2; ++group) {
        ParticleShader0& shader = shatterShaders[group];
        const Fall& fall = falls[group];
        StartShaderAfresh(shader, fall.blend0, fall.lifeMin, fall.lifeMax);
        shader.SetImageInfo(&cells);
        SetEmissionBox(shader, centerX - glassSize / 2, centerY - glassSize / 2, glassSize, glassSize, true);
        // Pieces start anywhere in the glass's square and fly away from its centre before the
        // downward pull takes over.
        shader.SetDirectionFromPoint(centerX, centerY, 0, true);
        shader.SetSpeed(40, 160);
        shader.SetDrag(0, 10);
        SetScreenSpin(shader, 0, 0, -pi, pi);
        shader.SetAcceleration(0, 0, fall.accelerationMin, fall.accelerationMax);
        shader.SetSize(fall.sizeMin, fall.sizeMax);
        shader.SetBlend(1, fall.blend1);
        shader.SetPhase(0, 1);
        AddKeys(shader, shader.alphaCurve, {{0, 1}, {1, 0}});
        AddKeys(shader, shader.glowCurve, {{0, 0}, {0.07f, 1}, {0.14f, 0}});
        shatter.SetShader(group, &shader);
    }
}

// Only records hover, press and click; Update does the visible part. A click is noted whether or
// not a hint is ready.
void UIMirror::HandleInput()
{
    if (state < 0)
        return;
    const bool wasOn = hover == 0;
    hover = -1;
    float pointer[2] = {static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
                        static_cast<float>(mouse->GetAxis(MouseDevice::axisY))};
    ScreenToWorld(pointer);
    if (glass.HitTest(pointer[0], pointer[1])) {
        if (!wasOn) {
            // The pulse restarts at its peak, since cos(0) is 1, so the hover glint answers at
            // full brightness.
            pulseClock = 0;
            // Skipped while a recent one is found, so moving back and forth over the edge does not
            // stack the sound.
            if (CountPlayingSample("sfx.mouseover", mouseOverRecent) == 0)
                PlaySfx("sfx.mouseover", 0);
        }
        hover = 0;
        mouse->SetCursor(ButtonView::hoverCursor, GetDepth());
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            pressed = 0;
        // Needs a press that began on the glass. The pointer may leave and return in between, as
        // long as the button stays down.
        if (mouse->WasReleased(MouseDevice::buttonLeft) && pressed == 0)
            clicked = true;
    } else {
        mouse->ClearUnsetCursor();
    }
    // Must come after the release test above: in the frame of the release the button is already
    // up, and clearing earlier would lose the click.
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        pressed = -1;
}

// Has to be called before each Update for as long as the picture should stay, because FadePicture
// drops the request every time.
void UIMirror::ShowPicture(ITexture* texture, float x, float y, float width, float height)
{
    // Written as a negated comparison so that a NaN size is refused too, along with zero and
    // negative ones.
    if (state < 0 || !texture || !(width > 0) || !(height > 0))
        return;
    // Fits the picture into 58 by 58 without enlarging it beyond 1.2. A 116 by 58 picture gets
    // 0.5; a 20 by 20 one would get 2.9 and is held at 1.2.
    const float scale = std::min({pictureSize / width, pictureSize / height, pictureMaxScale});
    picture.SetImageRect(texture, x, y, width, height);
    picture.SetBlend(0, tintedBlend);
    picture.SetAnchor(0.5f, 0.5f);
    picture.SetScale(scale, scale);
    picture.SetPosition(centerX, centerY, 0);
    picture.SetVisible(true);
    pictureRequested = true;
}

void UIMirror::Update(float seconds)
{
    // Cleared before the state check, so that a click cannot linger after Stop.
    clicked = false;
    if (state < 0)
        return;
    PlayerProfile& profile = *GetCurrentProfile();
    pulseClock += seconds;
    wobbleClock += seconds;
    if (profile.GetStats()->gameHintsUsed > hintsUsed) {
        hintsUsed = profile.GetStats()->gameHintsUsed;
        Shatter();
    }
    // Compares with last frame's ready, so it must come before ready is refreshed.
    if (!ready && profile.IsHintReady() && CountPlayingSample("sfx.hintrestored", restoredRecent) == 0)
        PlaySfx("sfx.hintrestored", 0);
    ready = profile.IsHintReady();
    if (ready)
        ShowReady(seconds);
    else
        ShowRecharging(seconds);
    // Both branches can overshoot: growth passes 1, and a frame longer than 0.2 seconds takes the
    // decay below 0.
    activity = Clamped01(activity);
    PlaceShards(true);
    for (std::int32_t i = 0; i < sparks.count; ++i)
        sparks[i].Update(seconds);
    glow.Update(seconds);
    shatter.Update(seconds);
    gears.SetSpeedFactor(activity);
    gears.Update(seconds);
    TurnFrame(seconds);
    FadeLock(seconds);
    FadePicture(seconds);
}

void UIMirror::Shatter()
{
    // The pairs are slightly staggered, from 0 up to 49 * 0.0008 = 0.0392.
    for (std::int32_t i = 0; i < shatterParticles; ++i)
        for (std::int32_t group = 0; group < 2; ++group)
            shatter.AddParticle(group, static_cast<float>(i) * shatterSpacing);
}

void UIMirror::ShowReady(float seconds)
{
    // Recharging removes the source, so this runs once on each return to ready. Advancing by 1.5
    // makes the glow appear already developed.
    if (glow.GetSourceCount() == 0) {
        AddSource(glow, IsLowDetail() ? lowDetailGlowRate : glowRate);
        glow.Advance(glowRunAhead);
    }
    // On hover the calm glint goes in a quarter of a second while the other comes in within 0.15.
    // Off it they return more slowly, in 1 and 0.5 seconds.
    if (hover == 0) {
        calmFade -= 4 * seconds;
        hoverFade += seconds / hoverFadeSeconds;
    } else {
        calmFade += seconds;
        hoverFade -= 2 * seconds;
    }
    calmFade = Clamped01(calmFade);
    hoverFade = Clamped01(hoverFade);
    const float wave = std::cos(pulseClock * pulseRate);
    // Below a cosine of -0.25 the pulse rests at 0, so glintA stays at its lowest factor, 0.6, for
    // part of each cycle before rising to 1.
    const float pulse = Clamped01(0.2f + 0.8f * wave);
    const float wobbleX = 2 * std::sin(wobbleClock * wobbleRateX);
    const float wobbleY = 2 * std::sin(wobbleClock * wobbleRateY);
    for (Sprite* glint : {&glintA, &glintB})
        glint->SetPosition(centerX + wobbleX, centerY + wobbleY, 0);
    glintA.SetAlpha(0, (0.6f + 0.4f * pulse) * calmFade);
    glintB.SetAlpha(0, (0.8f + 0.15f * wave) * hoverFade);
    glow.SetGroupAlpha(0, Clamped01(glow.GetGroupAlpha(0) + 2 * seconds));
    glass.SetAlpha(0, glass.GetAlpha(0) + 2 * seconds);
    // Growth speeds up with the value itself; the added 0.05 lets it start from 0.
    activity += seconds * (activity + 0.05f) * 4;
}

// Everything that marks readiness is cut at once, not faded, so the glass is gone in the frame in
// which the shatter starts.
void UIMirror::ShowRecharging(float seconds)
{
    calmFade = hoverFade = 0;
    glintA.SetAlpha(0, 0);
    glintB.SetAlpha(0, 0);
    glass.SetAlpha(0, 0);
    glow.ClearSources();
    glow.KillAll();
    glow.SetGroupAlpha(0, 0);
    sparkCountdown -= seconds;
    // Setup leaves the countdown at 0, so recharging opens with a burst; later ones follow after 1
    // to 5 seconds. Each sets activity to 1, which gives the gears and the frame a jolt.
    if (sparkCountdown < 0) {
        activity = 1;
        sparkCountdown = 1 + 4 * globalRng.NextFloat();
        BurstSparks();
    }
    // Decays in proportion to what is left, so the jolt is strong at first and then dies away
    // smoothly.
    activity -= seconds * activity * 5;
}

// Starting at a random effect, the first one with no sparks alive bursts.
void UIMirror::BurstSparks()
{
    const std::int32_t first = globalRng.RandomRange(0, sparksCount - 1);
    // Wraps around the list, so from 6 it tries 6, 7, 0 and so on. If every effect still has live
    // sparks, nothing bursts.
    for (std::int32_t n = 0; n < sparks.count; ++n) {
        const std::int32_t i = (first + n) % sparks.count;
        if (sparks[i].GetLiveCount() > 0)
            continue;
        const float(&burst)[4][2] = i < innerSparks ? innerBurst : outerBurst;
        sparks[i].Emit(burst[0], burst[1], burst[2], burst[3]);
        return;
    }
}

// Derives each shard's place purely from the hint timer, so nothing has to be stored between
// frames except the sprite's alpha for the chime. Shard i is fully home when progress reaches i +
// 1.
void UIMirror::PlaceShards(bool chime)
{
    PlayerProfile& profile = *GetCurrentProfile();
    const float recharge = GetHintRechargeSeconds();
    const float progress = (1 - profile.GetHintTimer() / recharge) * shardCount;
    const float perShard = recharge / shardCount;
    // A flight never takes longer than a shard's own share of the recharge, so one lands before
    // the next sets off.
    const float flight = std::min(perShard, shardFlySeconds);
    // Shards stay fully visible until the glass reaches an alpha of a third, and are gone when it
    // is opaque.
    const float shown = Clamped01((1 - glass.GetAlpha(0)) * 1.5f);
    for (std::int32_t i = 0; i < shards.count; ++i) {
        MirrorShard& shard = shards[i];
        // With a 60-second recharge each shard has 10 seconds and flies for the last 2. After 9
        // seconds progress is 0.9, so shard 0 gets (10 * -0.1 + 2) / 2 = 0.5, a scale of 1.25 and
        // a turn of 4 degrees.
        const float k = Clamped01((perShard * (progress - static_cast<float>(i) - 1) + flight) / flight);
        const float j = 1 - k;
        const float alpha = shown * k;
        // The sprite still holds last frame's alpha, so the chime sounds only in the frame that
        // crosses 0.75. It must be tested before SetAlpha below.
        if (chime && shard.sprite.GetAlpha(0) < shardChimeAlpha && alpha >= shardChimeAlpha)
            PlaySfx("sfx.hintshard", 0);
        shard.sprite.SetScale(j * j + 1, j * j + 1);
        shard.sprite.SetRotation(j * j * shardTurn);
        shard.sprite.SetAlpha(0, alpha);
        shard.sprite.SetPosition(shard.x, shard.y, 0);
        shard.sprite.Commit();
    }
}

void UIMirror::TurnFrame(float seconds)
{
    // Hovering a ready glass turns the frame as fast as recharging does; activity then scales the
    // rate, so between bursts the frame nearly stops.
    frameAngle += seconds * (ready && hover != 0 ? calmTurn : busyTurn) * activity;
    frame.SetRotation(frameAngle);
    // These sprites were changed by the steps before this one, so the frame must be turned after
    // them for one commit to carry it all.
    for (Sprite* sprite : {&frame, &glass, &glintA, &glintB, &front})
        sprite->Commit();
}

void UIMirror::FadeLock(float seconds)
{
    const float change = seconds / lockFadeSeconds;
    // The lock shows while a close-up is open and takes 0.15 seconds to come or go.
    lock.SetAlpha(0, lock.GetAlpha(0) + (IsCloseUpOpen() ? change : -change));
    lock.Commit();
}

// The picture stays only while it is asked for every frame; it fades in and out.
void UIMirror::FadePicture(float seconds)
{
    pictureAlpha = Clamped01(pictureAlpha + (pictureRequested ? seconds / pictureInSeconds : -seconds / pictureOutSeconds));
    const float shade = 1 - pictureAlpha;
    picture.SetAlpha(0, pictureAlpha);
    // The ground runs ahead of the picture: at a picture alpha of 0.5 it already has 0.75.
    backing.SetAlpha(0, 1 - shade * shade);
    picture.Commit();
    backing.Commit();
    // Repeated each frame, after both commits, because the tint lives in the committed vertices.
    TintCorners(picture, pictureTop, pictureBottom);
    TintCorners(backing, backingTop, backingBottom);
    pictureRequested = false;
    // Visibility follows the fade and not the request, so the last picture remains drawn until it
    // has faded out.
    picture.SetVisible(pictureAlpha > 0);
}

void UIMirror::Render()
{
    if (state < 0)
        return;
    glow.Render();
    gears.Render();
    for (std::int32_t i = 0; i < sparks.count; ++i)
        sparks[i].Render();
    for (std::int32_t i = 0; i < shards.count; ++i)
        shards[i].sprite.Render();
    // The backing goes over the glass and glints to hide them behind the picture. The lock, the
    // front and the falling pieces then cover the picture, in that order.
    for (Sprite* sprite : {&frame, &glass, &glintA, &glintB, &backing})
        sprite->Render();
    if (picture.IsVisible())
        picture.Render();
    lock.Render();
    front.Render();
    shatter.Render();
}
