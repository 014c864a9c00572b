#pragma once
// The story's own actions, matched to the scene definition by class name. Until their
// own behaviour is written each works as the plain action it derives from.
#include "Game/director/actioninscene.h"
#include "Game/director/actionzoom.h"

struct Vector2;

class ForgeGauge : public Action_Zoom {
public:
    ForgeGauge();
};

class Leprechaun : public Action_InScene {
public:
    Leprechaun();
    // Never hiding yet.
    bool IsHiding() const { return false; }
    // The middle of the hiding place; (-1000, -1000) unless hiding.
    void GetHintPosition(Vector2* position) const;
};

class RosePedestal : public Action_Zoom {
public:
    RosePedestal();
};

class ForestFog : public Action_InScene {
public:
    ForestFog();
};
