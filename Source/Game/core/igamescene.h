#pragma once
// The base of every game scene the director holds by number.
#include "Strevan/Win32/iscene.h"

class IGameScene : public IScene {};
