/*
 * Sets up the fixed placement of a profile row's pieces and tests the pointer against the hover
 * area of a difficulty choice.
 */
#include "Game/gameui/profilesitems.h"

#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/textflags.h"

ProfilesItemA::ProfilesItemA() : name(nullptr, centredBothWays)
{
    name.SetRect(-192, 0, 384, 56);
    name.SetDepth(2);
    deleteButton.SetDepth(1);
    SetupPiece(underline, FindTexture("ui_profiles"), 0, 576, 415, 32, 0.5f, 0);
}

bool ProfilesItemB::IsOver(float pointX, float pointY) const
{
    const float left = button.GetOffsetX();
    const float top = button.GetOffsetY();
    // Half-open edges keep two touching areas from both claiming a point on their shared border.
    return pointX >= left && pointX < left + width && pointY >= top && pointY < top + height;
}
