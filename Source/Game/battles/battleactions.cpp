#include "Game/battles/battleactions.h"

PhoenixDragon::PhoenixDragon() { SetTypeName(u"Action_PhoenixDragon"); }

EnchantressLair::EnchantressLair() { SetTypeName(u"Action_EnchantressLair"); }
