/*
 * Cuts a sprite's image out of the shared dialog picture, looked up by name.
 */
#include "Game/gameui/dialogimage.h"

#include "Engine/sprite.h"
#include "Game/effects/effecthelpers.h"

void SetDialogImage(Sprite& sprite, float x, float y, float width, float height)
{
    sprite.SetImageRect(FindTexture(dialogImage), x, y, width, height);
}
