/*
 * Gives each story action its type name and puts the leprechaun's hint position at negative
 * coordinates, away from the visible picture.
 */
#include "Game/setpieces/storyactions.h"

#include "Strevan/Common/vector.h"

ForgeGauge::ForgeGauge() { SetTypeName(u"Action_ForgeGauge"); }

Leprechaun::Leprechaun() { SetTypeName(u"Action_Leprechaun"); }

void Leprechaun::GetHintPosition(Vector2* position) const
{
    position->x = -1000;
    position->y = -1000;
}

RosePedestal::RosePedestal() { SetTypeName(u"Action_RosePedestal"); }

ForestFog::ForestFog() { SetTypeName(u"Action_ForestFog"); }
