#pragma once
// The game's process-wide objects, built as one object before main and destroyed after
// it returns. Members are built in declaration order and destroyed in reverse; anything
// made on first use during the run (the singletons) is destroyed before them. These are
// the game core's; a later layer keeps its own (the puzzles' tables on the puzzles layer).
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmldocument.h"

class IResource;
struct Codecs;

struct GlobalObjects {
    // The fixed scene references come first: every later member may use them.
    SceneRef sceneRefNone{sceneNone, u""};
    SceneRef sceneRefStartup{sceneIntro, u"Resources/Startup"};
    SceneRef sceneRefTitle{sceneTitle, u"Resources/Title"};
    SceneRef sceneRefUpsell{sceneUpsell, u"Resources/Upsell"};
    SceneRef sceneRefExtras{sceneExtras, u"Resources/Extras"};
    SceneRef sceneRefConclude{sceneConclusion, u"Resources/Conclude"};

    WideString editorText;
    XmlDocument settings;
    SceneRef requestedScene{sceneRefNone};
    SceneRef currentScene{sceneRefNone};
    SceneRef previousScene{sceneRefNone};
    XmlDocument resourceIndex;
    MemObjList<WideString> dynamicResourceNames;           // oldest first
    HashMap<WideString, IResource*> dynamicResources{256}; // null until found
    GameState gameStates[gameModeCount];
    StringVar stringVars; // keeps the table of string variables until exit
};

extern GlobalObjects globalObjects;

// The game's six codecs, built after the objects above and destroyed before them; the
// first codec makes the codec pool, which so outlives them all.
extern Codecs gameCodecs;
