#include "Game/core/globalobjects.h"

#include "Strevan/Resources/codecs.h"

GlobalObjects globalObjects;
Codecs gameCodecs;

// Bound to members of the object above: the addresses are known before anything is built.
const SceneRef& SceneRefNone = globalObjects.sceneRefNone;
const SceneRef& SceneRefStartup = globalObjects.sceneRefStartup;
const SceneRef& SceneRefTitle = globalObjects.sceneRefTitle;
const SceneRef& SceneRefUpsell = globalObjects.sceneRefUpsell;
const SceneRef& SceneRefExtras = globalObjects.sceneRefExtras;
const SceneRef& SceneRefConclude = globalObjects.sceneRefConclude;
