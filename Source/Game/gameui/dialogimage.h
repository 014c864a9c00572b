#pragma once
// The dialogs' pieces all come from one picture, "ui_dialog".
#include <cstdint>

class Sprite;

inline constexpr const char* dialogImage = "ui_dialog";

// The source rectangle of "ui_dialog" becomes the sprite's image.
void SetDialogImage(Sprite& sprite, float x, float y, float width, float height);
