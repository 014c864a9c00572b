/*
 * Animates one writing quill and a trail of ghosts in fixed time steps, so the motion does not
 * depend on the frame rate. Entry 0 is the writer; the others take turns freezing its pose, fading
 * out and freezing it anew. Update works out the overall envelope, runs the steps that are due and
 * then places the sprites, which the layer manager sorts and draws. The layers point into the
 * quill pool, so they must be emptied before the pool is.
 */
#include "Game/effects/journalpage.h"

#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float nibX = 232; // in the quill's picture
constexpr float nibY = 16;
constexpr float quillScale = 0.35f;
constexpr std::uint32_t quillColour = 0xFF5D39B8;
constexpr float ghostSpacing = 0.15f; // seconds between the ghosts' starts
constexpr float settledTurn = 0.2f;
constexpr float maxTilt = DegToRad(5);
constexpr float writeSpeed = 0.8f;    // lines per second
constexpr float returnSpeed = -6;
constexpr float ghostFade = 2; // alpha per second
constexpr float quillTilt = DegToRad(117);

} // namespace

void JournalPage::Start(float x, float y, float delay)
{
    // Empties the layers while the sprites they point to still exist; the pool is cleared further
    // down.
    Stop();
    ITexture* pen = FindTexture("journalpen");
    if (!pen)
        return;
    PlaySfx("sfx.journalnote", 0);
    clock = secondClock = -delay;
    state = 100;
    stepClock = envelope = 0;
    baseX = x;
    baseY = y;

    quills.Clear();
    for (std::int32_t i = 0; i < quillCount; ++i) {
        QuillEntry& quill = *quills.Add();
        // Staggers the ghosts: the first starts after 0.15 seconds, the fifteenth after 2.25.
        quill.clock = -ghostSpacing * static_cast<float>(i);
        Sprite& sprite = quill.sprite;
        SetWholeImage(sprite, pen);
        sprite.SetBlend(0, alphaBlend);
        sprite.SetAnchor(nibX / static_cast<float>(sprite.image.frameWidth),
                         nibY / static_cast<float>(sprite.image.frameHeight));
        sprite.SetScale(quillScale, quillScale);
        sprite.SetColor(quillColour);
        sprite.SetDepth(static_cast<float>(30 - i));
        quillLayers.Add(&sprite);
    }
}

void JournalPage::Render()
{
    if (!IsActive() || state == 100)
        return;
    quillLayers.Sort(true);
    quillLayers.Render();
}

void JournalPage::Update(float seconds)
{
    if (!IsActive())
        return;
    if (state == 100)
        state = 0;
    clock += seconds;
    secondClock += seconds;
    stepClock += seconds;
    if (clock > 0) {
        const float swell = RaisedCosine(twoPi * std::min(clock / lengthSeconds, 1.0f));
        // The factor 8 flattens the curve's top: the quills are fully opaque wherever the swell
        // reaches 0.125. Until the delay is over the envelope stays 0, so they already write, but
        // unseen.
        envelope = std::clamp(8 * swell, 0.0f, 1.0f);
        if (clock >= lengthSeconds) {
            Stop();
            return;
        }
    }
    // The remainder is carried over: 0.03 seconds give two steps and leave 0.005 for the next
    // frame.
    while (stepClock >= stepSeconds) {
        stepClock -= stepSeconds;
        Step();
    }
    for (std::int32_t i = 0; i < quills.count; ++i)
        Place(quills[i]);
}

void JournalPage::Step()
{
    for (std::int32_t i = 0; i < quills.count; ++i)
        quills[i].clock += stepSeconds;
    // The writer moves first, so a ghost starting in this step copies its newest pose.
    StepWriter(quills[0]);
    for (std::int32_t i = 1; i < quills.count; ++i)
        StepGhost(quills[i], quills[0]);
}

void JournalPage::StepWriter(QuillEntry& writer)
{
    const float h = stepSeconds;
    writer.alpha = 1;
    writer.angle += (writer.targetAngle - writer.angle) * angleFollowRate * h;
    // Each step closes a quarter of the gap; a new random tilt is drawn once less than 0.01
    // radians remain.
    if (std::fabs(writer.targetAngle - writer.angle) * angleFollowRate < settledTurn)
        writer.targetAngle = globalRng.RandomFloat(-maxTilt, maxTilt);
    // Taken before the direction can flip, so the whole step counts as writing or as returning.
    const bool writing = writer.direction == 1;
    // Writing advances 0.01 a step, about 1.25 seconds a line; the return takes about 14 steps, in
    // which the line number grows by about one.
    writer.progress += (writing ? writeSpeed : returnSpeed) * h;
    if (writing ? writer.progress > writer.direction : writer.progress < writer.direction)
        writer.direction = writing ? 0.0f : 1.0f;
    if (!writing)
        writer.line += 6 * h;
}

void JournalPage::StepGhost(QuillEntry& ghost, const QuillEntry& writer)
{
    if (ghost.clock < 0)
        return;
    // A faded ghost jumps to the writer's pose and stays there, losing 0.025 alpha a step, so it
    // lasts about 12 steps.
    if (ghost.alpha <= 0) {
        ghost.angle = writer.angle;
        ghost.progress = writer.progress;
        ghost.line = writer.line;
        ghost.alpha = ghostAlpha;
    } else {
        ghost.alpha = std::max(ghost.alpha - ghostFade * stepSeconds, 0.0f);
    }
}

void JournalPage::Place(QuillEntry& quill)
{
    Sprite& sprite = quill.sprite;
    sprite.SetAlpha(0, std::clamp(quill.alpha, 0.0f, 1.0f) * envelope);
    sprite.SetRotation(quill.angle - quillTilt);
    sprite.SetPosition(baseX + lineWidth * quill.progress, baseY + lineHeight * quill.line, 0);
    sprite.Commit();
}

void JournalPage::Stop()
{
    state = -1;
    clock = 0;
    quillLayers.Clear();
}
