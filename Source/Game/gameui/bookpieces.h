#pragma once
// What the journal, the map and the game guide share: the dark screen behind the book,
// cut-out pieces of an interface sheet, the round close button of "journal_bg", the
// pointer on the canvas.
#include "Strevan/Common/vector.h"

#include <cstdint>

class ButtonView;
class Font;
class ITexture;
class MouseDevice;
class Sprite;
class TextBox8;

inline constexpr const char* bookImage = "journal_bg";

// Untextured black over the whole screen, drawn with the vertex colour; alpha 0.
void SetupBackdrop(Sprite& backdrop);
// The rectangle of the sheet as the sprite's one frame, anchored; alpha 0.
void SetupPiece(Sprite& piece, ITexture* sheet, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, float anchorX, float anchorY);
// Reset, the round button's images, its hit rectangle, alpha 0, at the offset, silent
// when clicked.
void SetupCloseButton(ButtonView& button, float x, float y);
// The font, flags and box rectangle of a line of text; alpha 0.
void SetupTextBox(TextBox8& box, Font* font, std::uint32_t flags, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height);
// The expansion of the string variable as the text.
void SetExpandedText(TextBox8& box, const char16_t* variable);
void SetExpandedText(ButtonView& button, const char16_t* variable);
// The pointer in canvas pixels.
Vector2 PointerOnCanvas(MouseDevice& mouse);
// The screen's size in virtual pixels.
float ScreenWidthF();
float ScreenHeightF();
