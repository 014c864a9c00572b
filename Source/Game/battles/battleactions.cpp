#include "Game/battles/battleactions.h"

EnchantressLair::EnchantressLair() { SetTypeName(u"Action_EnchantressLair"); }

EnchantressBattle::EnchantressBattle() { SetTypeName(u"Action_EnchantressRooftop"); }
