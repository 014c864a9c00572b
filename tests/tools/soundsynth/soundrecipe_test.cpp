/*
 * Makes sounds from a sample recipe, decodes them with the port's own decoders and checks length,
 * loudness, fades and pitch. Faulty recipes are checked for the line and message of their refusal,
 * once through MakeSounds and once through the soundsynth program with its exit codes. Sounds are
 * compared by measured properties and not by bytes, as an Ogg file does not give back the exact
 * samples.
 */
#include "soundrecipe.h"

#include "Port/fmod/decoder.h"
#include "recipe.h"
#include "support/tempfolder.h"
#include "support/toolrun.h"
#include "tools/badrecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string sampleRecipe = std::string(TESTS_SOURCE_DIR) + "/tools/soundsynth/sample.snd";

port::fmod::Pcm Decode(const std::filesystem::path& file)
{
    const std::string bytes = TempFolder::Read(file);
    port::fmod::Pcm pcm;
    // EXPECT and not ASSERT, since googletest's ASSERT macros work only in functions that return
    // void. The test therefore goes on after a failed decode.
    EXPECT_TRUE(port::fmod::DecodeWhole(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pcm))
        << file;
    return pcm;
}

TEST(MakeSounds, TheGamesDecodersReadEachSoundAtItsLengthAndLevel)
{
    TempFolder media;
    MakeSounds(sampleRecipe, media.Path());

    struct Case {
        const char* file;
        std::int64_t frames;
        double rms; // of the waveform at the recipe's volume
        double tolerance;
    } cases[] = {
        {"sound/tone.wav", 22050, 0.5 / std::sqrt(2.0), 0.01},
        {"sound/buzz.ogg", 11025, 0.25, 0.02},
        {"sound/wind.ogg", 44100, 0.8 * std::sqrt(2.0 / 9), 0.06}, // straight lines between random levels
    };
    for (const Case& c : cases) {
        const port::fmod::Pcm pcm = Decode(media / c.file);
        ASSERT_EQ(pcm.channels, 1) << c.file;
        EXPECT_EQ(pcm.rate, 44100) << c.file;
        EXPECT_EQ(pcm.Frames(), c.frames) << c.file;
        double sum = 0;
        for (float s : pcm.samples)
            sum += s * s;
        EXPECT_NEAR(std::sqrt(sum / static_cast<double>(pcm.samples.size())), c.rms, c.tolerance) << c.file;
        // Faded in and out, so that a loop does not click.
        EXPECT_LT(std::fabs(pcm.samples.front()), 0.02) << c.file;
        EXPECT_LT(std::fabs(pcm.samples.back()), 0.02) << c.file;
    }

    // The tone has its pitch: 440 rises through zero in a second, 220 in half of one.
    const port::fmod::Pcm tone = Decode(media / "sound/tone.wav");
    int rises = 0;
    // Only a step from below zero to zero or above counts, so each period adds one.
    for (std::size_t i = 1; i < tone.samples.size(); ++i)
        rises += tone.samples[i - 1] < 0 && tone.samples[i] >= 0;
    EXPECT_NEAR(rises, 220, 1);
}

TEST(MakeSounds, BadStatementNamesFileAndLineAndWritesNothing)
{
    const std::vector<BadRecipe> cases = {
        {"sound a.wav 1 sine 440\n", 1, "expected \"sound <path.wav|path.ogg>"},
        {"sound a.mp3 1 sine 440 0.5\n", 1, "does not end in .wav or .ogg"},
        {"sound a.wav 0 sine 440 0.5\n", 1, "\"0\" is not a number"},
        {"sound a.wav 1 saw 440 0.5\n", 1, "\"saw\" is not sine, square, noise"},
        {"sound a.wav 1 sine 30000 0.5\n", 1, "\"30000\" is not a number from 1 to 22050"},
        {"sound a.wav 1 sine 440 1.5\n", 1, "\"1.5\" is not a number from 0 to 1"},
        {"# fine\nsound a.wav 1 sine 440 0.5\nsound a.wav 1 sine 440 0.5\n", 3, "\"a.wav\" is made twice"},
        {"tone a.wav 1 sine 440 0.5\n", 1, "unknown statement \"tone\""},
    };
    ExpectBadRecipes("bad.snd", cases, MakeSounds);
}

TEST(SoundSynth, ExitCodeAndMessageOfTheProgram)
{
    TempFolder folder;
    folder.Write("bad.snd", "sound a.wav 1 sine 440 loud\n");
    const ToolRun bad = RunTool(SOUNDSYNTH, {(folder / "bad.snd").string(), (folder / "media").string()});
    EXPECT_EQ(bad.exitCode, 1);
    // Searching backwards from position 0 can only match at the start, so the message must begin
    // with the program, the file and the line.
    EXPECT_EQ(bad.errors.rfind("soundsynth: " + (folder / "bad.snd").string() + ":1: \"loud\"", 0), 0u) << bad.errors;
    // A wrong command line gives 2, which callers can tell from the 1 of a bad recipe.
    EXPECT_EQ(RunTool(SOUNDSYNTH, {}).exitCode, 2);
}

} // namespace
