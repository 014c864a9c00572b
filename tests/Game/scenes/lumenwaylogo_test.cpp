/*
 * Checks the timing, motion and opacity of a logo made of a backdrop, eight letters and a line of
 * text. A logo is started once and then advanced only by Update, which must run between locking
 * and unlocking the shared vertex buffers. It moves by itself from the letters to the text, then
 * to a phase covering the hold and the fade out, and at last to idle. The tests read its phase,
 * letter records and written vertices, and one compares a whole run with a stored record of draws.
 */
#include "Game/scenes/lumenwaylogo.h"

#include "Game/effects/support/effectfixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

class LumenwayLogoTest : public EffectFixture {
protected:
    LumenwayLogoTest()
    {
        AddTexture("lumenwaylogo_back", 1024, 768);
        AddTexture("lumenwaytext", 512, 64);
        AddTexture("lumenwayletters", 512, 294);
    }

    // Runs the logo for the seconds in updates of the given length.
    void Run(LumenwayLogo& logo, float seconds, float step)
    {
        // Half a step of slack keeps rounding from adding an update: 0.05 s in steps of 0.01 s
        // gives exactly five, for t from 0 to 0.04.
        for (float t = 0; t < seconds - step / 2; t += step) {
            // Update writes sprite vertices, so the buffers have to be locked around each single
            // update.
            shader.LockVertexBuffers();
            logo.Update(step);
            shader.UnlockVertexBuffers();
        }
    }
};

TEST_F(LumenwayLogoTest, FadesInHoldsFadesOutAndEndsByItself)
{
    struct Moment {
        float time;
        std::int32_t phase;
        float background;
        float text;
    };
    // The text starts at 4.5 s, so 0.25 s later it is at 0.5. At 7 s the phase is already
    // phaseFadeOut with both opacities still 1, since the hold belongs to that phase. The text
    // goes first: at 9.25 s it is at half while the backdrop is full, and at 9.9 s it is gone with
    // the backdrop at half.
    const Moment moments[] = {
        {0.5f, LumenwayLogo::phaseLetters, 0.5f, 0},  {4.0f, LumenwayLogo::phaseLetters, 1, 0},
        {4.75f, LumenwayLogo::phaseText, 1, 0.5f},    {7.0f, LumenwayLogo::phaseFadeOut, 1, 1},
        {9.25f, LumenwayLogo::phaseFadeOut, 1, 0.5f}, {9.9f, LumenwayLogo::phaseFadeOut, 0.5f, 0},
        {10.4f, LumenwayLogo::phaseIdle, 0, 0},
    };
    LumenwayLogo logo;
    EXPECT_FALSE(logo.IsActive());
    logo.Start();
    float clock = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.time);
        // The times in the table count from the start, so only the difference to the previous
        // moment is run: from 4.0 to 4.75 that is 0.75 s.
        Run(logo, m.time - clock, 0.01f);
        clock = m.time;
        EXPECT_EQ(logo.phase, m.phase);
        // One update of 0.01 s changes the backdrop by 0.01 while it fades in over 1 s, and the
        // text, which fades twice as fast, by 0.02. The tolerances allow little more than one
        // update of difference.
        EXPECT_NEAR(logo.background.GetAlpha(0), m.background, 0.02f);
        EXPECT_NEAR(logo.text.GetAlpha(0), m.text, 0.03f);
    }
}

TEST_F(LumenwayLogoTest, LettersComeToRestAtTheirPoints)
{
    const float rest[LumenwayLogo::letterCount][2] = {
        {275, 280}, {373, 276}, {423, 307}, {514, 306}, {616, 279}, {710, 307}, {812, 305}, {904, 270},
    };
    LumenwayLogo logo;
    logo.Start();
    // Start alone must fill the records, before any Update.
    ASSERT_EQ(logo.letterRecords.count, LumenwayLogo::letterCount);
    for (std::int32_t i = 0; i < LumenwayLogo::letterCount; ++i) {
        const LogoLetter& letter = logo.letterRecords[i];
        EXPECT_EQ(letter.frame, i);
        EXPECT_GE(letter.offset, 30);
        EXPECT_LE(letter.offset, 50);
        // A letter's timer starts below zero and counts up; the letter flies once it is above
        // zero, which is how the letters follow one another.
        EXPECT_LT(letter.timer, 0) << "not moving yet";
    }

    // Late enough for the last letter to have settled, and just before the backdrop fades the
    // letters out.
    Run(logo, 9.5f, 1.0f / 60);
    for (std::int32_t i = 0; i < LumenwayLogo::letterCount; ++i) {
        SCOPED_TRACE(i);
        const LogoLetter& letter = logo.letterRecords[i];
        EXPECT_FLOAT_EQ(letter.restX, rest[i][0]);
        EXPECT_FLOAT_EQ(letter.restY, rest[i][1]);
        // The offset swings around zero, so its size is compared and not its sign. It began
        // between 30 and 50.
        EXPECT_LT(std::fabs(letter.offset), 1) << "settled on its rest point";
        EXPECT_NEAR(letter.scale, 1, 1e-5f);
        EXPECT_NEAR(letter.alphaFactor, 1, 1e-5f);
    }
}

TEST_F(LumenwayLogoTest, ALongFrameMovesTheLettersAsShortOnesDo)
{
    LumenwayLogo whole;
    LumenwayLogo parts;
    // The starting values are random. Seeding right before each Start gives both logos the same
    // ones, so any later difference comes from the length of the updates.
    globalRng.Seed(seed);
    whole.Start();
    globalRng.Seed(seed);
    parts.Start();
    for (int frame = 0; frame < 80; ++frame) { // 4 s: every letter on its way
        SCOPED_TRACE(frame);
        // The same 0.05 s is one update for the first logo and five for the second. The motion
        // therefore must not depend on how time is cut up.
        Run(whole, 0.05f, 0.05f);
        Run(parts, 0.05f, 0.01f);
        for (std::int32_t i = 0; i < LumenwayLogo::letterCount; ++i) {
            const LogoLetter& a = whole.letterRecords[i];
            const LogoLetter& b = parts.letterRecords[i];
            // ASSERT ends the test at the first frame that differs; later frames would only repeat
            // the same drift.
            ASSERT_NEAR(a.timer, b.timer, 1e-4f);
            ASSERT_NEAR(a.offset, b.offset, 1e-3f);
            ASSERT_NEAR(a.offsetSpeed, b.offsetSpeed, 1e-3f);
            ASSERT_NEAR(a.angle, b.angle, 1e-4f);
            ASSERT_NEAR(a.alphaFactor, b.alphaFactor, 1e-4f);
        }
        ASSERT_EQ(whole.phase, parts.phase);
    }
}

TEST_F(LumenwayLogoTest, ALettersOpacityIsTheBackdropsTimesItsOwn)
{
    for (const float until : {0.9f, 2.5f, 3.5f, 9.6f, 10.1f}) { // fading in, flying, fading out
        SCOPED_TRACE(until);
        LumenwayLogo logo;
        logo.Start();
        Run(logo, until, 0.01f);
        const float background = logo.background.GetAlpha(0);
        for (std::int32_t i = 0; i < LumenwayLogo::letterCount; ++i) {
            // A letter drawn at no opacity takes no room in the vertex buffers.
            const std::int32_t first = logo.letters.instances[i].firstVertex0;
            // The opacity is the top byte of the vertex colour, brought from 0..255 to 0..1: a
            // byte of 128 gives about 0.502. A negative first vertex means the letter was not
            // written at all and counts as 0.
            const float drawn =
                first < 0 ? 0 : static_cast<float>(shader.VertexAt<SpriteVertex>(sharedVertexKey, first).colour >> 24) / 255;
            // One step of a byte is allowed, as the product was rounded to 8 bits on its way into
            // the vertex.
            EXPECT_NEAR(drawn, background * logo.letterRecords[i].alphaFactor, 1.0f / 255) << i;
        }
    }
}

// The backdrop fading in over 1 s while the letters fly in one after another (each 0.3 s
// after the one before, settling within 2.2 s), the text fading in at 4.5 s, the hold of
// 4 s, then the text and the backdrop with the letters fading out, and nothing after.
TEST_F(LumenwayLogoTest, DrawsItsCourse)
{
    constexpr float frameSeconds = 1.0f / 60;
    DrawCourse course(shader, "Game/scenes/records/lumenwaylogo.draws", "LumenwayLogo", 0.2f);
    LumenwayLogo logo;
    logo.Start();
    course.Note("started");
    // Indexed by the phase minus 1, as the letters phase needs no note. Idle has no entry either,
    // so the loop tests IsActive before it looks up a text.
    const char* const phases[] = {"the text fades in", "the hold, then the fade out"};
    std::int32_t phase = logo.phase;
    std::int32_t lettersMoving = 0;
    // The limit of 720 frames keeps a logo that never ends from hanging the test; the ASSERT after
    // the loop then reports it.
    for (int frame = 0; frame < 60 * 12 && logo.IsActive(); ++frame) {
        shader.LockVertexBuffers();
        logo.Update(frameSeconds);
        shader.UnlockVertexBuffers();
        // The counter is kept across frames, so a letter is noted once, and several starting in
        // one frame are all noted. This relies on the letters starting in index order.
        for (; lettersMoving < LumenwayLogo::letterCount && logo.letterRecords[lettersMoving].timer > 0; ++lettersMoving)
            course.Note("letter " + std::to_string(lettersMoving) + " flies in");
        if (logo.phase != phase && logo.IsActive())
            course.Note(phases[logo.phase - 1]);
        phase = logo.phase;
        logo.Render();
        // The draws are recorded after Render has issued them and before Flush finishes the frame.
        course.Frame(shader.draws, frameSeconds);
        shader.Flush();
    }
    ASSERT_FALSE(logo.IsActive()) << "still showing after twelve seconds";
    course.Note("ended");
    course.Check();
}

} // namespace
