#pragma once
// Which pictures show the thing of a zone a player clicks: those the game's definitions tie
// to it (an image of its action with its name in "act", or an image of the action that
// names none), those the scene's code draws for it (a set piece's sprite, a puzzle's piece),
// or, for a way out and a thing painted into a place's picture, the backdrop.
#include "Game/core/gamerecords.h"

#include <string>
#include <vector>

class GameState;

struct ZoneTie {
    std::vector<std::string> pictures; // drawn for the zone
    bool backdrop = false;             // its thing is painted into the backdrop
};

// The zone of an interaction of an action, a close-up or a puzzle; named "<scene>.<interaction>".
ZoneTie TieOfInteraction(const InteractionInfo& act);
// The zone of a place's way to a scene.
ZoneTie TieOfWay(const GameState& game, const SceneInfo& place, const SceneInfo& way);

// The pictures a scene's backdrop is drawn with: a place's, a search's or a puzzle's
// picture behind everything (and what a place's code draws whole over it), or a close-up's
// own pictures in its window.
std::vector<std::string> BackdropPictures(const SceneInfo& scene);
