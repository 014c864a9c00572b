// The fixed scene references belong to the game's global objects, which this test
// program does not link: it defines them itself.
#include "Game/core/sceneref.h"

const SceneRef SceneRefNone;
const SceneRef SceneRefStartup(sceneIntro, u"Resources/Startup");
const SceneRef SceneRefTitle(sceneTitle, u"Resources/Title");
const SceneRef SceneRefUpsell(sceneUpsell, u"Resources/Upsell");
const SceneRef SceneRefExtras(sceneExtras, u"Resources/Extras");
const SceneRef SceneRefConclude(sceneConclusion, u"Resources/Conclude");
