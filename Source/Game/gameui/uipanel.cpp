/*
 * Runs the panel along the bottom of the screen: a bar that slides between hidden and open, text
 * buttons, a journal button, the hint mirror, a skip meter and three overlay books. SetupSearch or
 * SetupInventory lays everything out and leaves the bar off, so SetShown has to follow before
 * Update, HandleInput or Show have an effect. HandleInput records hover, tooltip owner and
 * capture; Update advances the bar clock, fades and children; Render draws them in layers. An open
 * book takes the input ahead of the panel's own controls. The bar state, its clock and the capture
 * value are shared by nearly all of these steps.
 */
#include "Game/gameui/uipanel.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/closeup.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/panellayout.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/stringvar.h"

#include <initializer_list>

namespace {
constexpr const char* panelArt = "ui_inventory";
// The pieces tile without gaps: the left end covers 48 to 272, two middles of 368 run on to 640
// and 1008, and the right end starts at 1008. Changing one width means moving the rest.
constexpr float leftEndX = 48;
constexpr float rightEndX = 1008;
constexpr float endWidth = 224;
constexpr float middleWidth = 368;
constexpr float gearsX = 1232;
constexpr float gearsY = 760;
constexpr float noteX = 1100;
constexpr float noteY = 674;
// Its corner is the bars' origin.
constexpr Rect hotZoneRect{static_cast<std::int32_t>(panelOriginX), static_cast<std::int32_t>(panelOriginY), 800,
                           55};
constexpr std::int32_t easyOrNormal = 2; // difficulties below this preview the hovered clue
constexpr std::int32_t tooltipTag = 1;

// Compares for difference, so the journal counts as unread whenever the two totals disagree.
bool IsJournalUnread()
{
    const PlayerProfile& profile = *GetCurrentProfile();
    return profile.GetJournalEntriesKnown() != profile.GetJournalEntriesRead();
}

// A rectangle of the panel's art, anchored and placed.
void SetPanelPiece(Sprite& sprite, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   float anchorY, float atX, float atY)
{
    sprite.SetImageRect(FindTexture(panelArt), static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(width), static_cast<float>(height));
    sprite.SetAnchor(0, anchorY);
    sprite.SetPosition(atX, atY, 0);
}
} // namespace

// Creates the two text button slots once. SetupButtons walks the same slots with its texts and
// offsets tables, so a third slot needs a third entry in both.
UIPanel::UIPanel()
    : mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
    buttons.Add();
    buttons.Add();
}

UIPanel::~UIPanel() { buttons.DestroyAll(); }

// Switches the bar off without stopping the children; Layout stops those on the next setup.
void UIPanel::Stop()
{
    barState = barOff;
    barClock = 0;
}

// Puts every part back to its starting state but leaves barState to the callers. currentInventory
// must already point at an inventory, because it is stopped here.
void UIPanel::Layout()
{
    barClock = 0;
    capture = captureNone;
    tooltipOwner = -1;
    pointerOver = skipRequested = false;
    enabled = true;
    // Comes first because the glow, the journal button and the text buttons are all placed from
    // the positions of leftEnd and rightEnd.
    LayOutArt();
    gears.Setup(PanelGears::Group::panel, gearsX, gearsY);
    journalGlow.Start(rightEnd.x + 76, rightEnd.y - 80, 0);
    // Has to be set before SetupJournalButton, which reads the highlight to choose the starting
    // alpha.
    journalGlow.SetHighlighted(IsJournalUnread());
    journalGlow.SetHover(false);
    journalNote.Stop();
    mirror.Setup();
    mirror.SetDepth(GetDepth());
    SetupJournalButton();
    hotZone = hotZoneRect;
    searchPanel.Stop();
    searchPanel.SetDepth(GetDepth() + 1);
    currentInventory->Stop();
    currentInventory->SetDepth(GetDepth() + 1);
    for (IEffect* part : std::initializer_list<IEffect*>{&skipMeter, &journal, &map, &guide, &helpText})
        part->Stop();
    helpText.SetDepth(0);
    SetupButtons();
}

void UIPanel::LayOutArt()
{
    const float bottom = ScreenHeightF();
    SetPanelPiece(leftEnd, 0, 128, 224, 128, 1, leftEndX, bottom);
    SetPanelPiece(rightEnd, 800, 128, 224, 128, 1, rightEndX, bottom);
    SetPanelPiece(middle, 224, 242, 368, 14, 1, leftEndX + endWidth, bottom);
    SetPanelPiece(plate, 840, 256, 88, 128, 0, 1044, 634);
}

void UIPanel::SetupJournalButton()
{
    ITexture* sheet = FindTexture(panelArt);
    journalButton.Reset();
    for (std::int32_t element : {ButtonView::stateNormal, ButtonView::stateOver}) {
        journalButton.SetElementImageRect(element, sheet, 664, 128, 138, 110, alphaBlend);
        journalButton.SetElementOffset(element, 0, -12);
    }
    journalButton.SetRect(10, 0, 120, 80);
    journalButton.SetOffset(rightEnd.x + 6, rightEnd.y - 114);
    journalButton.SetHoverSound("sfx.mouseover");
    journalButton.SetClickSound("");
    // Starts at the alpha FadeJournalButton would settle on, so an unread journal shows lit at
    // once instead of fading in.
    journalButton.SetAlpha(journalGlow.IsHighlighted() ? 1 : 0);
}

void UIPanel::SetupButtons()
{
    ITexture* sheet = FindTexture(panelArt);
    Font* normalFont = FindFont("font_panelui");
    Font* overFont = FindFont("font_paneluiover");
    const char16_t* texts[] = {u"Panel_Guide", u"Panel_Menu"};
    const float offsets[][2] = {{rightEnd.x + 3, leftEnd.y - 33}, {leftEnd.x + 79, leftEnd.y - 33}};
    for (std::int32_t i = 0; i < buttons.count; ++i) {
        ButtonView& button = buttons[i];
        button.Reset();
        SetExpandedText(button, texts[i]);
        for (std::int32_t element = 0; element < ButtonView::elementCount; ++element) {
            button.SetElementFont(element, element == ButtonView::stateNormal ? normalFont : overFont, 0x0C);
            button.SetElementTextOffset(element, 0, 3);
        }
        button.SetElementImageRect(ButtonView::stateNormal, sheet, 79, 223, 142, 32, alphaBlend);
        button.SetElementImageRect(ButtonView::stateOver, sheet, 0, 256, 142, 32, alphaBlend);
        button.SetElementImageRect(ButtonView::stateDown, sheet, 0, 256, 142, 32, alphaBlend);
        button.SetRect(1, 1, 140, 28);
        button.SetOffset(offsets[i][0], offsets[i][1]);
        button.SetDepth(GetDepth());
        button.SetHoverSound("sfx.mouseover");
        button.SetClickSound("sfx.mouseclick");
    }
}

// Layout stops the search panel, so Initialize has to come after it.
void UIPanel::SetupSearch(SceneBuilder* objects)
{
    Layout();
    searchPanel.Initialize(objects);
    barState = barOff;
}

void UIPanel::SetupInventory()
{
    // Chosen before Layout, which stops this inventory and sets its depth.
    currentInventory = &inventoryPanel;
    Layout();
    currentInventory->Setup();
    barState = barOff;
}

// Jumps straight to open or hidden with no slide, and is the way out of barOff, which Show
// ignores.
void UIPanel::SetShown(bool shown)
{
    barState = shown ? barOpen : barHidden;
    barClock = 0;
}

// Starts a slide only from a state where it makes sense, so calling it every frame does not
// restart the clock. A request to hide is dropped while a search is active or the inventory is
// busy.
void UIPanel::Show(bool show)
{
    if (show) {
        if (barState == barHidden || barState == barClosing) {
            barState = barOpening;
            barClock = 0;
        }
        return;
    }
    if ((barState == barOpening || barState == barOpen) && !searchPanel.IsActive() && !inventoryPanel.IsBusy()) {
        barState = barClosing;
        barClock = 0;
    }
}

bool UIPanel::IsBusy()
{
    // A disabled panel reports idle even with a book open or a capture still set.
    if (!enabled)
        return false;
    return capture != captureNone || skipMeter.IsButtonBusy() || mirror.IsPressed() || journalButton.IsHeld()
        || journal.IsActive() || map.IsActive() || guide.IsActive();
}

bool UIPanel::WasButtonClicked(std::int32_t index) const
{
    switch (index) {
    case guideButton:
    case menuButton:
        return buttons[index].IsClicked();
    case mirrorButton:
        return mirror.WasClicked();
    case skipButton:
        // Reads a latch that TakeSkip sets and Layout clears, so it stays true on every call after
        // the skip until the next layout.
        return skipRequested;
    default:
        return false;
    }
}

// While the meter is active, Render leaves out the inventory, and HandleInput skips the inventory,
// the clue list and the hot zone. Layout stops the meter, so show it after the setup.
void UIPanel::ShowSkipMeter(bool show)
{
    if (!show) {
        skipMeter.Stop();
        return;
    }
    skipMeter.Setup();
    skipMeter.SetDepth(GetDepth());
}

float UIPanel::GetSkipMeterCharge() { return skipMeter.IsActive() ? skipMeter.GetCharge() : 0; }

void UIPanel::SetSkipMeterCharge(float charge)
{
    if (skipMeter.IsActive())
        skipMeter.SetCharge(charge); // held within 0..1 there
}

// The note lasts only while the journal button is lit: FadeJournalButton stops it once the button
// is not hovered and nothing is unread.
void UIPanel::ShowJournalNote() { journalNote.Start(noteX, noteY, 0); }

void UIPanel::OnItemAcquired(const PanelInventorySlot& acquired)
{
    // An item the game state cannot find by name is ignored.
    if (GetGameState()->FindItem(acquired.name))
        currentInventory->OnItemAcquired(acquired);
}

// Passes the depth to the text buttons, search panel and inventory only; the mirror and journal
// button pick it up in Update. The two bars sit one step above the panel.
void UIPanel::SetDepth(float d)
{
    IEffect::SetDepth(d);
    for (std::int32_t i = 0; i < buttons.count; ++i)
        buttons[i].SetDepth(d);
    searchPanel.SetDepth(d + 1);
    currentInventory->SetDepth(d + 1);
}

void UIPanel::Update(float seconds)
{
    if (barState < 0)
        return;
    barClock += seconds;
    StepBar();
    currentInventory->Update(seconds);
    // Frees the mouse as soon as the inventory finishes in its own update, without waiting for the
    // next HandleInput.
    if (capture == captureInventory && !currentInventory->IsBusy())
        capture = captureNone;
    searchPanel.Update(seconds);
    // Runs before the mirror's update because a picture request holds for one frame and must be
    // repeated while the clue is hovered.
    PreviewHoveredClue();
    UpdateBooks(seconds);
    skipMeter.Update(seconds);
    FadeJournalButton(seconds);
    // The gears follow the button's fade, so this comes after FadeJournalButton: alpha 0 gives
    // 0.3, 0.5 gives 0.65 and 1 gives full speed.
    gears.SetSpeedFactor(0.3f + 0.7f * journalButton.GetAlpha());
    gears.Update(seconds);
    journalNote.Update(seconds);
    journalGlow.Update(seconds);
    journalButton.SetDepth(GetDepth());
    journalButton.Layout(seconds);
    mirror.SetDepth(GetDepth());
    mirror.Update(seconds);
    helpText.Update(seconds);
    for (std::int32_t i = 0; i < buttons.count; ++i) {
        ButtonView& button = buttons[i];
        button.SetAlpha(button.IsEnabled() ? 1 : 0.4f);
        button.Layout(seconds);
    }
    CommitArt();
}

// A hidden-object scene always opens its bar; opening and closing take their time.
void UIPanel::StepBar()
{
    // The clock test leaves a freshly hidden bar alone until some time has passed, so an Update of
    // zero seconds does not open it.
    if (barState == barHidden && barClock > 0 && searchPanel.IsActive()) {
        barState = barOpening;
        barClock = 0;
    } else if (barState == barOpening && barClock > openingSeconds) {
        barState = barOpen;
        // Keeps the overshoot: a frame ending 0.02 seconds past the slide leaves 0.02 on the clock
        // of the next state.
        barClock -= openingSeconds;
    } else if (barState == barClosing && barClock > closingSeconds) {
        barState = barHidden;
        barClock -= closingSeconds;
    }
}

void UIPanel::PreviewHoveredClue()
{
    if (!searchPanel.IsActive() || GetCurrentProfile()->GetDifficulty() >= easyOrNormal)
        return;
    FRect source;
    // A null picture means there is nothing to preview, so the mirror gets no request this frame.
    if (ITexture* picture = searchPanel.GetHoveredObject(source))
        mirror.ShowPicture(picture, source.x, source.y, source.width, source.height);
}

// A book that closes during its own update has been holding back the panel's controls, so input is
// handled again at once to refresh hover and capture before drawing.
void UIPanel::UpdateBooks(float seconds)
{
    for (IEffect* book : std::initializer_list<IEffect*>{&journal, &map, &guide}) {
        const bool wasOpen = book->IsActive();
        book->Update(seconds);
        if (wasOpen && !book->IsActive())
            HandleInput();
    }
}

void UIPanel::FadeJournalButton(float seconds)
{
    journalGlow.SetHighlighted(IsJournalUnread());
    journalGlow.SetHover(journalButton.IsHover());
    const bool lit = journalButton.IsHover() || journalGlow.IsHighlighted();
    const float step = seconds / journalFadeSeconds;
    // A frame a quarter as long as journalFadeSeconds moves alpha by 0.25; from 0.9 a lit button
    // stops at 1, not 1.15.
    journalButton.SetAlpha(Clamped01(journalButton.GetAlpha() + (lit ? step : -step)));
    if (!lit)
        journalNote.Stop();
}

void UIPanel::CommitArt()
{
    leftEnd.Commit();
    rightEnd.Commit();
    const float bottom = ScreenHeightF();
    // One sprite serves both middle pieces: instance 0 goes to x 272 and instance 1 to x 640.
    // RenderInstances in Render must be given the same count.
    for (std::int32_t i = 0; i < 2; ++i) {
        middle.SelectInstance(i);
        middle.SetPosition(leftEndX + endWidth + middleWidth * static_cast<float>(i), bottom, 0);
        middle.Commit();
    }
    plate.Commit();
}

// Later draws cover earlier ones: the bars go first so the frame lies over them, and the tooltip
// and books go last.
void UIPanel::Render()
{
    if (barState < 0)
        return;
    const CanvasPixels canvasPixels;
    if (!skipMeter.IsActive())
        currentInventory->RenderBar();
    searchPanel.RenderBar();
    skipMeter.Render();
    leftEnd.Render();
    rightEnd.Render();
    RenderInstances(middle, 2);
    gears.Render();
    plate.Render();
    for (std::int32_t i = 0; i < buttons.count; ++i)
        if (buttons[i].IsEnabled())
            buttons[i].Render();
    journalGlow.RenderOverlay();
    journalButton.Render();
    journalGlow.Render();
    journalNote.Render();
    mirror.Render();
    if (!skipMeter.IsActive())
        currentInventory->Render();
    searchPanel.Render();
    for (RenderLayer* layer : std::initializer_list<RenderLayer*>{&helpText, &journal, &map, &guide})
        layer->Render();
}

// Order matters: every control reports its hover before UpdateCapture reads pointerOver, and both
// tooltip owners get their turn before an unclaimed tip is stopped.
void UIPanel::HandleInput()
{
    if (barState == barOff || !IsVisible()) {
        capture = captureNone;
        return;
    }
    mouse->ClearUnsetCursor();
    pointerOver = false;
    if (!enabled) {
        capture = captureNone;
        return;
    }
    if (HandleBookInput())
        return;
    const Vector2 pointer = PointerOnCanvas(*mouse);
    if (pointer.y > ScreenHeightF() - bottomStrip)
        pointerOver = true;
    if (!skipMeter.IsActive())
        HandleBarInput(pointer.x, pointer.y);
    // The scene uses the item in this frame.
    if (currentInventory->GetHeldItem())
        return;
    HandleButtons();
    mirror.HandleInput();
    if (mirror.WasClicked())
        PlaySfx("sfx.hintclick", 0);
    // Remembers who owned the tip last time, so ShowTooltip can tell a continued hover from a new
    // one.
    const std::int32_t oldOwner = tooltipOwner;
    tooltipOwner = -1;
    HandleMirror(oldOwner);
    HandleJournalButton(oldOwner);
    if (tooltipOwner < 0)
        helpText.Stop();
    if (buttons[guideButton].IsClicked())
        guide.Open();
    skipMeter.HandleInput();
    TakeSkip();
    helpText.UpdateHover(pointer.x, pointer.y);
    UpdateCapture();
}

// Returns true when a book took the input, including the call in which the journal closes and
// hands over to the guide or map. The new book gets its first input on the next call.
bool UIPanel::HandleBookInput()
{
    if (journal.IsActive()) {
        journal.HandleInput();
        if (journal.WantsGuide()) {
            journal.Close();
            guide.Open();
        } else if (journal.WantsMap()) {
            journal.Close();
            map.Open();
        }
        return true;
    }
    if (map.IsActive()) {
        map.HandleInput();
        return true;
    }
    if (guide.IsActive()) {
        guide.HandleInput();
        return true;
    }
    return false;
}

void UIPanel::HandleBarInput(float x, float y)
{
    if (inventoryPanel.IsOverBar())
        pointerOver = true;
    // Touching the hot zone only starts the slide; the inventory and clue list take input once the
    // bar is fully open.
    if (barState == barHidden && hotZone.ContainsPoint(x, y)) {
        barState = barOpening;
        barClock = 0;
    } else if (barState == barOpen) {
        // A bar the panel has not set up takes no input.
        if (currentInventory->IsActive())
            currentInventory->HandleInput();
        searchPanel.HandleInput();
        if (searchPanel.GetHoverLine() >= 0)
            pointerOver = true;
    }
}

void UIPanel::HandleButtons()
{
    for (std::int32_t i = 0; i < buttons.count; ++i) {
        ButtonView& button = buttons[i];
        button.Update();
        if (button.IsHover())
            pointerOver = true;
        if (button.IsHeld())
            capture = captureGuide + i;
    }
}

// An open close-up outranks a ready hint, so with both the tip says the hint is locked. The
// cooldown text is what remains when neither applies.
void UIPanel::HandleMirror(std::int32_t oldOwner)
{
    if (!mirror.IsHovered())
        return;
    const char16_t* text = u"Hint_Panel_HintCooldown";
    if (IsCloseUpOpen())
        text = u"Hint_Panel_HintLocked";
    else if (GetCurrentProfile()->IsHintReady())
        text = searchPanel.IsActive() ? u"Hint_Panel_HintHob" : u"Hint_Panel_HintAvailable";
    ShowTooltip(0, text, oldOwner);
}

void UIPanel::HandleJournalButton(std::int32_t oldOwner)
{
    journalButton.Update();
    if (journalButton.IsClicked())
        journal.Open();
    // Tested after the click, so the click that opens the journal does not also raise its tip.
    if (journalButton.IsHover() && !journal.IsActive())
        ShowTooltip(1, u"Hint_Panel_JournalButton", oldOwner);
}

void UIPanel::ShowTooltip(std::int32_t owner, const char16_t* variable, std::int32_t oldOwner)
{
    tooltipOwner = owner;
    pointerOver = true;
    WideString text;
    ExpandStringVar(variable, text);
    // The text can change under a resting pointer, as when the hint becomes ready. Stopping the
    // tip and forgetting the old owner lets the new text get past the next test.
    if (helpText.IsActive() && !helpText.GetText().Equals(text.data)) {
        helpText.Stop();
        oldOwner = -1;
    }
    // An owner that keeps the hover does not reopen a tip that has already ended; the pointer must
    // leave first.
    if (oldOwner == owner || helpText.IsActive())
        return;
    helpText.ShowFullScreen(text.data, tooltipTag);
    FRect bounds;
    helpText.GetBounds(bounds);
    // The tip stays above the raised bar, clear of the panel's labels and the clue list.
    bounds.height = panelRaisedY - bounds.y;
    helpText.SetBounds(bounds);
}

// The penalty is charged once per layout, however long the skip stays requested.
void UIPanel::TakeSkip()
{
    if (skipRequested || !skipMeter.IsSkipRequested())
        return;
    skipRequested = true;
    GetCurrentProfile()->AddTimePenalty(skipPenaltySeconds);
}

// Later claims override earlier ones: a press on the panel, then a busy inventory, then a busy
// clue list.
void UIPanel::UpdateCapture()
{
    if (capture == captureNone && barState == barOpen && mouse->WasPressed(MouseDevice::buttonLeft) && pointerOver)
        capture = capturePanel;
    if (currentInventory->IsBusy())
        capture = captureInventory;
    if (searchPanel.IsBusy())
        capture = captureClue;
    const bool leftDown = mouse->GetButton(MouseDevice::buttonLeft) != 0;
    // Releasing the button ends a capture unless the inventory is still busy. An inventory capture
    // also ends with the button down once the inventory is idle.
    if ((!leftDown || capture == captureInventory) && !currentInventory->IsBusy())
        capture = captureNone;
}
