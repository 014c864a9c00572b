/*
 * Reads a sound recipe into a list of orders, then renders and writes them one by one. ReadSounds
 * goes through the whole recipe before MakeSounds produces any samples, so a bad last line leaves
 * the media folder untouched. The path's ending picks the file format.
 */
#include "soundrecipe.h"

#include "recipe.h"
#include "soundwriters.h"
#include "synth.h"

#include <string>
#include <vector>

namespace {

constexpr double longestSeconds = 600;

struct SoundOrder {
    std::string path;
    Tone tone;
};

std::vector<SoundOrder> ReadSounds(const std::vector<RecipeLine>& lines)
{
    std::vector<SoundOrder> sounds;
    for (const RecipeLine& line : lines) {
        if (line.Keyword() != "sound")
            line.Fail("unknown statement \"" + line.Keyword() + "\" (sound)");
        line.ExpectFields(6, "sound <path.wav|path.ogg> <seconds> <sine|square|noise> <hz> <volume 0..1>");
        SoundOrder sound{line.Path(1, {".wav", ".ogg"}), {}};
        // "a.wav" and "a.ogg" can stand in one recipe; a second "a.wav" would overwrite the first
        // and is refused.
        for (const SoundOrder& made : sounds)
            if (made.path == sound.path)
                line.Fail("\"" + sound.path + "\" is made twice in this recipe");
        // The lower bound is the length of one sample, so the rounded count is at least 1.
        sound.tone.seconds = line.Number(2, 1.0 / synthRate, longestSeconds);
        const std::string waveform = line.Word(3, {"sine", "square", "noise"});
        sound.tone.waveform = waveform == "sine" ? Waveform::sine : waveform == "square" ? Waveform::square : Waveform::noise;
        // The upper bound is half the sample rate, 22050 Hz.
        sound.tone.hertz = line.Number(4, 1, synthRate / 2.0);
        sound.tone.volume = line.Number(5, 0, 1);
        sounds.push_back(sound);
    }
    return sounds;
}

} // namespace

void MakeSounds(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder)
{
    for (const SoundOrder& sound : ReadSounds(ReadRecipe(recipe))) {
        const std::vector<std::int16_t> samples = Synthesise(sound.tone);
        const bool ogg = sound.path.ends_with(".ogg");
        WriteMediaFile(mediaFolder / sound.path,
                       ogg ? soundfiles::Ogg(samples, 1, synthRate) : soundfiles::Wav(samples, 1, synthRate, 16));
    }
}
