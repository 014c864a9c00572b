/*
 * Gives the action the class name that scene definitions refer to.
 */
#include "Game/battles/battleactions.h"

PhoenixDragon::PhoenixDragon() { SetTypeName(u"Action_PhoenixDragon"); }
