/*
 * Reads a dialog from the settings document and runs its fades, focus and clicks. Load builds the
 * texts and buttons, Open lays out the row and starts the fade-in, and from then on HandleInput
 * and Update drive the menu. The states go from opening to open, close requested, closing and
 * closed, with one timer restarted for each phase. The open fraction that Update derives from it
 * is the alpha of the texts, the buttons and the ornament alike.
 */
#include "Game/gameui/basicmenu.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/dialogimage.h"
#include "Game/gameui/textflags.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"

#include <algorithm>

namespace {
constexpr std::uint32_t bodyFlags = 0xA4;  // centred, wrapped over several lines
constexpr float titleLift = 28;
constexpr float titleSpaceWidth = 10;
constexpr float bodyLineSpacing = -13;
constexpr float titleMargin = 40;
constexpr std::int32_t captionMargin = 100;
constexpr std::int32_t lastButtonGap = 8;
constexpr std::int32_t buttonGap = 10;
constexpr std::int32_t rowLift = 14;
constexpr std::int32_t buttonDrop = 16;
constexpr std::int32_t rightMargin = 160;

// The element's text with its variables expanded; the fallback without the element.
WideString ExpandedText(const XmlNode* element, const char16_t* fallback)
{
    WideString text;
    if (!element) {
        text.Assign(fallback);
        return text;
    }
    ExpandStringVars(element->GetText(), text);
    return text;
}

// The font named by the element's "font" attribute, or the fallback font.
Font* NamedFont(const XmlNode* element, const char* fallback)
{
    const char16_t* name = element ? AttributeText(element, u"font") : u"";
    if (name[0] == 0)
        return FindFont(fallback);
    NarrowString narrow;
    WideToNarrow(WideString(name), narrow);
    return FindFont(narrow.data);
}

// Lets a resting pointer leave the focus to the arrow keys.
bool MouseMoved(const MouseDevice& mouse)
{
    return mouse.axes[0] != mouse.previousAxes[0] || mouse.axes[1] != mouse.previousAxes[1];
}
} // namespace

BasicMenu::BasicMenu(const char16_t* menuName)
    : IMenu(menuName)
    , mouse(InputDevicePool::Instance()->GetMouse())
    , keyboard(InputDevicePool::Instance()->GetKeyboard())
{
    ornament.SetAlpha(0, 0);
}

BasicMenu::~BasicMenu() { buttons.DestroyAll(); }

// On a screen 1280 wide the body gets 1088 pixels.
std::int32_t BasicMenu::BodyWidth() const
{
    return static_cast<std::int32_t>(bodyWidthShare * static_cast<float>(GameProcess::GetScreenWidth()));
}

// Keeps the same margin below as above: a top of 64 on a screen 720 high leaves 592.
std::int32_t BasicMenu::BodyHeight() const
{
    return static_cast<std::int32_t>(static_cast<float>(GameProcess::GetScreenHeight()) - 2 * top);
}

void BasicMenu::Load()
{
    depth = menuDepth;
    state = stateClosed;
    titleWidth = defaultTitleWidth;
    timer = 0;
    openFraction = 0;
    layouts.clear();
    buttons.Clear();

    XmlDocument& settings = GetSettingsXml();
    WideString path(u"Settings/Menus/");
    path.Append(name.data);
    settings.SetBasePath(path.data);
    const XmlNode* definition = settings.GetRoot();
    const std::int32_t height = definition ? AttributeInt(definition, u"height", -1) : -1;
    // Centres a dialog of the given height: 400 on a screen of 720 gives a top of 160. A missing
    // or negative height takes the default. The texts and the button row are placed from this
    // value, so it must be set before they load.
    top = height >= 0 ? static_cast<float>(GameProcess::GetScreenHeight() - height) / 2 : defaultTop;
    LoadTexts(settings);
    LoadButtons(settings);

    SetDialogImage(ornament, 672, 864, 128, 160);
    ornament.SetAnchor(0.5f, 0.5f);
    ornament.SetAlpha(0, 0);
}

void BasicMenu::LoadTexts(const XmlDocument& settings)
{
    const XmlNode* titleElement = settings.FindPath(u"Title");
    title.SetFont(NamedFont(titleElement, "font_titlebutton"));
    title.SetFlags(centredBothWays);
    // The rect is relative to the position set below; -170 with a width of 340 centres it on that
    // point.
    title.SetRect(-170, -36, 340, 40);
    title.SetLetterSpacing(0);
    title.SetSpaceWidth(titleSpaceWidth);
    title.SetText(ExpandedText(titleElement, u"ERROR").data);
    const auto screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
    title.SetPosition(screenWidth / 2, top - titleLift);
    // Measured only after the font, spacing and text are set. A line of 200 gives 240, while one
    // of 60 gives 100 and is raised to 128.
    titleWidth = std::max(static_cast<float>(title.GetMaxLineWidth()) + titleMargin, minTitleWidth);

    const XmlNode* bodyElement = settings.FindPath(u"Text");
    body.SetFont(NamedFont(bodyElement, "font_dialogbody"));
    body.SetFlags(bodyFlags);
    body.SetRect(0, 0, BodyWidth(), BodyHeight());
    body.SetLineSpacing(bodyLineSpacing);
    body.SetText(ExpandedText(bodyElement, u"ERROR").data);
    body.SetPosition(0, top);
}

void BasicMenu::LoadButtons(const XmlDocument& settings)
{
    minWidth = MenuButton::minWidth;
    buttonHeight = 64;
    space = 232;
    const std::int32_t screenWidth = GameProcess::GetScreenWidth();
    // The larger of the view offset and the fixed margin wins: at a width of 1280 and an offset of
    // 200 the row ends at 1080, not 1120.
    right = std::min(screenWidth - GameProcess::GetViewOffsetX(), screenWidth - rightMargin);
    // Screen height less top is the dialog's lower edge, so the row hangs from it: 720 with a top
    // of 160 gives 574.
    rowY = GameProcess::GetScreenHeight() + rowLift - static_cast<std::int32_t>(top);
    const XmlNode* list = settings.FindPath(u"Buttons");
    // Without a list the row is empty and HandleInput returns at once, so such a menu has to be
    // closed by a direct call of Close.
    const std::int32_t count = list ? list->GetChildCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const XmlNode* element = list->GetChild(i);
        const WideString caption = ExpandedText(element, u"");
        const std::int32_t id = AttributeInt(element, u"id", 0);
        buttons.Add()->Setup(caption.data, id);
        layouts.push_back(MenuButtonLayout{id, right, rowY, AttributeInt(element, u"width", minWidth),
                                          space + AttributeInt(element, u"space", 0)});
    }
}

// Works from the last button leftwards, with running as the negative distance from the right end.
// For widths 200 and 180 and a right end of 1120, the second button starts at 1120 - 188 = 932 and
// the first at 1120 - 398 = 722, which leaves the gap of 10 between them.
void BasicMenu::Open()
{
    const std::int32_t count = buttons.count;
    std::int32_t running = 0;
    for (std::int32_t i = count - 1; i >= 0; --i) {
        MenuButton& button = buttons[i];
        const std::int32_t width = std::max(button.text.MeasureText(button.text.GetText().data) + captionMargin, minWidth);
        running -= width + (i == count - 1 ? lastButtonGap : buttonGap);
        button.SetRect(right + running, rowY + buttonDrop, width, buttonHeight);
        button.SetGears(true, i == count - 1 ? 1.0f : 0.0f);
        button.focused = i == 0;
        button.SetDepth(depth);
        button.Show(0);
    }
    const std::int32_t bodyWidth = BodyWidth();
    body.SetRect((GameProcess::GetScreenWidth() - bodyWidth) / 2, 0, bodyWidth, BodyHeight());
    timer = 0;
    openFraction = 0;
    state = stateOpening;
    // Run at once so that a button already under the pointer gets the focus; while opening,
    // hovering counts without movement and clicks are ignored.
    HandleInput();
}

// Only requests the close; the next Update with time on the timer hides the buttons and starts the
// closing phase.
void BasicMenu::Close()
{
    state = stateCloseRequested;
    timer = 0;
}

void BasicMenu::OnButton(std::int32_t) { Close(); }

// Left wins if both arrows are pressed. Disabled buttons are skipped and the search stops at the
// ends of the row without wrapping.
std::int32_t BasicMenu::MoveFocusByKeys(std::int32_t focus)
{
    std::int32_t step = 0;
    if (keyboard->WasPressed(VK_LEFT))
        step = -1;
    else if (keyboard->WasPressed(VK_RIGHT))
        step = 1;
    if (step == 0)
        return focus;
    for (std::int32_t i = focus + step; i >= 0 && i < buttons.count; i += step)
        if (buttons[i].enabled)
            return i;
    return focus;
}

void BasicMenu::HandleInput()
{
    // Ignoring input once a close is requested keeps a second click from being reported during the
    // fade.
    if (state == stateClosing || state == stateCloseRequested || buttons.count == 0)
        return;
    const bool moved = MouseMoved(*mouse);
    std::int32_t chosen = -1;
    std::int32_t pointed = -1;
    std::int32_t flagged = -1;
    bool anyPressed = false;
    for (std::int32_t i = 0; i < buttons.count; ++i) {
        MenuButton& button = buttons[i];
        button.HandleInput();
        anyPressed = anyPressed || button.pressed;
        if (button.WasClicked() && state == stateOpen && chosen < 0)
            chosen = i;
        else if (button.hover && (moved || state == stateOpening))
            pointed = i;
        else if (button.focused && flagged < 0)
            flagged = i;
    }
    // A click outranks the pointer, the pointer outranks the focus already held, and the first
    // button is the last resort.
    std::int32_t focus = chosen >= 0 ? chosen : pointed >= 0 ? pointed : flagged >= 0 ? flagged : 0;
    // The arrows are ignored while a button is held down.
    if (!anyPressed)
        focus = MoveFocusByKeys(focus);
    for (std::int32_t i = 0; i < buttons.count; ++i)
        buttons[i].focused = i == focus;
    if (chosen < 0)
        return;
    // Reports the clicked button rather than the focus, which an arrow key may have moved in this
    // same frame.
    OnButton(buttons[chosen].id);
    PlaySfx("sfx.buttonclick", 0);
    PlaySfx("sfx.dialogclose", 0);
}

void BasicMenu::Update(float seconds)
{
    timer += seconds;
    if (state == stateOpening && timer > 0) {
        // The cap matters when a frame overshoots: 0.06 s gives 0.4, and anything from 0.15 s on
        // gives exactly 1 as the menu becomes open.
        openFraction = std::min(timer / openSeconds, 1.0f);
        if (timer >= openSeconds) {
            state = stateOpen;
            timer = 0;
        }
    } else if (state == stateCloseRequested && timer > 0) {
        // Starting below zero holds the menu fully visible for 0.12 s while the buttons begin to
        // hide; the fade of 0.15 s follows, so closing takes about 0.27 s.
        timer = -closeDelay;
        state = stateClosing;
        for (std::int32_t i = 0; i < buttons.count; ++i)
            buttons[i].Hide();
    } else if (state == stateClosing && timer > 0) {
        openFraction = std::max(1 - timer / openSeconds, 0.0f);
        if (timer >= openSeconds) {
            mouse->ClearUnsetCursor();
            state = stateClosed;
            timer = 0;
        }
    }
    for (TextBox8* text : {&title, &body}) {
        text->SetAlpha(openFraction);
        text->Commit();
    }
    for (std::int32_t i = 0; i < buttons.count; ++i) {
        buttons[i].alpha = openFraction;
        buttons[i].Update(seconds);
    }
    // Placed after the buttons' Update because it reads the first button's offset.
    PlaceOrnament();
}

// The ornament is anchored at its centre, and 5 pixels past the first button is the middle of the
// gap of 10. Any other number of buttons hides it.
void BasicMenu::PlaceOrnament()
{
    if (buttons.count == 2) {
        const MenuButton& first = buttons[0];
        ornament.SetPosition(static_cast<float>(first.rect.x + first.rect.width + 5) + first.offset.x,
                             static_cast<float>(first.rect.y - 7) + first.offset.y, 0);
        ornament.SetAlpha(0, openFraction);
    } else {
        ornament.SetAlpha(0, 0);
    }
    ornament.Commit();
}

void BasicMenu::Render()
{
    title.Render();
    body.Render();
}

void BasicMenu::RenderButtons()
{
    ornament.Render();
    for (std::int32_t i = 0; i < buttons.count; ++i)
        buttons[i].Render();
}
