#include "Game/effects/actionhl.h"

void ActionHL::EndFrame()
{
    updatedLastFrame = updatedThisFrame;
    updatedThisFrame = 0;
}
