/*
 * Parses a sound setting into a range and draws from it with the global generator.
 */
#include "Game/core/soundrange.h"

#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/widenumber.h"
#include "Strevan/Common/widestring.h"

namespace {

bool IsSeparator(char16_t unit) { return unit == u'\t' || unit == u' ' || unit == u'-'; }

} // namespace

float SoundRange::Draw() const { return globalRng.RandomFloat(minimum, maximum); }

SoundRange ParseSoundRange(const char16_t* text, SoundRange fallback)
{
    if (!text)
        return fallback;
    SoundRange range = fallback;
    int numbers = 0;
    for (const char16_t* at = text; *at && numbers < 2;) {
        // The dash only separates, so "-5" reads as 5 and a minus sign never reaches the number.
        if (IsSeparator(*at)) {
            ++at;
            continue;
        }
        const char16_t* end = at;
        while (*end && !IsSeparator(*end))
            ++end;
        WideString word;
        word.AssignRange(at, static_cast<int>(end - at));
        const float value = WideTextToFloat(word.data);
        // For "5-10" the first pass sets 5 to 5 and the second sets only the maximum to 10; "7"
        // stays 7 to 7.
        if (numbers++ == 0)
            range.minimum = value;
        range.maximum = value;
        at = end;
    }
    return range;
}
