/*
 * Plays the logo as a chain of phases that share one clock, timer, which is reset at each change
 * of phase. Start has to run first, because it binds the pictures and refills the letter records.
 * Update advances the clock, fades the backdrop and the text, then moves the letters and writes
 * them into the instances of one sprite. The step from letters to text is taken inside StepLetter,
 * while the later ones are taken in Update, the last through Stop.
 */
#include "Game/scenes/lumenwaylogo.h"

#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float backdropWidth = 1024;
constexpr float backdropHeight = 768;
constexpr float textX = 388;
constexpr float textY = 481;

constexpr float letterDelay = 0.8f;  // before the first letter starts
constexpr float letterSpacing = 0.3f; // between the starts of two letters
constexpr float settleSeconds = 2.2f;
constexpr float lettersSeconds = 4.5f;
constexpr float textFadeSeconds = 0.5f;
constexpr float holdSeconds = 4.0f;
constexpr float backdropFadeSeconds = 0.8f;

// Where each letter rests, from its cell of the letters picture.
constexpr float restShift[LumenwayLogo::letterCount][2] = {
    {147, 280}, {117, 276}, {39, 307}, {2, 306}, {488, 132}, {454, 160}, {428, 158}, {392, 123},
};

} // namespace

void LumenwayLogo::Start()
{
    phase = phaseLetters;
    timer = 0;

    ITexture* backdropPicture = FindTexture("lumenwaylogo_back");
    background.SetImageRect(backdropPicture, 0, 0, backdropWidth, backdropHeight);
    background.SetAlpha(0, 0);
    background.SetScale(ScreenWidthF() / backdropWidth, ScreenHeightF() / backdropHeight);
    background.SetPosition(0, 0, 0);
    background.SetVisible(backdropPicture != nullptr);

    ITexture* textPicture = FindTexture("lumenwaytext");
    SetWholeImage(text, textPicture);
    text.SetAlpha(0, 0);
    text.SetPosition(textX, textY, 0);
    text.SetVisible(textPicture != nullptr);

    ITexture* lettersPicture = FindTexture("lumenwayletters");
    SetGridImage(letters, lettersPicture, letterWidth, letterHeight, letterCount, 4, 2);
    letters.SetVisible(lettersPicture != nullptr);

    letterRecords.Clear();
    for (std::int32_t i = 0; i < letterCount; ++i) {
        LogoLetter& letter = *letterRecords.Add();
        letter.frame = i;
        // Letter 0 starts at -0.8 and letter 7 at -2.9, so the last one begins to move after 2.9 s
        // and settles at 5.1 s, when the text phase has already begun.
        letter.timer = -letterDelay - letterSpacing * static_cast<float>(i);
        // Letter 5 sits in column 1 of row 1, so it rests at 128 + 128 + 454 = 710 across and 147
        // + 160 = 307 down.
        letter.restX = static_cast<float>(letterWidth + letterWidth * (i % 4)) + restShift[i][0];
        letter.restY = static_cast<float>(letterHeight * (i / 4)) + restShift[i][1];
        letter.alphaFactor = 0;
        letter.baseAngle = static_cast<float>(i) * pi / 4;
        letter.offset = 30 + 20 * globalRng.NextFloat();
        // The letter starts already moving inwards, at twice its distance per second.
        letter.offsetSpeed = -2 * letter.offset;
    }
}

void LumenwayLogo::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (phase == phaseLetters && timer > 0)
        background.SetAlpha(0, std::min(1.0f, timer));
    if (phase == phaseText && timer > 0) {
        text.SetAlpha(0, std::min(1.0f, timer / textFadeSeconds));
        if (timer >= textFadeSeconds) {
            phase = phaseFadeOut;
            // The hold is the negative part of the clock: the fade out below waits until timer has
            // climbed from -4 past 0.
            timer = -holdSeconds;
        }
    }
    if (phase == phaseFadeOut && timer > 0) {
        text.SetAlpha(0, 1 - std::min(1.0f, timer / textFadeSeconds));
        // The backdrop waits for the text to be gone, so the logo stops 1.3 s after the hold.
        const float g = timer - textFadeSeconds;
        if (g > 0) {
            background.SetAlpha(0, 1 - std::min(1.0f, g / backdropFadeSeconds));
            if (g >= backdropFadeSeconds)
                Stop();
        }
    }

    // Letters move in every phase, so late ones go on settling while the text appears. They are
    // placed after the backdrop's alpha is set, because PlaceLetter multiplies by it.
    for (std::int32_t i = 0; i < letterRecords.count; ++i) {
        // Fixed sub-steps, so the paths do not depend on the frame rate; a last step
        // shorter than a rounding error is none.
        for (float left = seconds; left > letterStep * 1e-3f; left -= letterStep)
            StepLetter(letterRecords[i], std::min(left, letterStep));
        PlaceLetter(i);
    }
    background.Commit();
    text.Commit();
}

void LumenwayLogo::StepLetter(LogoLetter& letter, float h)
{
    letter.timer += h;
    if (letter.timer <= 0)
        return;
    const float p = std::min(1.0f, letter.timer / settleSeconds);
    // Eases out: halfway, p = 0.5 gives q = 0.25, an angle 0.1 pi from the base, a scale of 0.9125
    // and an alpha factor of about 0.08.
    const float q = (1 - p) * (1 - p);
    letter.angle = letter.baseAngle + 0.4f * pi * q;
    letter.scale = 0.65f + 0.35f * (1 - q);
    letter.alphaFactor = 0.9f * std::pow(p, 5.0f) + 0.1f * p;
    // A damped spring pulls the letter to its rest point.
    const float a = -4 * letter.offset - 1.5f * letter.offsetSpeed;
    // The offset has to use the speed from before this step. An offset of 40 at speed -80 gives a
    // = -40, and a step of 0.01 leads to 39.198 and -80.4.
    letter.offset += letter.offsetSpeed * h + a * h * h / 2;
    letter.offsetSpeed += a * h;
    // This tests the logo's clock, not the letter's. The first started letter to get here changes
    // the phase, so the others do not reset timer again.
    if (phase == phaseLetters && timer > lettersSeconds) {
        phase = phaseText;
        timer = 0;
    }
}

void LumenwayLogo::PlaceLetter(std::int32_t index)
{
    const LogoLetter& letter = letterRecords[index];
    letters.SelectInstance(index);
    letters.SetFrame(letter.frame);
    letters.SetPosition(letter.restX + std::cos(letter.angle) * letter.offset,
                        letter.restY - std::sin(letter.angle) * letter.offset, 0);
    letters.SetAlpha(0, background.GetAlpha(0) * letter.alphaFactor);
    letters.SetScale(letter.scale, letter.scale);
    letters.Commit();
}

void LumenwayLogo::Stop()
{
    phase = phaseIdle;
    timer = 0;
}

void LumenwayLogo::Render()
{
    if (!IsActive())
        return;
    if (background.IsVisible())
        background.Render();
    if (text.IsVisible())
        text.Render();
    if (letters.IsVisible())
        RenderInstances(letters, letterRecords.count);
}
