#pragma once
// A text with the font it is shown in, for the text boxes the scenes build.
#include "Strevan/Common/widestring.h"
#include "Strevan/Resources/iresource.h"

class Font;

class TextBoxResource : public IResource {
public:
    Font* font; // a registered font, not owned
    WideString text;

    TextBoxResource(const char* name, Font* font, const char16_t* text) : IResource(name), font(font), text(text) {}
};
