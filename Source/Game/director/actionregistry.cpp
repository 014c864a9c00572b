/*
 * Maps class names to functions that each build a new action. A class must be registered before
 * Make is asked for it; the caller owns the action it gets and has to expect null for an unknown
 * name.
 */
#include "Game/director/actionregistry.h"

#include "Game/director/actioninscene.h"
#include "Game/director/actionzoom.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/stringconversion.h"

namespace {

template <class Action>
std::unique_ptr<IAction> MakeOf()
{
    return std::make_unique<Action>();
}

} // namespace

void ActionRegistry::Register(const char16_t* className, ActionMaker maker) { makers[className] = maker; }

std::unique_ptr<IAction> ActionRegistry::Make(const WideString& className) const
{
    const auto found = makers.find(std::u16string(className.data, className.count));
    if (found != makers.end())
        return found->second();
    NarrowString name;
    WideToNarrow(className, name);
    // An empty name is printed as "", so that %s is not given the data pointer of an empty string.
    DebugPrint("No action of class %s\n", name.count > 0 ? name.data : "");
    return nullptr;
}

void RegisterDirectorActions()
{
    ActionRegistry& registry = *ActionRegistry::Instance();
    registry.Register(u"Action_InScene", MakeOf<Action_InScene>);
    registry.Register(u"Action_Zoom", MakeOf<Action_Zoom>);
}
