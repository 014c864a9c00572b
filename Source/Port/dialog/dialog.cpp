/*
 * Shows a modal dialog in its own SDL window and returns the id that ended it. RunDialog makes the
 * window and renderer and gives the renderer to a Dialog, whose loop draws everything, waits for
 * an event and lets the handlers change focus, scrolling or text until one returns a non-zero id.
 * Scrolling, caret placement and edit box drawing share WrapLines and the same text width, so they
 * agree on line numbers. Glyphs are cached as textures of the renderer, so the fonts have to be
 * destroyed before it.
 */
#include "Port/dialog/dialog.h"

#include "Port/dialog/edittext.h"
#include "Port/w32/playsound.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>

namespace port {
namespace {

constexpr const char* sansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* monoPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// DejaVu Sans runs wider than the dialog fonts the window layouts were made for, so
// the dialog unit is measured on a larger size than the text is drawn with: then the
// messages fit their header as they were meant to.
constexpr int fontPixels = 11;
constexpr int measurePixels = 13;
// Taken off the width for text in an edit box and used again for the drawn track, so text never
// runs under the bar.
constexpr int scrollBarWidth = 16;
// Space between an edit box's edge and its text on each side: the two-pixel frame and one pixel
// more.
constexpr int boxPadding = 3;

// Has no alpha, as shapes are filled opaque and glyphs bring their own.
struct Colour {
    Uint8 r, g, b;
};
constexpr Colour black{0, 0, 0}, white{255, 255, 255}, face{240, 240, 240}, shadow{160, 160, 160},
    darkShadow{105, 105, 105}, thumb{205, 205, 205};

// One FreeType face at the dialog size, with its glyphs cached as textures.
class DialogFont {
public:
    // Reports no error itself: when FreeType or the font file fails, face stays null, glyph
    // lookups then give empty glyphs, and IsLoaded tells the caller.
    explicit DialogFont(const char* path, int pixels = fontPixels)
    {
        if (FT_Init_FreeType(&library) != 0)
            return;
        if (FT_New_Face(library, path, 0, &face) != 0) {
            // Makes sure that the destructor and IsLoaded see no face after a failed open.
            face = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        // FreeType gives these metrics in 64ths of a pixel, so 704 >> 6 is 11 whole pixels.
        ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    }
    // Runs while the renderer still exists, because the textures belong to it. The face is
    // released before the library that made it.
    ~DialogFont()
    {
        for (auto& [code, glyph] : glyphs)
            if (glyph.texture)
                SDL_DestroyTexture(glyph.texture);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    // A copy would release the same textures and FreeType handles a second time.
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    bool IsLoaded() const { return face != nullptr; }
    int LineHeight() const { return lineHeight; }

    // A tab's advance is a whole tab stop; the other characters' their glyph's.
    int Advance(unsigned char c)
    {
        if (c == '\t')
            return TabStop();
        // Loads the glyph without rendering it, which is enough for its advance and needs no
        // renderer. The Latin-1 code serves directly as the Unicode character, since the first 256
        // are the same.
        if (!face || FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0)
            return 0;
        return static_cast<int>(face->glyph->advance.x >> 6);
    }

    // Width of a text that starts at a line's left edge. A tab goes to the next stop, so its width
    // depends on what stands before it, and the text cannot be measured in pieces that are then
    // added up.
    int Width(std::string_view text)
    {
        int width = 0;
        for (char c : text)
            width = c == '\t' ? NextTabStop(width) : width + Advance(static_cast<unsigned char>(c));
        return width;
    }

    // x and y are the top left of the line, not the baseline. Tab stops are counted from that x.
    void Draw(SDL_Renderer* renderer, std::string_view text, int x, int y, Colour colour)
    {
        const int lineStart = x;
        for (char c : text) {
            if (c == '\t') {
                x = lineStart + NextTabStop(x - lineStart);
                continue;
            }
            const Glyph& glyph = GlyphFor(renderer, static_cast<unsigned char>(c));
            // Blanks and characters that failed to load have no texture, but the pen still moves
            // by their advance below.
            if (glyph.texture) {
                // The cached glyphs are white, so multiplying by the colour lets one texture serve
                // every text colour.
                SDL_SetTextureColorMod(glyph.texture, colour.r, colour.g, colour.b);
                // top is the height of the bitmap's first row above the baseline, so it is
                // subtracted from the baseline at y + ascent.
                const SDL_Rect target{x + glyph.left, y + ascent - glyph.top, glyph.width, glyph.height};
                SDL_RenderCopy(renderer, glyph.texture, nullptr, &target);
            }
            x += glyph.advance;
        }
    }

private:
    // Tab stops every eight blanks, as in an edit box.
    int TabStop() { return 8 * Advance(' '); }
    int NextTabStop(int x)
    {
        // A font that did not load has blanks of width 0, and the division below needs at least 1.
        const int stop = std::max(1, TabStop());
        // Always moves forward: with stops 24 apart, 23 goes to 24 and 24 goes to 48.
        return (x / stop + 1) * stop;
    }

    // The default values are an empty glyph that draws nothing and takes no room.
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0, left = 0, top = 0, advance = 0;
    };

    // Renders a character on first use and finds it in the map afterwards. The returned reference
    // stays valid, as adding to a std::map does not move its other entries.
    const Glyph& GlyphFor(SDL_Renderer* renderer, unsigned char c)
    {
        auto found = glyphs.find(c);
        if (found != glyphs.end())
            return found->second;
        // Entered before loading, so a character that fails is remembered as an empty glyph and
        // not tried again at each redraw.
        Glyph& glyph = glyphs[c];
        if (!face || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            return glyph;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.advance = static_cast<int>(face->glyph->advance.x >> 6);
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        // A blank has an advance but no pixels, and a texture cannot have a side of 0.
        if (glyph.width == 0 || glyph.height == 0)
            return glyph;
        std::vector<Uint32> pixels(static_cast<std::size_t>(glyph.width) * glyph.height);
        // Each coverage byte becomes the alpha of a white pixel. Source rows are stepped by pitch,
        // which can be more than the width, while the copy is packed tightly.
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                pixels[row * glyph.width + column] =
                    (Uint32{bitmap.buffer[row * bitmap.pitch + column]} << 24) | 0xFFFFFF;
        glyph.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, glyph.width,
                                          glyph.height);
        if (glyph.texture) {
            SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
            SDL_UpdateTexture(glyph.texture, nullptr, pixels.data(), glyph.width * 4);
        }
        return glyph;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int ascent = 0;
    int lineHeight = 0;
    // Keyed by character alone, so one font object can serve only one renderer.
    std::map<unsigned char, Glyph> glyphs;
};

// A byte range of the wrapped text. Line break characters are left out, but the blank at which a
// line was wrapped is part of it.
struct Line {
    int start, length;
};

// Breaks text into lines no wider than width: at "\r\n" or "\n", else after the last
// blank that fits, else inside a word that is wider than the line.
std::vector<Line> WrapLines(DialogFont& font, const std::string& text, int width)
{
    std::vector<Line> lines;
    int start = 0;
    const int size = static_cast<int>(text.size());
    // The comparison includes size so that empty text gives one empty line and a break at the end
    // is followed by one: "a\n" gives {0, 1} and {2, 0}. The caret needs such a line to stand on.
    while (start <= size) {
        int end = start, lineWidth = 0, lastBlank = -1;
        while (end < size && text[end] != '\n' && text[end] != '\r') {
            const int advance = font.Advance(static_cast<unsigned char>(text[end]));
            // The first character is accepted even when it is too wide. Otherwise end would stay
            // at start and the loop would never finish.
            if (lineWidth + advance > width && end > start)
                break;
            if (text[end] == ' ')
                lastBlank = end;
            lineWidth += advance;
            ++end;
        }
        const bool wrapped = end < size && text[end] != '\n' && text[end] != '\r';
        // With room for four equal characters, "ab cd" stops at the d, goes back to just after the
        // blank and gives {0, 3}. The next line then starts at the c.
        if (wrapped && lastBlank >= start)
            end = lastBlank + 1;
        lines.push_back({start, end - start});
        if (end >= size)
            break;
        // Only a real break is skipped, "\r\n" as one. A wrapped line goes on with the very next
        // character.
        if (!wrapped)
            end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        start = end;
    }
    return lines;
}

// right and bottom lie just outside a DialogRect, so plain differences give SDL's width and
// height.
SDL_Rect ToSdl(const DialogRect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Left and top edges are inside, right and bottom are not, so a point between two touching items
// belongs to just one.
bool Contains(const DialogRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void Fill(SDL_Renderer* renderer, const SDL_Rect& rect, Colour colour)
{
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderFillRect(renderer, &rect);
}

// right is exclusive, while SDL draws both end points, hence the - 1.
void HorizontalLine(SDL_Renderer* renderer, int left, int right, int y, Colour colour)
{
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderDrawLine(renderer, left, y, right - 1, y);
}

void VerticalLine(SDL_Renderer* renderer, int x, int top, int bottom, Colour colour)
{
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderDrawLine(renderer, x, top, x, bottom - 1);
}

// A raised (button) or sunken (edit box) two-pixel frame.
void Frame(SDL_Renderer* renderer, const DialogRect& r, bool raised)
{
    // The light comes from the top left. Sunken frames swap the roles, so the dark shades are at
    // the top and left. The bottom and right lines of each ring are drawn last and take the
    // corners they share with the others.
    const Colour outerLight = raised ? white : shadow, outerDark = raised ? darkShadow : white;
    const Colour innerLight = raised ? face : darkShadow, innerDark = raised ? shadow : face;
    HorizontalLine(renderer, r.left, r.right, r.top, outerLight);
    VerticalLine(renderer, r.left, r.top, r.bottom, outerLight);
    HorizontalLine(renderer, r.left, r.right, r.bottom - 1, outerDark);
    VerticalLine(renderer, r.right - 1, r.top, r.bottom, outerDark);
    HorizontalLine(renderer, r.left + 1, r.right - 1, r.top + 1, innerLight);
    VerticalLine(renderer, r.left + 1, r.top + 1, r.bottom - 1, innerLight);
    HorizontalLine(renderer, r.left + 1, r.right - 1, r.bottom - 2, innerDark);
    VerticalLine(renderer, r.right - 2, r.top + 1, r.bottom - 1, innerDark);
}

// A yellow triangle is laid over a slightly larger dark one, whose rim stays visible as the
// outline. Only the left and top of r are used, as the size is warningIconSize.
void DrawWarningIcon(SDL_Renderer* renderer, const DialogRect& r)
{
    const float left = static_cast<float>(r.left), top = static_cast<float>(r.top);
    const float size = static_cast<float>(warningIconSize);
    const SDL_Color yellow{252, 200, 0, 255}, edge{150, 110, 0, 255};
    const SDL_Vertex outer[] = {{{left + size / 2, top}, edge, {}},
                                {{left, top + size - 1}, edge, {}},
                                {{left + size, top + size - 1}, edge, {}}};
    const SDL_Vertex inner[] = {{{left + size / 2, top + 3}, yellow, {}},
                                {{left + 2.5f, top + size - 2.5f}, yellow, {}},
                                {{left + size - 2.5f, top + size - 2.5f}, yellow, {}}};
    SDL_RenderGeometry(renderer, nullptr, outer, 3, nullptr, 0);
    SDL_RenderGeometry(renderer, nullptr, inner, 3, nullptr, 0);
    const SDL_Rect bar{r.left + warningIconSize / 2 - 1, r.top + 10, 3, 12};
    const SDL_Rect dot{r.left + warningIconSize / 2 - 1, r.top + 24, 3, 3};
    Fill(renderer, bar, black);
    Fill(renderer, dot, black);
}

// One item with what it needs while the dialog runs.
struct LiveItem {
    // Points into the description's items, so that list must not grow or shrink while the dialog
    // exists.
    DialogItem* item;
    EditText edit;
    // The wrapped line shown at the top of the box, as an index into what WrapLines returns.
    int firstLine = 0;
};

// The running dialog: focus, button press, scroll positions and texts being edited. Its handlers
// return 0 to go on and an id to end the loop, so an item with id 0 could never be reported as
// pressed.
class Dialog {
public:
    // Every item gets an EditText, though only edit boxes use theirs, so that live has the same
    // indices as the description's items. A focusId that matches no button or edit box leaves
    // nothing focused.
    Dialog(DialogDescription& description, SDL_Renderer* renderer) : description(description), renderer(renderer), sans(sansPath), mono(monoPath)
    {
        for (DialogItem& item : description.items) {
            live.push_back({&item, EditText(item.maxLength)});
            live.back().edit.SetText(item.text);
        }
        for (std::size_t i = 0; i < live.size(); ++i)
            if (live[i].item->id == description.focusId && IsFocusable(live[i]))
                focus = static_cast<int>(i);
    }

    // Runs the loop; the pressed button's id or closeId.
    int Run()
    {
        // The starting focus may already be in an edit box, which needs text events from the first
        // key on.
        UpdateTextInput();
        for (;;) {
            Draw();
            SDL_Event event;
            if (!SDL_WaitEvent(&event))
                return description.closeId;
            const int result = Handle(event);
            if (result != 0) {
                // Edited texts go back into the description whichever id ended the loop, cancel
                // and close included. The caller has to look at the result before using them.
                for (LiveItem& entry : live)
                    if (entry.item->part == DialogPart::EditBox)
                        entry.item->text = entry.edit.Text();
                return result;
            }
        }
    }

private:
    static bool IsFocusable(const LiveItem& entry)
    {
        return entry.item->part == DialogPart::Button || entry.item->part == DialogPart::EditBox;
    }
    DialogFont& FontOf(const DialogItem& item) { return item.fixedPitch ? mono : sans; }
    // The pointer stays good because live does not grow after the constructor.
    LiveItem* Focused() { return focus >= 0 ? &live[focus] : nullptr; }
    bool EditingText()
    {
        LiveItem* entry = Focused();
        return entry && entry->item->part == DialogPart::EditBox && !entry->item->readOnly;
    }
    // SDL sends SDL_TEXTINPUT only while text input is on, so this has to follow each change of
    // focus.
    void UpdateTextInput()
    {
        if (EditingText())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    // The width to wrap at. An edit box 200 wide leaves 200 - 6 - 16 = 178 pixels.
    int TextWidthOf(const DialogItem& item) const
    {
        return item.rect.right - item.rect.left - 2 * boxPadding - (item.part == DialogPart::EditBox ? scrollBarWidth : 0);
    }
    // Counts whole lines only: 100 pixels of height and lines of 14 give (100 - 6) / 14 = 6. Even
    // a very low box counts as showing one, so paging still moves.
    int VisibleLines(LiveItem& entry)
    {
        const DialogRect& r = entry.item->rect;
        return std::max(1, (r.bottom - r.top - 2 * boxPadding) / FontOf(*entry.item).LineHeight());
    }
    void Scroll(LiveItem& entry, int lines)
    {
        const int total = static_cast<int>(WrapLines(FontOf(*entry.item), entry.edit.Text(), TextWidthOf(*entry.item)).size());
        // The last page stays full: 20 lines with 6 visible allow a first line from 0 to 14. A
        // text that fits stays at 0.
        entry.firstLine = std::clamp(entry.firstLine + lines, 0, std::max(0, total - VisibleLines(entry)));
    }
    // Scrolls so that the caret's line shows.
    void KeepCaretVisible(LiveItem& entry)
    {
        const auto lines = WrapLines(FontOf(*entry.item), entry.edit.Text(), TextWidthOf(*entry.item));
        // The caret is on the line before the first one that starts after it, or on the last line
        // if there is none. At a wrap it therefore belongs to the start of the lower line, the
        // same rule as in DrawEditBox.
        int caretLine = static_cast<int>(lines.size()) - 1;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (entry.edit.Caret() < lines[i + 1].start) {
                caretLine = static_cast<int>(i);
                break;
            }
        // Scrolls no further than needed: a caret above the view becomes the top line, one below
        // it the bottom line.
        if (caretLine < entry.firstLine)
            entry.firstLine = caretLine;
        else if (caretLine >= entry.firstLine + VisibleLines(entry))
            entry.firstLine = caretLine - VisibleLines(entry) + 1;
    }

    // Returns 0 without a default button, and Enter then leaves the dialog open.
    int DefaultButton()
    {
        for (LiveItem& entry : live)
            if (entry.item->part == DialogPart::Button && entry.item->isDefault)
                return entry.item->id;
        return 0;
    }

    void MoveFocus(int direction)
    {
        const int count = static_cast<int>(live.size());
        for (int step = 1; step <= count; ++step) {
            // Adding twice the count keeps the sum from going negative, where % would give a
            // negative index: with 5 items, going back from 0 gives (0 - 1 + 10) % 5 = 4. The last
            // step comes round to the starting item, so a lone button keeps its focus.
            const int next = ((focus < 0 ? 0 : focus) + direction * step + count * 2) % count;
            if (IsFocusable(live[next])) {
                focus = next;
                break;
            }
        }
        UpdateTextInput();
    }

    int HandleKey(const SDL_KeyboardEvent& key)
    {
        LiveItem* entry = Focused();
        const SDL_Keycode code = key.keysym.sym;
        const bool editBox = entry && entry->item->part == DialogPart::EditBox;
        const bool writable = EditingText();
        switch (code) {
        case SDLK_TAB:
            MoveFocus(key.keysym.mod & KMOD_SHIFT ? -1 : 1);
            return 0;
        case SDLK_ESCAPE:
            return description.cancelId;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Enter is a new line only in a box that can be edited. In a read-only box, or with
            // nothing focused, it presses the default button.
            if (writable) {
                entry->edit.NewLine();
                KeepCaretVisible(*entry);
                return 0;
            }
            return entry && entry->item->part == DialogPart::Button ? entry->item->id : DefaultButton();
        // In an edit box the blank itself arrives as a text event, so the key does nothing here.
        case SDLK_SPACE:
            return entry && entry->item->part == DialogPart::Button ? entry->item->id : 0;
        default:
            break;
        }
        if (!editBox)
            return 0;
        EditText& edit = entry->edit;
        // A read-only box shows no caret, so the keys move the view instead. Home and End ask for
        // far more lines than there are and rely on Scroll to stop at the ends.
        if (entry->item->readOnly) {
            const int page = VisibleLines(*entry);
            const int lines = code == SDLK_UP ? -1 : code == SDLK_DOWN ? 1 : code == SDLK_PAGEUP ? -page
                            : code == SDLK_PAGEDOWN ? page : code == SDLK_HOME ? -1000000 : code == SDLK_END ? 1000000 : 0;
            Scroll(*entry, lines);
            return 0;
        }
        switch (code) {
        case SDLK_BACKSPACE: edit.Backspace(); break;
        case SDLK_DELETE: edit.Delete(); break;
        case SDLK_LEFT: edit.MoveLeft(); break;
        case SDLK_RIGHT: edit.MoveRight(); break;
        case SDLK_HOME: edit.MoveToStart(); break;
        case SDLK_END: edit.MoveToEnd(); break;
        // Keys that do not edit return before the scrolling below, so pressing Ctrl or Shift does
        // not pull the view back to the caret.
        default: return 0;
        }
        KeepCaretVisible(*entry);
        return 0;
    }

    int HandleMouse(const SDL_Event& event)
    {
        int x = 0, y = 0;
        // In a wheel event x and y are scroll amounts, so the pointer's position is asked from SDL
        // for all mouse events alike.
        SDL_GetMouseState(&x, &y);
        for (std::size_t i = 0; i < live.size(); ++i) {
            LiveItem& entry = live[i];
            if (!Contains(entry.item->rect, x, y) || !IsFocusable(entry))
                continue;
            if (event.type == SDL_MOUSEWHEEL && entry.item->part == DialogPart::EditBox) {
                // SDL counts turning the wheel away from the user as positive, which should show
                // earlier lines: one notch gives -3.
                Scroll(entry, -3 * event.wheel.y);
            } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
                focus = static_cast<int>(i);
                // A button answers on release, and only if the press began on it, so the press is
                // remembered here. Pressing in an edit box clears it.
                pressed = entry.item->part == DialogPart::Button ? static_cast<int>(i) : -1;
                UpdateTextInput();
            } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
                       pressed == static_cast<int>(i)) {
                pressed = -1;
                return entry.item->id;
            }
            return 0;
        }
        // Reached when the pointer is over no button or edit box: letting go there cancels the
        // press, and the button is drawn raised again.
        if (event.type == SDL_MOUSEBUTTONUP)
            pressed = -1;
        return 0;
    }

    // Turns an event into an id that ends the dialog, or 0. Closing the window gives closeId,
    // while Escape gives cancelId through HandleKey.
    int Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            return description.closeId;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_CLOSE ? description.closeId : 0;
        case SDL_KEYDOWN:
            return HandleKey(event.key);
        case SDL_TEXTINPUT:
            if (EditingText()) {
                // SDL delivers UTF-8, but the texts hold one byte per character, which the
                // wrapping, caret offsets and glyph lookup all rely on.
                Focused()->edit.Insert(Utf8ToLatin1(event.text.text));
                KeepCaretVisible(*Focused());
            }
            return 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return HandleMouse(event);
        default:
            return 0;
        }
    }

    void DrawText(const DialogItem& item)
    {
        DialogFont& font = FontOf(item);
        const std::string& text = item.text;
        int y = item.rect.top;
        for (const Line& line : WrapLines(font, text, item.rect.right - item.rect.left)) {
            // A line that would reach below the item is left out whole, with all that follow it.
            if (y + font.LineHeight() > item.rect.bottom)
                break;
            font.Draw(renderer, std::string_view(text).substr(line.start, line.length), item.rect.left, y, black);
            y += font.LineHeight();
        }
    }

    // Draws the box from its wrapped lines, beginning at firstLine. It changes no state, so
    // firstLine has to be in range already, which Scroll and KeepCaretVisible see to.
    void DrawEditBox(LiveItem& entry, bool focused)
    {
        const DialogItem& item = *entry.item;
        const DialogRect& r = item.rect;
        Fill(renderer, ToSdl(r), item.readOnly ? face : white);
        Frame(renderer, r, false);
        DialogFont& font = FontOf(item);
        const std::string& text = entry.edit.Text();
        const auto lines = WrapLines(font, text, TextWidthOf(item));
        const int visible = VisibleLines(entry);
        const int textLeft = r.left + boxPadding;
        for (int i = 0; i < visible && entry.firstLine + i < static_cast<int>(lines.size()); ++i) {
            const Line& line = lines[entry.firstLine + i];
            const int y = r.top + boxPadding + i * font.LineHeight();
            font.Draw(renderer, std::string_view(text).substr(line.start, line.length), textLeft, y, black);
            const int caret = entry.edit.Caret();
            const bool lastLine = entry.firstLine + i + 1 == static_cast<int>(lines.size());
            // The next line's start, not this line's end, is the limit, so a caret at a line break
            // still shows on the line before it. The last line takes every caret from its start
            // on.
            const bool caretHere = caret >= line.start &&
                (lastLine ? true : caret < lines[entry.firstLine + i + 1].start);
            if (focused && !item.readOnly && caretHere) {
                // The line's length leaves out its break characters, so an offset among them is
                // drawn at the end of the text.
                const int column = std::min(caret - line.start, line.length);
                const int x = textLeft + font.Width(std::string_view(text).substr(line.start, column));
                VerticalLine(renderer, x, y, y + font.LineHeight(), black);
            }
        }
        // The vertical scroll bar: a track and a thumb sized by the visible share.
        const DialogRect track{r.right - 2 - scrollBarWidth, r.top + 2, r.right - 2, r.bottom - 2};
        Fill(renderer, ToSdl(track), face);
        // Never less than visible, so a text that fits gets a thumb as long as the track.
        const int total = std::max(static_cast<int>(lines.size()), visible);
        const int trackHeight = track.bottom - track.top;
        // With a track of 96 pixels and 6 of 24 lines visible the thumb is 24 high. The minimum of
        // 8 keeps it visible for very long texts.
        const int thumbHeight = std::max(8, trackHeight * visible / total);
        const int thumbTop = track.top + (trackHeight - thumbHeight) * entry.firstLine / std::max(1, total - visible);
        const SDL_Rect thumbRect{track.left + 1, thumbTop, scrollBarWidth - 2, thumbHeight};
        Fill(renderer, thumbRect, thumb);
    }

    void DrawButton(const DialogItem& item, bool focused, bool down)
    {
        const DialogRect& r = item.rect;
        Fill(renderer, ToSdl(r), face);
        const bool emphasised = item.isDefault || focused;
        if (emphasised) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            const SDL_Rect outline = ToSdl(r);
            SDL_RenderDrawRect(renderer, &outline);
        }
        // The black outline takes the outermost pixel, so the frame moves in by one instead of
        // being drawn over it.
        const DialogRect inner = emphasised ? DialogRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1} : r;
        Frame(renderer, inner, !down);
        // The label moves one pixel right and down with the sunken frame, so the button looks
        // pushed in.
        const int shift = down ? 1 : 0;
        const int x = (r.left + r.right - sans.Width(item.text)) / 2 + shift;
        const int y = (r.top + r.bottom - sans.LineHeight()) / 2 + shift;
        sans.Draw(renderer, item.text, x, y, black);
        if (focused) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            // Every second pixel makes the dotted focus rectangle, which lies just inside the
            // two-pixel frame.
            for (int px = inner.left + 3; px < inner.right - 3; px += 2) {
                SDL_RenderDrawPoint(renderer, px, inner.top + 3);
                SDL_RenderDrawPoint(renderer, px, inner.bottom - 4);
            }
            for (int py = inner.top + 3; py < inner.bottom - 3; py += 2) {
                SDL_RenderDrawPoint(renderer, inner.left + 3, py);
                SDL_RenderDrawPoint(renderer, inner.right - 4, py);
            }
        }
    }

    // Repaints the whole window after each event, so handlers only change state and need not say
    // what to redraw. Items are painted in list order and later ones cover earlier ones, so a
    // header has to come before the text and icon that lie on it.
    void Draw()
    {
        SDL_SetRenderDrawColor(renderer, face.r, face.g, face.b, 255);
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < live.size(); ++i) {
            LiveItem& entry = live[i];
            const DialogItem& item = *entry.item;
            const bool focused = static_cast<int>(i) == focus;
            switch (item.part) {
            case DialogPart::Header: Fill(renderer, ToSdl(item.rect), white); break;
            case DialogPart::WarningIcon: DrawWarningIcon(renderer, item.rect); break;
            case DialogPart::Text: DrawText(item); break;
            case DialogPart::EtchedLine:
                HorizontalLine(renderer, item.rect.left, item.rect.right, item.rect.top, shadow);
                HorizontalLine(renderer, item.rect.left, item.rect.right, item.rect.top + 1, white);
                break;
            case DialogPart::EditBox: DrawEditBox(entry, focused); break;
            case DialogPart::Button: DrawButton(item, focused, pressed == static_cast<int>(i)); break;
            }
        }
        SDL_RenderPresent(renderer);
    }

    // The caller's own object, which must outlive the dialog and receives the edited texts.
    DialogDescription& description;
    SDL_Renderer* renderer;
    DialogFont sans;
    DialogFont mono;
    std::vector<LiveItem> live;
    // Index into live of the item that gets the keys, or -1 for none.
    int focus = -1;
    // Index into live of the button held down by the mouse, or -1. Draw shows that button sunken.
    int pressed = -1;
};

} // namespace

// Measures for turning dialog units into pixels. Needs no window or SDL, as widths come from
// FreeType alone, and leaves both values untouched when the font cannot be loaded.
bool MeasureDialogFont(int& unit, int& height)
{
    DialogFont font(sansPath, measurePixels);
    if (!font.IsLoaded())
        return false;
    const int letters = font.Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width of the 52 letters, rounded to nearest: 390 / 26 is twice the average of
    // 7.5, and (15 + 1) / 2 gives 8.
    unit = (letters / 26 + 1) / 2;
    height = font.LineHeight();
    return true;
}

// Blocks until the dialog ends. Returns -1 if video, the window or the renderer could not be set
// up, so no item or close id should use that value.
int RunDialog(DialogDescription& description)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return -1;
    int result = -1;
    // Created hidden and shown only once the renderer exists, so a failure never flashes an empty
    // window.
    SDL_Window* window = SDL_CreateWindow(Latin1ToUtf8(description.title).c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, description.width, description.height, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer) {
        SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
        PlaySoundA("SystemExclamation", nullptr, SND_ALIAS | SND_ASYNC);
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
        {
            Dialog dialog(description, renderer); // its glyph textures go before the renderer
            result = dialog.Run();
        }
        SDL_DestroyRenderer(renderer);
    }
    if (window)
        SDL_DestroyWindow(window);
    // SDL counts the users of a subsystem, so this gives back only the use taken above and leaves
    // video running for a program that had already started it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

} // namespace port
