/*
 * Shared setup for the parts of a book screen, plus helpers for variable texts, the pointer and
 * the screen size. Everything set up here starts with alpha 0, so the caller has to fade it in.
 */
#include "Game/gameui/bookpieces.h"

#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/core/screenmapping.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/widestring.h"

// An untextured black rectangle over the whole screen. The size is read once, so a change of
// screen size needs another call.
void SetupBackdrop(Sprite& backdrop)
{
    backdrop.SetImageRect(nullptr, 0, 0, ScreenWidthF(), ScreenHeightF());
    backdrop.SetBlend(0, vertexColourBlend);
    backdrop.SetColor(0xFF000000);
    backdrop.SetAnchor(0, 0);
    backdrop.SetPosition(0, 0, 0);
    backdrop.SetAlpha(0, 0);
}

// Cuts the piece out of the sheet in pixels; its position is left to the caller.
void SetupPiece(Sprite& piece, ITexture* sheet, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, float anchorX, float anchorY)
{
    piece.SetImageRect(sheet, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                       static_cast<float>(height));
    piece.SetAnchor(anchorX, anchorY);
    piece.SetAlpha(0, 0);
}

void SetupCloseButton(ButtonView& button, float x, float y)
{
    button.Reset();
    ITexture* sheet = FindTexture(bookImage);
    button.SetElementImageRect(ButtonView::stateNormal, sheet, 896, 704, 96, 96, alphaBlend);
    // Hovered and pressed share one picture.
    button.SetElementImageRect(ButtonView::stateOver, sheet, 896, 800, 96, 96, alphaBlend);
    button.SetElementImageRect(ButtonView::stateDown, sheet, 896, 800, 96, 96, alphaBlend);
    // Lies inside the 96 by 96 picture, 10 pixels in from its left and top.
    button.SetRect(10, 10, 75, 75);
    button.SetAlpha(0);
    button.SetOffset(x, y);
    button.SetClickSound("");
}

void SetupTextBox(TextBox8& box, Font* font, std::uint32_t flags, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height)
{
    box.SetFont(font);
    box.SetFlags(flags);
    box.SetRect(x, y, width, height);
    box.SetAlpha(0);
}

// Takes a variable, not finished text, and expands it once; if its value changes later, the box
// needs another call.
void SetExpandedText(TextBox8& box, const char16_t* variable)
{
    WideString text;
    ExpandStringVar(variable, text);
    box.SetText(text.data);
}

void SetExpandedText(ButtonView& button, const char16_t* variable)
{
    WideString text;
    ExpandStringVar(variable, text);
    button.SetText(text.data);
}

Vector2 PointerOnCanvas(MouseDevice& mouse)
{
    float point[2] = {static_cast<float>(mouse.GetAxis(MouseDevice::axisX)),
                      static_cast<float>(mouse.GetAxis(MouseDevice::axisY))};
    // Converts the array in place, so the pointer can be compared with positions on the canvas
    // rather than raw screen pixels.
    ScreenToWorld(point);
    return Vector2{point[0], point[1]};
}

float ScreenWidthF() { return static_cast<float>(GameProcess::GetScreenWidth()); }

float ScreenHeightF() { return static_cast<float>(GameProcess::GetScreenHeight()); }
