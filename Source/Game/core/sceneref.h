#pragma once
// Scene references and the one way to ask for a scene change: post a reference into
// the requested-scene record, which the scene director carries out on its next update.
#include "Strevan/Common/widestring.h"

#include <cstdint>

// Scene numbers of the director.
inline constexpr std::int32_t sceneNone = 0;
inline constexpr std::int32_t sceneIntro = 1;
inline constexpr std::int32_t sceneTitle = 2;
inline constexpr std::int32_t sceneNavigation = 3;
inline constexpr std::int32_t sceneHiddenObject = 4;
inline constexpr std::int32_t scenePuzzle = 5;
inline constexpr std::int32_t sceneUpsell = 6;
inline constexpr std::int32_t sceneHiddenObjectEditor = 7;
inline constexpr std::int32_t sceneCutscene = 8;
inline constexpr std::int32_t sceneConclusion = 9;
inline constexpr std::int32_t sceneExtras = 10;

struct SceneRef {
    std::int32_t scene = sceneNone;
    WideString path; // the resource folder, a group of the resource index

    SceneRef() = default;
    SceneRef(std::int32_t scene, const char16_t* path) : scene(scene), path(path) {}
};

// The fixed references, members of the game's global objects.
extern const SceneRef& SceneRefNone;     // {0, ""}
extern const SceneRef& SceneRefStartup;  // {1, "Resources/Startup"}
extern const SceneRef& SceneRefTitle;    // {2, "Resources/Title"}
extern const SceneRef& SceneRefUpsell;   // {6, "Resources/Upsell"}
extern const SceneRef& SceneRefExtras;   // {10, "Resources/Extras"}
extern const SceneRef& SceneRefConclude; // {9, "Resources/Conclude"}

// The three process-wide references, all {0, ""} at start.
SceneRef& GetRequestedSceneRef();
SceneRef& GetCurrentSceneRef();
SceneRef& GetPreviousSceneRef();

// A later request replaces one not yet carried out.
void PostSceneRequest(const SceneRef& request);
// previous := current, then current := next.
void ShiftSceneRefs(const SceneRef& next);
