/*
 * Fades an arrow sprite in and out at a pivot plus an offset and answers hits only while it is
 * shown. Setup comes first, as Show works only from the state 0 it leaves; Place sets size and
 * visibility, and Update moves and fades the sprite.
 */
#include "Game/puzzles/rotateui.h"

#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"

namespace {

constexpr const char* sheetName = "ui_inventory";
constexpr float cellX = 0;
constexpr float cellY = 384;
constexpr float cellSize = 128;
constexpr std::int32_t glowPass = 1;

} // namespace

void RotateUI::Setup()
{
    // Stopping first means a missing sheet leaves state -1, in which Show and Hide do nothing.
    Stop();
    ITexture* sheet = FindTexture(sheetName);
    if (!sheet)
        return;
    sprite.SetImageRect(sheet, cellX, cellY, cellSize, cellSize);
    sprite.SetBlend(glowPass, additiveBlend);
    sprite.SetAnchor(0.5f, 0.5f);
    sprite.SetScale(1, 1);
    sprite.SetAlpha(0, 0);
    sprite.SetVisible(false);
    pivot = {};
    offset = {};
    timer = 0;
    state = 0;
}

void RotateUI::Place(float x, float y, float size)
{
    offset = {x, y};
    if (sprite.image.frameWidth > 0) {
        // A size of 64 on a frame 128 wide scales by 0.5; a zero width keeps the old scale.
        const float scale = size / static_cast<float>(sprite.image.frameWidth);
        sprite.SetScale(scale, scale);
    }
    sprite.SetVisible(true);
}

void RotateUI::Show()
{
    if (state != 0)
        return;
    state = 1;
    timer = 0;
}

void RotateUI::Hide()
{
    if (state != 1)
        return;
    state = 2;
    timer = 0;
    // The picture goes at once, but Show is refused until Update has returned the state to 0.
    sprite.SetAlpha(0, 0);
}

void RotateUI::SetHighlight(bool on) { sprite.SetAlpha(glowPass, on ? shownAlpha : 0); }

bool RotateUI::HitTest(float x, float y) const { return state == 1 && sprite.visible && sprite.HitTest(x, y); }

void RotateUI::Render()
{
    if (IsActive() && sprite.visible)
        sprite.Render();
}

void RotateUI::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == 1 && timer > 0)
        sprite.SetAlpha(0, Clamped(sprite.GetAlpha(0) + seconds / fadeInSeconds, 0, shownAlpha));
    if (state == 2 && timer > 0) {
        const float alpha = sprite.GetAlpha(0) - seconds / fadeOutSeconds;
        sprite.SetAlpha(0, alpha);
        if (alpha <= 0) {
            state = 0;
            timer = 0;
        }
    }
    sprite.SetPosition(pivot.x + offset.x, pivot.y + offset.y, sprite.z);
    sprite.Commit();
}

void RotateUI::Stop()
{
    state = -1;
    timer = 0;
}
