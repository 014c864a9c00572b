/*
 * Runs the dartboard lock, with Update as the driver. HandleInput moves the aim target and hands a
 * ready dart to Throw, which fixes its landing point, sector and score; later updates fly it
 * there. The order within Update matters: UpdateDarts raises the missed flag, JudgeBoard acts on
 * it, and UpdateSkulls shows the resulting state. A dart goes from ready through flying, stuck and
 * falling back to ready. Skip and a winning board both set state 2, so saving and reporting happen
 * in one place.
 */
#include "Game/puzzles/dartpuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Resources/imageinfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::int32_t sectorValues[20] = {1, 0, 18, 0, 20, 0, 12, 0, 14, 0, 16, 0, 7, 0, 3, 0, 5, 0, 9, 0};
constexpr std::int32_t combination[3] = {20, 9, 7};

constexpr std::int32_t boardAct = 0;
constexpr std::int32_t flightAct = 3;
constexpr float bullRadius = 16;
constexpr float outerBullRadius = 32;
constexpr float boardRadius = 266;
constexpr float skullRadius = 290;
constexpr float flightStartDepth = 2000;
constexpr float flightEndDepth = 10000;
constexpr float swerveFactor = 4;
constexpr float fallAcceleration = 1500;
constexpr float fallDepth = 1024;
constexpr float missPause = 1.5f;
constexpr float wrongPause = 1;
constexpr float flashSeconds = 3;
constexpr float reticleFadeSeconds = 0.4f;
constexpr float reticleAlpha = 0.7f;
constexpr std::uint32_t reticleColour = 0xffff0000;

} // namespace

DartPuzzle::DartPuzzle() { camera.Reset(0, 0, 640); }

// Splits the circle into twenty wedges of 18 degrees. Screen y grows downward, hence boardY - y to
// make the angles run counter-clockwise. The point (686, 253) lies about 60 degrees up, and 60 /
// 18 truncates to wedge 3.
std::int32_t DartPuzzle::SectorAt(float x, float y)
{
    float angle = std::atan2(boardY - y, x - boardX);
    if (angle < 0)
        angle += twoPi;
    const auto sector = static_cast<std::int32_t>(angle * 180 / pi / 18);
    // A tiny negative angle can round up to a full turn, giving 20, one past the end of
    // sectorValues.
    return std::clamp(sector, 0, 19);
}

// Tests the rings from the centre outwards, so each needs only its outer limit. Beyond boardRadius
// the score is 0, which counts as a miss just like an odd wedge.
std::int32_t DartPuzzle::ScoreAt(float x, float y)
{
    const float d = std::hypot(x - boardX, y - boardY);
    if (d < bullRadius)
        return 100;
    if (d < outerBullRadius)
        return 50;
    if (d <= boardRadius)
        return sectorValues[SectorAt(x, y)];
    return 0;
}

void DartPuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);
    camera.Reset(static_cast<float>(GameProcess::GetScreenWidth()), static_cast<float>(GameProcess::GetScreenHeight()),
                 1024);

    SetupTextBox(scoreText, FindFont("font_titlebutton"), 0x24, 960, 270, 84, 60);
    scoreText.SetText(u"");
    scoreText.SetDepth(1);
    layers->Add(&scoreText);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);

    darts.Clear();
    SetWholeImage(reticle, FindTexture("puzzle.reticle"));
    reticle.SetBlend(0, tintedBlend);
    reticle.SetAnchor(0.5f, 0.5f);
    reticle.SetAlpha(0, 0);
    reticle.SetDepth(10);
    layers->Add(&reticle);

    AddSkulls();
    AddDarts();

    state = 0;
    swerveX = 653;
    aimTarget = Vector2{0, 0};
    aim = Vector2{640, 340};
    stateTimer = throwClock = phase1 = phase2 = 0;
    busyState = idle;
    solvedByPlay = false;
    LoadState(savedBlock);
}

void DartPuzzle::AddSkulls()
{
    skulls.Clear();
    ITexture* sheet = FindTexture("puzzle.skull");
    for (std::int32_t k = 0; k < skullCount; ++k) {
        DartPuzzleItem& item = *skulls.Add();
        // Skull k sits at 27 + 36k degrees, the middle of odd wedge 2k + 1: skull 1 is at 63
        // degrees, in wedge 3. Fly depends on this when it halves a sector.
        const float a = 0.15f * pi + 0.2f * pi * static_cast<float>(k);
        const float x = boardX + skullRadius * std::cos(a);
        const float y = boardY - skullRadius * std::sin(a);
        Sprite* cells[3] = {&item.skull, &item.lit, &item.glow};
        for (std::int32_t c = 0; c < 3; ++c) {
            Sprite& sprite = *cells[c];
            sprite.SetImageRect(sheet, static_cast<float>(64 * c), 0, 64, 128);
            sprite.SetAnchor(0.5f, 0.5f);
            sprite.SetPosition(x, y, 0);
            sprite.SetAlpha(0, c == 0 ? 1.0f : 0.0f);
            sprite.SetDepth(static_cast<float>(c + 1));
            layers->Add(&sprite);
        }
        item.glow.SetBlend(0, additiveBlend);
        item.state = DartPuzzleItem::resting;
        item.timer = 0;
    }
}

void DartPuzzle::AddDarts()
{
    ImageInfo frame;
    frame.SetWholeTexture(FindTexture("puzzle.dart"));
    for (std::int32_t i = 0; i < dartCount; ++i) {
        DartPuzzleDart& dart = *darts.Add();
        dart.x = dart.y = 0;
        dart.sector = dart.score = -1;
        dart.state = DartPuzzleDart::ready;
        dart.timer = 0;
        dart.sprite.SetImageInfo(&frame);
        dart.sprite.SetAnchor(0.875f, 0.5f);
        dart.sprite.SetAlpha(0, 0);
        dart.sprite.SetDepth(5);
        layers->Add(&dart.sprite);
    }
}

void DartPuzzle::Render()
{
    if (IsActive())
        background.Render();
}

void DartPuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void DartPuzzle::Skip()
{
    if (state != 1)
        return;
    state = 2;
    stateTimer = 0;
}

void DartPuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    // For half a second after a throw, and from lowestAim down, the target keeps its last value
    // and clicks throw nothing. A click with no dart ready does nothing either.
    if (state == 1 && throwClock > throwPause && y < lowestAim) {
        aimTarget = Vector2{x, y};
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            for (std::int32_t i = 0; i < darts.count; ++i) {
                if (darts[i].state == DartPuzzleDart::ready) {
                    Throw(darts[i]);
                    break;
                }
            }
        }
    }
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        busyState = idle;
}

// The dart goes to the reticle's position, sway included, not to the pointer. Alpha 0 marks a new
// flight for Fly, and clearing throwClock starts the pause before the next throw.
void DartPuzzle::Throw(DartPuzzleDart& dart)
{
    Vector3 at;
    reticle.GetPosition(&at);
    dart.state = DartPuzzleDart::flying;
    dart.timer = 0;
    dart.x = at.x;
    dart.y = at.y;
    dart.sprite.SetAlpha(0, 0);
    dart.sector = SectorAt(at.x, at.y);
    dart.score = ScoreAt(at.x, at.y);
    throwClock = 0;
    PlaySfx("sfx.throw", 0);
}

void DartPuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    stateTimer += seconds;
    throwClock += seconds;

    if (state == 0 && stateTimer > 0 && IsActDone(*this, boardAct)) {
        stateTimer = 0;
        state = 1;
        owner->ShowSkipMeter(true);
    }
    if (state == 1)
        Sway(seconds);
    // Runs once per solution, since it moves the state on to 4. JudgeBoard sets state 2 further
    // down, so a win is saved and reported by the following Update.
    if (state == 2) {
        state = 4;
        CompleteInteraction(u"Puzzle");
        owner->ShowSkipMeter(false);
        SaveState(savedBlock);
        for (const float delay : {0.0f, 0.03f, 0.1f})
            PlaySfx("sfx.skull", delay);
    }
    if (state == 4 && stateTimer > closingSeconds) {
        stateTimer = 0;
        state = 10;
    }

    bool missed = false;
    const std::int32_t total = UpdateDarts(seconds, missed);
    if (state == 1)
        JudgeBoard(missed);
    UpdateSkulls(seconds);

    WideString digits;
    digits.Format(u"%d", std::max(total, 0));
    scoreText.SetText(digits.data);
    scoreText.SetAlpha(0.4f);
    scoreText.Commit();

    background.Commit();
    bool falling = false;
    for (std::int32_t i = 0; i < darts.count; ++i)
        falling = falling || darts[i].state == DartPuzzleDart::falling;
    // Must come after Sway, which raises the alpha; the reticle fades in from 0 once no dart is
    // falling.
    if (falling || state >= 2)
        reticle.SetAlpha(0, 0);
    reticle.Commit();
}

void DartPuzzle::Sway(float seconds)
{
    // Covers the fraction "seconds" of the remaining gap: from 100 pixels away, a step of 0.02 s
    // moves 2. A step longer than one second would overshoot, so it jumps to the target instead.
    const Vector2 step{(aimTarget.x - aim.x) * seconds, (aimTarget.y - aim.y) * seconds};
    if (seconds > 1)
        aim = aimTarget;
    else
        aim = Vector2{aim.x + step.x, aim.y + step.y};
    // The offset is a radius swinging between -128 and 128 along a turning direction. Both phases
    // run at half speed when the radius is greatest, so the reticle lingers far out and hurries
    // through the centre.
    const float u = std::sin(phase1);
    const float k = 1 - 0.5f * std::fabs(u);
    const float w = 0.6f - 0.3f * std::fabs(u);
    const float r = 128 * u;
    phase2 += 0.3f * pi * seconds * k;
    phase1 += pi * seconds * w;
    reticle.SetPosition(aim.x + r * std::cos(phase2), aim.y - r * std::sin(phase2), 0);
    reticle.SetScale(0.75f, 0.75f);
    reticle.SetAlpha(0, Clamped(reticle.GetAlpha(0) + seconds / reticleFadeSeconds, 0.0f, reticleAlpha));
    reticle.SetColor(reticleColour);
}

// A score counts from the throw until the dart is ready again and its score returns to -1. A
// falling dart's timer starts below zero, so it stays in place until the pause is over.
std::int32_t DartPuzzle::UpdateDarts(float seconds, bool& missed)
{
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < darts.count; ++i) {
        DartPuzzleDart& dart = darts[i];
        dart.timer += seconds;
        if (dart.state == DartPuzzleDart::ready) {
            dart.sprite.SetAlpha(0, 0);
            dart.score = dart.sector = -1;
        } else if (dart.state == DartPuzzleDart::flying && dart.timer > 0) {
            Fly(dart, missed);
        } else if (dart.state == DartPuzzleDart::falling && dart.timer > 0) {
            const float drop = fallAcceleration * dart.timer * dart.timer;
            const float turn = (i % 2 == 0 ? 1.0f : -1.0f) * pi / 2 * seconds;
            dart.sprite.SetRotation(dart.sprite.rotation + turn);
            dart.sprite.SetPosition(dart.x, dart.y + drop, 0);
            if (drop > fallDepth) {
                dart.state = DartPuzzleDart::ready;
                dart.timer = 0;
            }
        }
        if (dart.score >= 0)
            total += dart.score;
        if (dart.state == DartPuzzleDart::flying)
            busyState = flightAct;
        dart.sprite.Commit();
    }
    return total;
}

// Interpolates in world space from the screen centre to the landing point, then projects back. The
// arc is 0 at both ends, so lift and swerve vanish on landing; a dart bound for x = 753 swings 400
// units sideways at mid-flight.
void DartPuzzle::Fly(DartPuzzleDart& dart, bool& missed)
{
    const float f = std::min(dart.timer / flightSeconds, 1.0f);
    const float screenX = static_cast<float>(GameProcess::GetScreenWidth()) / 2;
    const float screenY = static_cast<float>(GameProcess::GetScreenHeight()) / 2;
    Vector3 start{screenX, screenY, flightStartDepth};
    camera.UnprojectToWorld(start);
    Vector3 end{dart.x, dart.y, flightEndDepth};
    camera.UnprojectToWorld(end);
    // True only on the first step of a flight, as Throw leaves alpha at 0. Without it the first
    // rotation would be measured from where the sprite last was.
    if (dart.sprite.GetAlpha(0) < 0.5f)
        dart.sprite.SetPosition(screenX, screenY, 0);
    const float arc = std::sin(pi * f);
    Vector3 p = start + (end - start) * f;
    p.y -= arcHeight * arc;
    p.x += swerveFactor * (dart.x - swerveX) * arc;
    camera.view.InverseTransformPoint(p);
    const float scale = camera.ProjectToScreen(p);
    Vector3 old;
    dart.sprite.GetPosition(&old);
    const float dx = p.x - old.x;
    const float dy = p.y - old.y;
    dart.sprite.SetRotation(std::hypot(dx, dy) < 0.00001f ? pi / 2 : std::atan2(-dy, dx));
    dart.sprite.SetPosition(p.x, p.y, 0);
    dart.sprite.SetScale(10 * scale, 10 * scale);
    dart.sprite.SetAlpha(0, 1);
    if (dart.timer < flightSeconds)
        return;

    char hit[16];
    std::snprintf(hit, sizeof hit, "sfx.hit%u", globalRng.NextUInt32() % 3);
    PlaySfx(hit, 0);
    // JudgeBoard passes over stuck darts whose timer is not above 0, so this one first counts in
    // the next Update.
    dart.timer = 0;
    dart.state = DartPuzzleDart::stuck;
    if (dart.score != 0)
        return;
    missed = true;
    // Wedges 2 and 3 both give skull 1. An even wedge gets here only when the dart landed outside
    // the board, and wedge 0 flashes no skull.
    if (dart.sector >= 1) {
        DartPuzzleItem& skull = skulls[dart.sector / 2];
        skull.state = DartPuzzleItem::flashing;
        skull.timer = 0;
        PlaySfx("sfx.skull", 0);
    }
}

// Only darts stuck in the board open the lock: one knocked out and still falling does not
// count.
void DartPuzzle::JudgeBoard(bool missed)
{
    // The dart that missed is already stuck, so it falls with the others after 1.5 s; darts still
    // in the air fly on.
    if (missed) {
        for (std::int32_t i = 0; i < darts.count; ++i) {
            if (darts[i].state == DartPuzzleDart::stuck) {
                darts[i].state = DartPuzzleDart::falling;
                darts[i].timer = -missPause;
            }
        }
        return;
    }
    std::int32_t stuck = 0;
    bool found[3] = {};
    for (std::int32_t i = 0; i < darts.count; ++i) {
        if (darts[i].state != DartPuzzleDart::stuck || darts[i].timer <= 0)
            continue;
        ++stuck;
        // Each dart fills at most one slot, so 20, 20 and 9 leave the 7 unfound and the board is
        // wrong.
        for (std::int32_t c = 0; c < 3; ++c) {
            if (!found[c] && darts[i].score == combination[c]) {
                found[c] = true;
                break;
            }
        }
    }
    if (stuck != 3)
        return;
    if (found[0] && found[1] && found[2]) {
        solvedByPlay = true;
        stateTimer = 0;
        state = 2;
        return;
    }
    // Ready darts are set falling too, so none can be thrown until they return to ready: one
    // second of waiting plus about 0.83 s for the drop to pass 1024.
    for (std::int32_t i = 0; i < darts.count; ++i) {
        darts[i].state = DartPuzzleDart::falling;
        darts[i].timer = -wrongPause;
    }
}

void DartPuzzle::UpdateSkulls(float seconds)
{
    for (std::int32_t k = 0; k < skulls.count; ++k) {
        DartPuzzleItem& item = skulls[k];
        item.timer += seconds;
        if (state >= 2 && item.state != DartPuzzleItem::flashing) {
            item.state = DartPuzzleItem::flashing;
            item.timer = 0;
        }
        if (item.state == DartPuzzleItem::resting) {
            item.lit.SetAlpha(0, 0);
            item.glow.SetAlpha(0, 0);
        } else if (item.timer > 0) {
            // The glow climbs to 1 at mid-flash and sinks back to 0. The lit sprite's angle covers
            // 32 pi, sixteen full turns in three seconds, and the factor 8 before the clamp
            // sharpens its flicker.
            const float f = std::min(item.timer / flashSeconds, 1.0f);
            const float fade = 1 - std::sin(pi * f);
            item.glow.SetAlpha(0, 1 - fade * fade);
            item.lit.SetAlpha(0, Clamped01(8 * RaisedCosine(32 * pi * f)));
            if (item.timer >= flashSeconds) {
                item.state = DartPuzzleItem::resting;
                item.timer = 0;
            }
        }
        item.skull.Commit();
        item.lit.Commit();
        item.glow.Commit();
    }
}
