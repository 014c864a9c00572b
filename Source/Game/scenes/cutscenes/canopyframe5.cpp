/*
 * Throws bolts at a steady rate from one figure to the other, with sparks at each hit, and redraws
 * a coloured strip over the picture. The order in Update matters: bolts are launched from where
 * the figures stood after the last update, then the zoom centre moves, then the figures, and then
 * the veil is built from both the zoom centre and the enchantress's alpha. New bolts need the
 * running state, while the pool is updated regardless.
 */
#include "Game/scenes/cutscenes/canopyframe5.h"

#include "Game/effects/effecthelpers.h"
#include "Game/scenes/cutscenes/frameeffects.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"

#include <cmath>
#include <tuple>

// The scale is that of the prince's sprite, so lengths and speeds are given in his picture's
// pixels. The centre is zero because ThrowBolts supplies the place of each spark, at the bolt's
// far end.
void CanopyFrame5::SetUpSparks(float scale)
{
    SetShaderImage(sparkShader, "lava");
    sparkShader.SetPivot(0.5f, 0.5f);
    sparkShader.SetBlend(0, additiveTinted);
    sparkShader.SetLife(0.4f, 0.9f);
    sparkShader.SetCenter(0, 0, 0);
    sparkShader.SetSphere(2 * scale, false);
    sparkShader.SetDirectionFromPoint(0, 0, 0, true);
    sparkShader.SetSpeed(40 * scale, 300 * scale);
    sparkShader.SetAcceleration(0, 0, 30 * scale, 100 * scale);
    sparkShader.SetDrag(0, 1);
    sparkShader.SetAlignToMotion(true);
    sparkShader.SetSize(0.1f * scale, 0.3f * scale);
    sparkShader.SetColors(0xFFFFBCB1, 0xFFA7E5FF);
    AddKeys(sparkShader, &ParticleShader0::AddAlphaKey, {{0, 1}, {0.8f, 1}, {1, 0}});
    sparks.Reset();
    sparks.SetShader(0, &sparkShader);
    sparks.SetDepth(8);
    depthLayers.Add(&sparks);
}

void CanopyFrame5::Load(float newStart, float newEnd)
{
    ICutsceneFrame::Load(newStart, newEnd);
    camera.focalLength = 800;
    FrameSprite& panel = AddSprite("cs.canopy.panel1", 3, backLayers, 1);
    panel.sprite.SetAnchor(0.5f, 0.5f);
    panel.position.Set(768, 512, 0);
    panel.scaleX = 3;
    panel.scaleY = 3;
    panel.alpha0 = 1;
    // The order matters: with the panel at 0, it gives the figures the indices that
    // enchantressIndex and princeIndex expect.
    for (auto [image, x, depth] : {std::tuple{"cs.canopy.enchantress5", 768.0f, 2.0f},
                                   std::tuple{"cs.canopy.prince5", 512.0f, 0.0f}}) {
        FrameSprite& figure = AddSpriteInDepth(image, 3, x, 256, 40000, depth);
        // A second, additive layer, whose alpha1 MoveFigures drives for the flashes.
        figure.sprite.SetBlend(1, additiveBlend);
        figure.sprite.SetAnchor(0.5f, 0.5f);
        figure.alpha0 = 1;
    }

    bolts.Create(boltPool, 5);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i) {
        Lightning* bolt = bolts.elements[i];
        bolt->Stop();
        bolt->SetDepth(5);
        depthLayers.Add(bolt);
    }
    ribbons.Clear();
    for (std::int32_t i = 0; i < 2; ++i) {
        Ribbon& ribbon = *ribbons.Add();
        ribbon.Reset();
        ribbon.SetBlend(additiveVertexColour);
        ribbon.SetDepth(2);
        backLayers.Add(&ribbon);
    }
    SetUpSparks(sprites[princeIndex].scaleX);
    boltAccumulator = 0;
    boltCount = 0;
    flashTimer = 0;
    MarkLoaded();
}

void CanopyFrame5::ThrowBolts(float seconds)
{
    // Whole bolts are taken out and the fraction is carried over: updates of 0.02 seconds add 0.6
    // each, so the first throws none and the second, at 1.2, throws one and keeps 0.2.
    boltAccumulator += boltsPerSecond * seconds;
    const auto due = static_cast<std::int32_t>(boltAccumulator);
    boltAccumulator -= static_cast<float>(due);
    const FrameSprite& enchantress = sprites[enchantressIndex];
    const FrameSprite& prince = sprites[princeIndex];
    for (std::int32_t j = 0; j < due; ++j) {
        Lightning* bolt = bolts.Acquire();
        // When the pool has no bolt to give, the rest of this update's bolts are dropped, not
        // owed, since they have already left the accumulator.
        if (!bolt)
            return;
        // Even counts start on the left, odd ones on the right; boltCount grows only for bolts
        // thrown, so an empty pool does not upset the turns.
        const Vector3 hand = boltCount % 2 == 0 ? Vector3{-240 * enchantress.scaleX, 0, 0}
                                                : Vector3{192 * enchantress.scaleX, 78 * enchantress.scaleY, 0};
        const Vector3 from = enchantress.position + hand;
        const float r1 = globalRng.NextFloat() * 512 - 256;
        const float r2 = globalRng.NextFloat() * 236 - 128;
        // Hits are offset from the prince's position by -338 to -102 in x and -236 to 276 in y,
        // before his turn and scale are applied.
        Vector3 reach{r2 - 210, r1 + 20, 0};
        Vector3::RotateAroundAxis(prince.rotation, Vector3{0, 0, 1}, reach);
        const Vector3 to = prince.position + reach * prince.scaleX;
        bolt->Build(&from, &to, 0xFFFF7855, 0xFF7EFAFF, 0.4f, 1, 2, 0.1f, 0, true);
        bolt->SetWidth(6 * enchantress.scaleX, enchantress.scaleX);
        bolt->SetFadeTimes(0.03f, 0.03f);
        bolt->SetFlareAlpha(0.5f);
        bolt->SetDepth(5);
        for (std::int32_t k = 0; k < sparksPerBolt; ++k)
            sparks.AddParticleAt(0, &to, 0.01f * static_cast<float>(j));
        ++boltCount;
    }
}

float CanopyFrame5::NextFlash(float seconds)
{
    // The timer starts at 0, so the first call with time elapsed flashes at once. Each flash sets
    // a new gap of 0.01 to 0.1 seconds, and a call gives at most one.
    flashTimer -= seconds;
    if (flashTimer >= 0)
        return 0;
    const float flash = 0.5f + 0.5f * globalRng.NextFloat();
    flashTimer = 0.01f + 0.09f * globalRng.NextFloat();
    return flash;
}

void CanopyFrame5::MoveFigures(float p, float t, float flash, float seconds)
{
    for (std::int32_t i = 0; i < sprites.count; ++i) {
        FrameSprite& s = sprites[i];
        s.alpha0 = Clamped01(t / 0.1f);
        // The panel at 0 takes no flash. Between flashes the figures' alpha1 fades, to 0.6 of
        // itself in a 0.01 second update; at 0.025 seconds or longer it drops to 0, the clamp
        // catching negative factors.
        if (i > 0)
            s.alpha1 = flash > 0 ? flash : Clamped01(s.alpha1 * (1 - 40 * seconds));
    }
    sprites[enchantressIndex].rotation = veilTurn * p;
    FrameSprite& prince = sprites[princeIndex];
    const float q = EaseOut(p);
    Vector3 place;
    Unproject(512 - 152 * q, 256 - 128 * q, 40000, place);
    prince.position = place;
    prince.rotation = DegToRad(12) * q;
}

void CanopyFrame5::BuildVeil(float t)
{
    Ribbon& veil = ribbons[0];
    const float cx = ScreenWidth() / 2;
    const float cy = ScreenHeight() / 2;
    const float cosA = std::cos(veilTurn);
    const float sinA = std::sin(veilTurn);
    // A screen point moved with the zoom centre, then turned and enlarged about the centre.
    auto place = [&](float x, float y) {
        const float dx = x + (zoomCentre.x - cx) - cx;
        const float dy = y + (zoomCentre.y - cy) - cy;
        return Vector3{cx + 1.25f * (dx * cosA + dy * sinA), cy + 1.25f * (dy * cosA - dx * sinA), 0};
    };
    const float alpha = sprites[enchantressIndex].alpha0 * 0.4f;
    const std::uint32_t c1 = Color::WithAlpha(0x300089, alpha);
    const std::uint32_t c2 = Color::WithAlpha(0xD085FF, alpha);
    veil.BeginVertices(2, veilColumns);
    for (std::int32_t j = 0; j < veilColumns; ++j) {
        const float u = static_cast<float>(j) / (veilColumns - 1);
        const float x = u * ScreenWidth();
        // One colour cycle spans the width, so both edges match; time moves it on by 1.5 cycles a
        // second.
        const std::uint32_t colour = Color::Lerp(c1, c2, RaisedCosine(twoPi * u + 3 * pi * t));
        SetRibbonColumn(veil, j, place(x, 0), place(x, 768), 0, 0, colour);
    }
    veil.EndVertices();
    veil.Upload();
}

void CanopyFrame5::Update(float seconds)
{
    const float p = Progress();
    const float t = LocalTime();
    timer += seconds;
    if (StartReached()) {
        Activate();
        zoom = 1;
    }
    if (state == 1)
        ThrowBolts(seconds);
    if (t > 0) {
        zoomWeight = 1;
        const float cx = ScreenWidth() / 2;
        const float cy = ScreenHeight() / 2;
        zoomCentre.Set(cx + p * (540 - cx), cy + p * (128 - cy), 0);
        Shake(0.2f);
    }
    MoveFigures(p, t, NextFlash(seconds), seconds);
    for (std::int32_t i = 0; i < bolts.elements.count; ++i)
        bolts.elements[i]->Update(seconds);
    BuildVeil(t);
    StopAfterEnd();
    sparks.Update(seconds);
    CommitSprites();
}
