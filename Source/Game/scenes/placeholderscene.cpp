/*
 * Prints the name given at construction on entering and on leaving.
 */
#include "Game/scenes/placeholderscene.h"

#include "Strevan/Common/exception.h"

void PlaceholderScene::SceneEnter() { DebugPrint("%s::SceneEnter\n", name_); }

void PlaceholderScene::SceneExit() { DebugPrint("%s::SceneExit\n", name_); }
