/*
 * A subtitle runs through the states 0 (fading in and holding), 5 (fading out) and -1 (idle). Show
 * lays out the text, sizes the band to it and sets the clock to minus the delay; Update then
 * drives fade, reveal and slide and commits both pieces. The slide runs on its own step time,
 * apart from the clock that drives the states.
 */
#include "Game/effects/subtitle.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/font.h"

#include <algorithm>

namespace {

constexpr std::int32_t layoutWidth = 1024;
constexpr float layoutHeight = 64;
constexpr float bandWidthUnit = 512; // the band's scale is the screen width over this
constexpr float textRaise = 5;       // the text sits this far above the centre
constexpr float slideRate = 6;       // of the distance, per second
constexpr float slideSpeed = 5;      // pixels per second on top

// Height of the laid-out lines by the font's metrics; a missing font has zero metrics.
float BlockHeight(const TextBox8& text)
{
    const FontMetrics metrics = text.GetFont() ? text.GetFont()->GetMetrics() : FontMetrics{};
    const auto gaps = static_cast<float>(text.GetLineCount() - 1);
    return static_cast<float>(metrics.size) + gaps * (metrics.lineHeight + metrics.lineGap + Subtitle::lineSpacing);
}

// One axis of a slide step: closes in on the target and never passes it.
void SlideAxis(float& position, float target, float h)
{
    const float distance = target - position;
    // The constant part lets the slide finish instead of creeping ever closer. With 0.05 pixels
    // left and a step of 1/60 second, the move is (0.3 + 5) / 60, about 0.09, which passes the
    // target and is set back onto it.
    position += (slideRate * distance + slideSpeed * SignOf(distance)) * h;
    if (SignOf(target - position) != SignOf(distance))
        position = target;
}

} // namespace

void Subtitle::Show(const char16_t* line, std::int32_t newStyle, float newX, float newY, float delay)
{
    Stop();
    x = targetX = newX;
    y = targetY = newY;
    style = std::clamp(newStyle, 0, 1);

    text.SetFont(FindFont("font_subtitle2"));
    text.SetFlags(layoutFlags);
    text.SetLineSpacing(lineSpacing);
    // This first rectangle gives the text a width to break its lines in. The line count that
    // follows decides the band's scale and the final rectangle below.
    text.SetRect(-layoutWidth / 2, static_cast<std::int32_t>(-layoutHeight / 2), layoutWidth,
                 static_cast<std::int32_t>(layoutHeight));
    text.SetText(line);
    text.ClearVisibleRange();
    text.SetAlpha(0);

    // A missing image leaves the band its untextured 32-pixel frame.
    SetWholeImage(band, FindTexture("subtitle"));
    // A block 48 high over a 32-pixel frame gives a scale of 1.5 and a text rectangle 96 high.
    const float scaleY = BlockHeight(text) / static_cast<float>(band.image.frameHeight);
    const auto height = static_cast<std::int32_t>(layoutHeight * scaleY);
    text.SetRect(-layoutWidth / 2, -(height / 2), layoutWidth, height);

    band.SetAnchor(0.5f, 0.5f);
    band.SetBlend(0, tintedBlend);
    band.SetColor(0xFF000000);
    band.SetScale(static_cast<float>(GameProcess::GetScreenWidth()) / bandWidthUnit, scaleY);
    band.SetAlpha(0, 0);

    state = 0;
    // Both start below zero, so neither the fade nor the slide begins before the delay is over.
    clock = stepTime = -delay;
}

void Subtitle::SetPosition(float newX, float newY)
{
    // The targets move along with the position, which ends any slide in progress.
    x = targetX = newX;
    y = targetY = newY;
}

void Subtitle::SlideBy(float dx, float dy)
{
    // The shift counts from the present position, not the old target, so a call in mid-slide drops
    // the rest of that slide.
    targetX = x + dx;
    targetY = y + dy;
}

void Subtitle::Dismiss()
{
    // Only the clock is moved; the switch to state 5 is left to Update, so a dismissed line still
    // fades out.
    if (state == 0)
        clock = pastAnyHold;
}

void Subtitle::SetFade(float fade)
{
    band.SetAlpha(0, bandAlpha * fade);
    text.SetAlpha(fade);
}

void Subtitle::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    if (state == 0 && clock > 0) {
        const float fade = std::min(clock / fadeInSeconds, 1.0f);
        SetFade(fade);
        const std::int32_t length = text.GetText().count;
        // Characters appear in step with the fade: at 0.5, a line of 40 shows 20.
        text.SetVisibleRange(0, static_cast<std::int32_t>(fade * static_cast<float>(length)));
        // The hold is measured from the start of the fade-in, so it includes that time.
        const float hold = std::clamp(holdPerCharacter * static_cast<float>(length), shortestHold, longestHold);
        if (clock >= hold) {
            state = 5;
            // With the clock back at 0 the test below fails this time, and the fade-out begins
            // with the next Update.
            clock = 0;
        }
    }
    if (state == 5 && clock > 0) {
        SetFade(std::max(1 - clock / fadeOutSeconds, 0.0f));
        if (clock >= fadeOutSeconds) {
            Stop();
            return;
        }
    }
    StepSlide(seconds);
    // A band whose unscaled top edge passes the top of the screen is dismissed early. The test is
    // limited to state 0 because the clock means fade-out time in state 5, and moving it would cut
    // the fade short.
    if (y - static_cast<float>(band.image.frameHeight) / 2 < 0 && state == 0)
        clock = pastAnyHold;

    band.SetPosition(x, y, 0);
    band.Commit();
    // The whole line is shown while it fades out, whatever part the reveal had reached.
    if (state == 5)
        text.ClearVisibleRange();
    text.SetPixelSnap(true);
    text.SetPosition(x, y - textRaise);
    text.Commit();
}

void Subtitle::StepSlide(float seconds)
{
    const float h = FixedStepLength(seconds);
    stepTime += seconds;
    // Time left over is kept for the next call, and several steps may run in one long frame.
    while (stepTime >= h) {
        stepTime -= h;
        SlideAxis(x, targetX, h);
        SlideAxis(y, targetY, h);
    }
}

void Subtitle::Stop()
{
    state = -1;
    clock = 0;
}

void Subtitle::Render()
{
    if (state >= 0)
        text.Render();
}
