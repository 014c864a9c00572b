#pragma once
// The base of every puzzle: an action of the puzzle scene (its zones, help texts and
// item drops) with the puzzle's own operations. Like every action it hands a held
// item to UseItem, and the item goes back to the inventory unless the result is
// dropKeptInHand.
#include "Game/director/iaction.h"

class LayerManager;
class UIPanel;

class IPuzzle : public IAction {
public:
    // Called once by the host right after construction.
    virtual void Create(UIPanel* panel, LayerManager* layers) = 0;
    // The player used the skip meter: from playing to solving.
    virtual void Skip() = 0;
    virtual bool IsSolved() = 0;
    virtual bool WasSolvedByPlay() = 0;
};
