#include "Game/battles/battleactions.h"

SpiderBattle::SpiderBattle() { SetTypeName(u"Action_ThroneSpider"); }

PhoenixDragon::PhoenixDragon() { SetTypeName(u"Action_PhoenixDragon"); }

EnchantressLair::EnchantressLair() { SetTypeName(u"Action_EnchantressLair"); }

EnchantressBattle::EnchantressBattle() { SetTypeName(u"Action_EnchantressRooftop"); }
