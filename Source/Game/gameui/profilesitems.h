#pragma once
// The pieces of the profile screen: a row for each profile slot and a radio choice for
// each difficulty.
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

// One profile slot: its name over the row button, the delete button of a used slot and
// the line under the name.
class ProfilesItemA {
public:
    TextBox8 name;
    ButtonView deleteButton;
    ButtonView rowButton;
    Sprite underline;
    std::int32_t empty = 1; // 1 for a free slot, 0 for a used one

    ProfilesItemA();
    ~ProfilesItemA() = default;
    ProfilesItemA(const ProfilesItemA&) = delete;
    ProfilesItemA& operator=(const ProfilesItemA&) = delete;
};

// One difficulty: a radio button, its caption and the hint shown while the pointer
// rests on them.
class ProfilesItemB {
public:
    ButtonView button;
    TextBox8 caption;
    WideString hintText;
    float x = 0; // from the screen's centre and the difficulty caption
    float y = 0;
    float width = 0; // the hover area, from the button's offset
    float height = 0;

    ProfilesItemB() = default;
    ~ProfilesItemB() = default;
    ProfilesItemB(const ProfilesItemB&) = delete;
    ProfilesItemB& operator=(const ProfilesItemB&) = delete;

    // Whether the point lies in the hover area: left and top edges in, right and bottom out.
    bool IsOver(float pointX, float pointY) const;
};
