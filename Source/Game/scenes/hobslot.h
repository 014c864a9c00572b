#pragma once
// Where a hidden-object search keeps its times in the profile: its place among the
// searches the resource index lists, the game's first, then the bonus chapter's.
#include "Strevan/Common/widestring.h"

#include <cstdint>

// The slot of the search whose resource folder ends in the same name as the given one
// ("Resources/Game/Hob/Demo" ends in "Demo"); -1 when the index lists no such search.
std::int32_t FindHobSlot(const WideString& resourceFolder);
