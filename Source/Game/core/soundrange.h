#pragma once
// Ranges of the sound settings ("5-10", "7", "2 4"): a minimum and a maximum from
// which values are drawn uniformly with the global generator.

struct SoundRange {
    float minimum = 0;
    float maximum = 0;

    // Uniform in [minimum, maximum].
    float Draw() const;
};

// The text is split at tab, space and dash: the first number sets both ends, a second
// one replaces the maximum. Null or a text without numbers gives the fallback.
SoundRange ParseSoundRange(const char16_t* text, SoundRange fallback);
