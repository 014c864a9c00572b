#pragma once
// The game's process-wide objects, built as one object before main and destroyed after
// it returns. Members are built in declaration order and destroyed in reverse; anything
// made on first use during the run (the singletons) is destroyed before them.
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Port/w32/types.h" // ahead of the TRUE and FALSE macros libjpeg defines (the codecs)
#include "Strevan/Common/hashmap.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/codecs.h"

#include <cstdint>

class IResource;

// A target of the spiderling puzzle's rounds.
struct SpiderlingTarget {
    float values[8];
};

inline constexpr std::int32_t spiderlingTableCount = 5;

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
    Codecs codecs; // the first codec makes the codec pool, which so outlives them all
    StringVar stringVars; // keeps the table of string variables until exit
    MemObjPoolFixed<SpiderlingTarget> spiderlingTargets[spiderlingTableCount];
};

extern GlobalObjects globalObjects;
