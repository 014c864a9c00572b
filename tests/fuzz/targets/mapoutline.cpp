// A map location's outline records, built into the closed outline the map draws, with
// the inside test asked at its centre and around it.
#include "fuzzinput.h"

#include "Engine/path.h"
#include "Game/gameui/mapoutline.h"

#include <cmath>

FUZZ_TARGET(mapoutline)
{
    Path outline;
    Vector3 centre;
    if (!BuildMapOutline(input.data(), static_cast<std::int32_t>(input.size()), outline, centre)) {
        fuzz::Require(outline.points.count == 0, "a rejected outline is left empty");
        return;
    }
    fuzz::Require(outline.points.count == outlineSamples, "an outline has its 40 samples");
    for (const float dx : {0.0f, -50.0f, 50.0f})
        for (const float dy : {0.0f, -50.0f, 50.0f})
            OutlineContains(outline, centre.x + dx, centre.y + dy);
}
