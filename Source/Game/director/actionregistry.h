#pragma once
// The actions a scene builds by class name. Each floor registers the makers of its own
// action classes through a registration function of its own; the game's process calls
// them all before it builds the scenes.
#include "Game/director/iaction.h"
#include "Strevan/Common/singleton.h"
#include "Strevan/Common/widestring.h"

#include <memory>
#include <string>
#include <unordered_map>

using ActionMaker = std::unique_ptr<IAction> (*)();

class ActionRegistry : public Singleton<ActionRegistry> {
public:
    // A later maker for the same class replaces the earlier one.
    void Register(const char16_t* className, ActionMaker maker);
    // The action of that class; null, with a debug print naming the class, for a class
    // nobody registered.
    std::unique_ptr<IAction> Make(const WideString& className) const;

private:
    std::unordered_map<std::u16string, ActionMaker> makers;
};

// The director floor's actions: "Action_InScene" and "Action_Zoom".
void RegisterDirectorActions();
