#include "Game/battles/battleactions.h"

PhoenixDragon::PhoenixDragon() { SetTypeName(u"Action_PhoenixDragon"); }

EnchantressLair::EnchantressLair() { SetTypeName(u"Action_EnchantressLair"); }

EnchantressBattle::EnchantressBattle() { SetTypeName(u"Action_EnchantressRooftop"); }
