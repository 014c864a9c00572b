// Serialised masks, then hit-tested across and around their box.
#include "fuzzinput.h"

#include "Strevan/Resources/maskresource.h"

// Whatever Load makes of the input, the queries and the pixel collection run on it, so a malformed
// mask must still answer them.
FUZZ_TARGET(mask)
{
    fuzz::InputStream stream(input);
    MaskResource mask("fuzz");
    mask.Load(&stream.Stream());
    // 1e9 fits a 32-bit integer, while 3e9 and 1e30 do not.
    const float probes[] = {-1e30f, -1e9f, -3.5f, 0, 0.5f, 7.25f, 1e9f, 3e9f, 1e30f};
    for (float x : probes)
        for (float y : probes) {
            mask.HitTest(x, y, 0, 0, 1, 0);
            mask.HitTestEx(x, y, 1, 1, 0.001f, 2, 0.5f, true, 0);
            mask.GetAlphaAt(x, y, 0, 0, 1, 1, 0, false);
        }
    MemPodPool<std::int32_t> pixels;
    mask.CollectPixels(1, pixels);
}
