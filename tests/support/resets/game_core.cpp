// The game core's process-wide state: the global objects (settings, resource index,
// scene records, dynamic resources, each mode's game state), the players, voices and
// ambience the accessors made, the save damage found, the music channel, the frame-rate
// average, the close-up, the subtitles, the input block and the voice allowance.
#include "Game/core/ambientsound.h"
#include "Game/core/closeup.h"
#include "Game/core/framerate.h"
#include "Game/core/globalobjects.h"
#include "Game/core/inputblockfixture.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/subtitles.h"
#include "Game/core/voiceallowance.h"
#include "Game/core/voices.h"
#include "support/main/processreset.h"

#include <memory>

namespace {
// For the members that cannot be assigned.
template <class T>
void MakeAfresh(T& object)
{
    std::destroy_at(&object);
    std::construct_at(&object);
}

void ResetGlobalObjects()
{
    GlobalObjects& objects = globalObjects;
    objects.editorText.Assign(u"");
    MakeAfresh(objects.settings);
    objects.requestedScene = objects.sceneRefNone;
    objects.currentScene = objects.sceneRefNone;
    objects.previousScene = objects.sceneRefNone;
    MakeAfresh(objects.resourceIndex);
    objects.dynamicResourceNames.Clear();
    objects.dynamicResources.Clear();
    for (GameState& state : objects.gameStates)
        MakeAfresh(state);
}

const ProcessReset gameCoreReset(RESET_LAYER, [] {
    AmbientSound::DeleteMadeInstances();
    Voices::DeleteMadeInstances();
    Players::DeleteMadeInstances();
    ResetGlobalObjects();
    ProfileDamaged = false;
    SaveDamageFound = 0;
    currentMusicChannel = 0;
    ResetFrameRateAverage();
    SetCloseUpOpen(false);
    SetSubtitleDisplay(nullptr);
    ShowSubtitle(u"", 0);
    LiftInputBlock();
    SetAllVoiceAllowed(true);
});
} // namespace
