/*
 * Picks a part by its mask and swaps its two pictures by setting their alphas.
 */
#include "Game/puzzles/robotdogpartspuzzleitem.h"

#include "Strevan/Resources/maskresource.h"

bool RobotDogPartsPuzzleItem::HitTest(float x, float y) const
{
    if (!mask)
        return false;
    // The mask test takes a centre, not a corner: a picture 100 wide at x 221 gives 271.
    const float centreX = position.x + static_cast<float>(looseSprite.image.frameWidth) / 2;
    const float centreY = position.y + static_cast<float>(looseSprite.image.frameHeight) / 2;
    return mask->HitTest(x, y, centreX, centreY, 1, 0);
}

void RobotDogPartsPuzzleItem::ShowFixed()
{
    looseSprite.SetAlpha(0, 0);
    fixedSprite.SetAlpha(0, 1);
}
