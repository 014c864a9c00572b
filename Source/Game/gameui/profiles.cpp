/*
 * Runs the profile screen: a list of player slots, a page to create a profile and one to confirm a
 * deletion. Build prepares it and shows the list; after that ShowNameEntry takes each frame's
 * input and Update moves the fades and lays everything out. Input handlers do not build pages
 * themselves but set requestedPage; StepStates fades the old page out, has BuildRequestedPage make
 * the new one and fades it in. targetRow carries the slot from the list to the other pages, and a
 * row's index is also its slot in Players.
 */
#include "Game/gameui/profiles.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamerecords.h"
#include "Game/core/players.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/textflags.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/stringvar.h"

#include <algorithm>

namespace {
constexpr const char* profilesSheet = "ui_profiles";
constexpr std::uint32_t leftCentredVertically = 0x21;
constexpr float rowHoverPriority = 1;
constexpr float panelWidth = 1024;
constexpr float panelTop = 64;

// The index of a caption and its hint is also the difficulty value CreateProfile stores.
constexpr const char16_t* choiceCaptions[Profiles::choiceCount] = {u"Profiles_Easy", u"Profiles_Normal",
                                                                   u"Profiles_Expert"};
constexpr const char16_t* choiceHints[Profiles::choiceCount] = {u"Profiles_EasyHint", u"Profiles_NormalHint",
                                                                u"Profiles_ExpertHint"};

// A line centred on its position, across the panel.
void SetupCentredLine(TextBox8& box, const char* font)
{
    SetupTextBox(box, FindFont(font), wrappedCentredTop, -512, 0, 1024, 32);
}

// Accept and cancel: the same image in every state but the over one.
void SetupActionButton(ButtonView& button, ITexture* sheet, Font* font)
{
    button.Reset();
    for (std::int32_t element = 0; element < ButtonView::elementCount; ++element) {
        button.SetElementImageRect(element, sheet, 0, element == ButtonView::stateOver ? 960 : 896, 224, 44,
                                   alphaBlend);
        button.SetElementFont(element, font, centredBothWays);
        button.SetElementOffset(element, -112, 0);
    }
    button.SetRect(-112, 0, 224, 44);
    button.SetAlpha(0);
    button.SetText(u"");
}

// The radio images from the row of the dialog sheet: 864 clear, 896 selected.
void SetRadioImages(ButtonView& button, std::int32_t sheetY)
{
    ITexture* sheet = FindTexture("ui_dialog");
    for (std::int32_t element = 0; element < ButtonView::stateDisabled; ++element)
        button.SetElementImageRect(element, sheet, element == 0 ? 0 : 32, sheetY, 32, 32, alphaBlend);
}

// A row's button: reset, the normal image and the one of the over and down states, both
// of the normal image's size; images and hit rectangle start at (x, y) from the offset.
void SetupRowButton(ButtonView& button, ITexture* sheet, const Rect& normal, std::int32_t overX, std::int32_t overY,
                    std::int32_t x, std::int32_t y)
{
    button.Reset();
    for (std::int32_t element = 0; element < ButtonView::stateDisabled; ++element) {
        const bool base = element == ButtonView::stateNormal;
        button.SetElementImageRect(element, sheet, base ? normal.x : overX, base ? normal.y : overY, normal.width,
                                   normal.height, alphaBlend);
        button.SetElementOffset(element, static_cast<float>(x), static_cast<float>(y));
    }
    button.SetRect(x, y, normal.width, normal.height);
}

void PlaceButton(ButtonView& button, float x, float y, float alpha)
{
    button.SetOffset(x, y);
    button.SetAlpha(alpha);
}
} // namespace

Profiles::Profiles()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
    hint.SetDepth(10);
}

void Profiles::Build(bool closeOnCreate)
{
    Stop();
    // The layer points into the pools of choices and rows, so it is emptied before they are
    // cleared and refilled below.
    layers.Clear();
    // Decides whether CreateProfile ends the screen or goes back to the list.
    closeAfterCreate = closeOnCreate;
    normalFont = FindFont("font_panelui");
    overFont = FindFont("font_paneluiover");

    ITexture* sheet = FindTexture(profilesSheet);
    SetupBackdrop(dim);
    SetupPiece(panel, sheet, 0, 0, 1024, 576, 0, 0);
    SetupPiece(pointer, FindTexture("ui_inventory"), 40, 80, 64, 40, 1, 0);
    pointer.SetFlipX(true);

    nameBox.SetFont(overFont, 0, 0);
    nameBox.SetFlags(centredBothWays);
    nameBox.SetRect(-320, 0, 640, 56);
    nameBox.SetMaxLength(maxNameLength);
    nameBox.SetFilter(true, StringVar(u"$(NameFilter)", false));
    nameBox.SetEditable(true);
    nameBox.SetText(u"");
    nameBox.ResetEditing();

    SetupCentredLine(title, "font_objectivebody");
    title.SetLineSpacing(-6);
    SetupCentredLine(message, "font_tutorial");
    SetupCentredLine(difficultyCaption, "font_objectivebody");
    SetExpandedText(difficultyCaption, u"Profiles_Difficulty");

    Font* buttonFont = FindFont("font_objectivebody");
    SetupActionButton(accept, sheet, buttonFont);
    SetupActionButton(cancel, sheet, buttonFont);

    choices.Clear();
    for (std::int32_t i = 0; i < choiceCount; ++i)
        SetupChoice(*choices.Add(), i);

    rows.Clear();
    for (std::int32_t i = 0; i < rowCount; ++i)
        rows.Add();
    hint.Stop();
    state = stateFadingIn;
    timer = pageAlpha = screenAlpha = 0;
    hoveredRow = targetRow = selectedRow = -1;
    page = requestedPage = pageNone;
    // Called last: it fills the rows just added and sets page and selectedRow over the resets
    // above. The list needs no page fade here, as the whole screen fades in from alpha 0.
    ShowPlayerSelect();
}

void Profiles::SetupChoice(ProfilesItemB& choice, std::int32_t index)
{
    choice.x = 213.0f * static_cast<float>(index) - 320;
    choice.y = -16;
    ButtonView& button = choice.button;
    button.Reset();
    button.SetRect(5, 5, 22, 22);
    button.SetSelected(false);
    SetRadioImages(button, 864);
    button.SetHoverSound("sfx.mouseover");
    button.SetAlpha(0);
    choice.caption.SetFont(normalFont);
    choice.caption.SetFlags(leftCentredVertically);
    choice.caption.SetRect(8, 4, 256, 24);
    choice.caption.SetAlpha(0);
    SetExpandedText(choice.caption, choiceCaptions[index]);
    const auto width = static_cast<float>(choice.caption.GetMaxLineWidth());
    // Centres button and caption in the column: a caption 93 wide moves the choice right by (173 -
    // 93) / 2 = 40. The width of 133 then covers the 32-wide image, the caption that starts 34
    // from the left, and 6 to spare.
    choice.x += (173 - width) / 2;
    choice.width = width + 40;
    choice.height = 32;
    ExpandStringVar(choiceHints[index], choice.hintText);
}

// Rebuilds the layer and the rows from Players, so a profile created or deleted since shows up on
// return. It can also change the current player, when the current profile is not in use.
void Profiles::ShowPlayerSelect()
{
    page = pagePlayerSelect;
    selectedRow = -1;
    layers.Clear();
    pointer.SetAlpha(0, 0);
    layers.Add(&pointer);
    SetExpandedText(title, u"Profiles_PlayerSelect");
    layers.Add(&title);
    SetExpandedText(accept, u"Button_Accept");
    layers.Add(&accept);

    Players& players = *Players::Instance();
    // Read before the loop, since SetPlayerIndex below changes which profile is current.
    const bool currentInUse = players.GetCurrentProfile().IsActive();
    ITexture* sheet = FindTexture(profilesSheet);
    for (std::int32_t slot = 0; slot < rows.count; ++slot) {
        ProfilesItemA& row = rows[slot];
        SetupRowButton(row.rowButton, sheet, Rect{0, 640, 384, 56}, 0, 704, -192, 0);
        PlayerProfile& profile = players.GetPlayer(slot);
        row.empty = profile.IsActive() ? 0 : 1;
        if (row.empty == 0) {
            row.name.SetText(profile.GetStats()->name);
            // The current profile's own row, or without one the first used row.
            const bool current = &profile == &players.GetCurrentProfile();
            // With slot 1 current but deleted and slots 0 and 2 used, slot 0 is selected and made
            // current; the test of selectedRow keeps slot 2 from replacing it.
            if (selectedRow < 0 && (current || !currentInUse)) {
                selectedRow = slot;
                players.SetPlayerIndex(slot);
            }
        } else {
            SetExpandedText(row.name, u"Profiles_CreateNew");
        }
        row.name.SetFont(normalFont);
        SetupRowButton(row.deleteButton, sheet, Rect{0, 608, 32, 32}, 32, 608, 132, 12);
        layers.Add(&row.rowButton);
        layers.Add(&row.name);
        if (row.empty == 0)
            layers.Add(&row.deleteButton);
        layers.Add(&row.underline);
    }
    // With no slot in use the first row is marked, which keeps selectedRow a valid index;
    // LayOutPage hides the pointer in that case.
    if (selectedRow < 0)
        selectedRow = 0;
}

// Adds to the layer the list left behind rather than clearing it; LayOutRows hides the other rows
// by their alpha. The typed text, the difficulty and the warning start afresh at every visit.
void Profiles::ShowNewProfile()
{
    SetExpandedText(title, u"Profiles_EnterName");
    SetExpandedText(message, u"Profiles_DuplicatePlayer");
    message.SetAlpha(0);
    layers.Add(&message);
    layers.Add(&difficultyCaption);
    layers.Add(&hint);
    nameBox.SetText(u"");
    nameBox.SetAlpha(0);
    nameBox.SetDepth(5);
    layers.Add(&nameBox);
    SetExpandedText(accept, u"Button_Accept");
    SetExpandedText(cancel, u"Button_Cancel");
    layers.Add(&accept);
    layers.Add(&cancel);
    SetDifficultyChoice(defaultDifficulty, true);
    for (std::int32_t i = 0; i < choices.count; ++i) {
        layers.Add(&choices[i].button);
        layers.Add(&choices[i].caption);
    }
    ResetRowButtons();
}

// The accept button is already in the layer from the list page, so it gets a new caption without
// being added.
void Profiles::ShowDeleteConfirm()
{
    SetExpandedText(message, u"Profiles_ConfirmDelete");
    layers.Add(&message);
    SetExpandedText(accept, u"Button_Delete");
    SetExpandedText(cancel, u"Button_Cancel");
    layers.Add(&cancel);
}

// The choices work as one radio group: selecting one clears the others, and a call with on false
// does nothing, so the group cannot be emptied that way.
void Profiles::SetDifficultyChoice(std::int32_t index, bool on)
{
    if (!on)
        return;
    for (std::int32_t i = 0; i < choices.count; ++i) {
        ButtonView& button = choices[i].button;
        button.SetSelected(i == index);
        SetRadioImages(button, i == index ? 896 : 864);
    }
}

void Profiles::ResetRowButtons()
{
    for (std::int32_t i = 0; i < rows.count; ++i) {
        rows[i].rowButton.Reset();
        rows[i].deleteButton.Reset();
    }
}

// Handles the input of the whole screen, whichever page is up. Escape is read before the test for
// stateShown, so it also closes the screen in mid-fade; the pages' own input waits until the fades
// are over.
void Profiles::ShowNameEntry()
{
    if (!IsActive())
        return;
    hoveredRow = -1;
    if (keyboard->WasPressed(VK_ESCAPE)) {
        // Once fading out, a second Escape does not start the fade over.
        if (state != stateFadingOut)
            Close();
        return;
    }
    mouse->ClearUnsetCursor();
    if (state != stateShown)
        return;
    if (page == pagePlayerSelect)
        HandlePlayerSelect();
    else
        ResetRowButtons();
    if (page == pageNewProfile)
        HandleNewProfile();
    else if (page == pageDeleteConfirm)
        HandleDeleteConfirm();
    const Vector2 at = PointerOnCanvas(*mouse);
    hint.UpdateHover(at.x, at.y);
}

void Profiles::HandlePlayerSelect()
{
    Players& players = *Players::Instance();
    for (std::int32_t slot = 0; slot < rows.count; ++slot) {
        ProfilesItemA& row = rows[slot];
        const bool used = row.empty == 0;
        if (used) {
            // The delete button lies within its row, so it is tested first; leaving the loop there
            // also skips the rows below, while accept is still updated after it.
            row.deleteButton.Update();
            if (row.deleteButton.IsHover()) {
                if (row.deleteButton.IsClicked()) {
                    targetRow = slot;
                    requestedPage = pageDeleteConfirm;
                }
                break; // nothing under the button is picked in the same frame
            }
        }
        row.rowButton.Update();
        if (!row.rowButton.IsHover())
            continue;
        // A row reacts to the press itself. On a used row that changes the current player at once;
        // on an empty one it asks for the creation page with this slot.
        const bool pressed = mouse->WasPressed(MouseDevice::buttonLeft);
        if (used) {
            hoveredRow = slot;
            mouse->SetCursor(cursorHover, rowHoverPriority);
            if (pressed) {
                selectedRow = slot;
                players.SetPlayerIndex(slot);
            }
        } else if (pressed) {
            targetRow = slot;
            requestedPage = pageNewProfile;
        }
    }
    accept.Update();
    if (AcceptChosen()) {
        SavePlayers();
        Close();
    }
}

void Profiles::HandleNewProfile()
{
    nameBox.HandleInput();
    const Vector2 at = PointerOnCanvas(*mouse);
    bool overChoice = false;
    // Every button is updated even once the hovered choice is known; overChoice merely keeps the
    // hint to the first match.
    for (std::int32_t i = 0; i < choices.count; ++i) {
        ProfilesItemB& choice = choices[i];
        choice.button.Update();
        if (choice.button.IsClicked())
            SetDifficultyChoice(i, true);
        if (overChoice || !choice.IsOver(at.x, at.y))
            continue;
        overChoice = true;
        // The tag holds the choice's index, so a hint already showing for this choice is not
        // restarted each frame.
        if (!hint.IsActive() || hint.GetTag() != i)
            hint.ShowFullScreen(choice.hintText.data, i);
    }
    if (!overChoice)
        hint.Stop();
    accept.Update();
    cancel.Update();
    if (AcceptChosen())
        CreateProfile();
    else if (cancel.IsClicked())
        ReturnToPlayerSelect();
}

void Profiles::CreateProfile()
{
    std::int32_t difficulty = defaultDifficulty;
    for (std::int32_t i = 0; i < choices.count; ++i)
        if (choices[i].button.IsSelected()) {
            difficulty = i;
            break;
        }
    const WideString name = TypedName();
    Players& players = *Players::Instance();
    players.CreatePlayer(targetRow, name.data);
    // The difficulty goes to the current profile, so the new slot is made current first; saving
    // comes after both.
    players.SetPlayerIndex(targetRow);
    players.GetCurrentProfile().SetDifficulty(difficulty);
    SavePlayers();
    if (closeAfterCreate)
        Close();
    else
        ReturnToPlayerSelect();
}

void Profiles::HandleDeleteConfirm()
{
    accept.Update();
    cancel.Update();
    // Unlike AcceptChosen, this does not look at the Enter key: a deletion has to be confirmed on
    // the button.
    if (accept.IsClicked()) {
        // Rows are slots: the row's own profile goes, whatever the other names.
        Players::Instance()->RemovePlayer(targetRow);
        SavePlayers();
        // The removed profile may have been the current one; ShowPlayerSelect then selects the
        // first used row.
        ReturnToPlayerSelect();
    } else if (cancel.IsClicked()) {
        ReturnToPlayerSelect();
    }
}

// A disabled accept button blocks the Enter key as well.
bool Profiles::AcceptChosen()
{
    return accept.IsEnabled() && (keyboard->WasPressed(VK_RETURN) || accept.IsClicked());
}

void Profiles::ReturnToPlayerSelect()
{
    requestedPage = pagePlayerSelect;
    state = statePageFadingOut;
    timer = 0;
}

// Only starts the fade; the screen stays active until StepStates reaches its end and calls Stop.
void Profiles::Close()
{
    state = stateFadingOut;
    timer = 0;
}

void Profiles::Update(float seconds)
{
    // StepStates returns false when the fade-out has just ended, and nothing is laid out for a
    // stopped screen.
    if (!IsActive() || !StepStates(seconds))
        return;
    const float c = ScreenWidthF() / 2;
    LayOutPage(c);
    LayOutRows(c, seconds);
    LayOutChoices(c, seconds);
    hint.Update(seconds);
    dim.SetAlpha(0, 0.75f * screenAlpha);
    panel.SetPosition((ScreenWidthF() - panelWidth) / 2, panelTop, 0);
    panel.SetAlpha(0, screenAlpha);
    dim.Commit();
    panel.Commit();
    nameBox.Commit();
    pointer.Commit();
    title.Commit();
    message.Commit();
    accept.Layout(seconds);
    cancel.Layout(seconds);
}

bool Profiles::StepStates(float seconds)
{
    timer += seconds;
    if (state == stateFadingIn) {
        const float f = std::min(timer / screenFadeSeconds, 1.0f);
        screenAlpha = f;
        // The page lags behind the panel: halfway, the panel is at 0.5 and the page at 0.25.
        pageAlpha = f * f;
        if (timer >= screenFadeSeconds) {
            state = stateShown;
            timer -= screenFadeSeconds;
            // Saves the player index that ShowPlayerSelect may have set when the list was built.
            SavePlayers();
        }
    }
    if (state == stateShown && requestedPage != pageNone) {
        timer = 0;
        state = statePageFadingOut;
    }
    if (state == statePageFadingOut) {
        pageAlpha = std::max(1 - timer / pageFadeOutSeconds, 0.0f);
        if (timer >= pageFadeOutSeconds) {
            // pageAlpha is 0 at this point, so the exchange of texts and layer entries is not
            // seen.
            BuildRequestedPage();
            state = statePageFadingIn;
            timer -= pageFadeOutSeconds;
        }
    }
    if (state == statePageFadingIn) {
        pageAlpha = std::min(4 * timer, 1.0f);
        if (timer >= pageFadeInSeconds) {
            state = stateShown;
            timer -= pageFadeInSeconds;
        }
    }
    if (state == stateFadingOut) {
        const float h = std::min(timer / screenFadeSeconds, 1.0f);
        screenAlpha = 1 - h;
        pageAlpha = (1 - h) * (1 - h);
        if (timer >= screenFadeSeconds) {
            Stop();
            return false;
        }
    }
    return true;
}

void Profiles::BuildRequestedPage()
{
    page = requestedPage;
    // Cleared, or StepStates would start another page fade as soon as this one is shown.
    requestedPage = pageNone;
    if (page == pagePlayerSelect)
        ShowPlayerSelect();
    else if (page == pageNewProfile)
        ShowNewProfile();
    else if (page == pageDeleteConfirm)
        ShowDeleteConfirm();
}

// LayOutPage calls this every frame of the creation page, so leading spaces vanish from the box as
// they are typed. Trailing ones are cut from the result alone, since another word may follow: "
// Al " leaves "Al " in the box and returns "Al".
WideString Profiles::TypedName()
{
    StringVar typed;
    nameBox.GetText(typed);
    WideString name(typed.GetExpanded());
    const std::int32_t length = name.count;
    name.TrimLeft();
    if (name.count != length)
        nameBox.SetText(name.data);
    name.TrimRight();
    return name;
}

// Compares lower-case copies, as ToLower changes its string in place: "ANNA" clashes with "anna".
// Slots not in use are passed over.
bool Profiles::IsNameTaken(const WideString& name)
{
    WideString wanted(name);
    wanted.ToLower();
    Players& players = *Players::Instance();
    for (std::int32_t slot = 0; slot < players.GetMaxPlayers(); ++slot) {
        if (!players.IsActive(slot))
            continue;
        WideString used(players.GetPlayer(slot).GetStats()->name);
        used.ToLower();
        if (used.Equals(wanted))
            return true;
    }
    return false;
}

void Profiles::LayOutPage(float c)
{
    title.SetPosition(c, 248);
    title.SetAlpha(pageAlpha);
    message.SetPosition(c, 470);
    if (page == pageNewProfile) {
        const WideString name = TypedName();
        const bool taken = IsNameTaken(name);
        // The name box stands in the target row's place, so the row's own text is blanked.
        rows[targetRow].name.SetText(u"");
        // The test of stateShown matters after CreateProfile: the typed name then belongs to a
        // profile, and the warning would otherwise appear while the page fades out.
        message.SetAlpha(taken && state == stateShown ? pageAlpha : 0);
        nameBox.SetAlpha(pageAlpha);
        accept.SetEnabled(name.count > 0 && !taken);
        cancel.SetEnabled(true);
        PlaceButton(accept, c - 114, 518, pageAlpha);
        PlaceButton(cancel, c + 114, 518, pageAlpha);
    } else if (page == pageDeleteConfirm) {
        message.SetAlpha(pageAlpha);
        accept.SetEnabled(true);
        cancel.SetEnabled(true);
        PlaceButton(accept, c - 114, 518, pageAlpha);
        PlaceButton(cancel, c + 114, 518, pageAlpha);
    } else {
        pointer.SetVisible(Players::Instance()->GetCurrentProfile().IsActive());
        accept.SetEnabled(true);
        PlaceButton(accept, c, 518, pageAlpha);
    }
}

void Profiles::LayOutRows(float c, float seconds)
{
    for (std::int32_t slot = 0; slot < rows.count; ++slot) {
        ProfilesItemA& row = rows[slot];
        // The list puts its slots 68 apart, at 288, 356, 424 and so on. The other pages show one
        // row, the target, at a fixed height.
        float y = page == pageNewProfile ? 288 : 356;
        bool shown = slot == targetRow;
        if (page == pagePlayerSelect) {
            y = 288 + 68 * static_cast<float>(slot);
            shown = true;
            row.name.SetFont(slot == hoveredRow || slot == selectedRow ? overFont : normalFont);
        } else if (shown) {
            row.name.SetFont(overFont);
            if (page == pageNewProfile)
                nameBox.SetPosition(c, y);
        }
        const float alpha = shown ? pageAlpha : 0;
        if (state != stateShown) {
            row.rowButton.Reset();
            row.deleteButton.Reset();
        }
        for (ButtonView* button : {&row.rowButton, &row.deleteButton}) {
            PlaceButton(*button, c, y, alpha);
            button->Layout(seconds);
        }
        row.name.SetPosition(c, y);
        row.name.SetAlpha(alpha);
        row.name.Commit();
        row.underline.SetPosition(c, y + underlineDrop, 0);
        row.underline.SetAlpha(0, alpha);
        row.underline.Commit();
        if (slot == selectedRow) {
            pointer.SetPosition(c - static_cast<float>(row.rowButton.GetRect().width) / 2, y + 16, 0);
            pointer.SetAlpha(0, pageAlpha);
        }
    }
}

void Profiles::LayOutChoices(float c, float seconds)
{
    const float alpha = page == pageNewProfile ? pageAlpha : 0;
    difficultyCaption.SetPosition(c, 374);
    difficultyCaption.SetAlpha(alpha);
    difficultyCaption.Commit();
    for (std::int32_t i = 0; i < choices.count; ++i) {
        ProfilesItemB& choice = choices[i];
        const float x = c + choice.x;
        const float y = difficultyCaption.GetY() + 52 + choice.y;
        PlaceButton(choice.button, x, y, alpha);
        choice.button.Layout(seconds);
        // The caption's rectangle adds 8 of its own, so the text starts 34 from the choice's left,
        // just past the 32-wide radio image.
        choice.caption.SetPosition(x + 26, y);
        choice.caption.SetAlpha(alpha);
        choice.caption.Commit();
    }
}

void Profiles::Render()
{
    if (!IsActive())
        return;
    // The dim and the panel are kept out of layers, so clearing it for a new page leaves the
    // background in place.
    dim.Render();
    panel.Render();
    layers.Render();
}

void Profiles::Stop()
{
    state = stateInactive;
    timer = 0;
}
