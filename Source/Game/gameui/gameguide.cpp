/*
 * Runs an in-game book with two tabs, a help picture and a list of active objectives whose tasks
 * unfold when clicked. Open rebuilds the list from the game definition and its events, then lays
 * out the book before the parts placed relative to it. Each frame HandleInput sets state, hovered
 * row and unfolded row, Update advances the timer and places everything from them, and Render
 * draws. Two strengths drive visibility: alpha for the book and its buttons, fade for the current
 * tab's content, so a tab switch dims only the content.
 */
#include "Game/gameui/gameguide.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/textflags.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/xmldocument.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* guideSheet = "ui_gameguide";
constexpr std::uint32_t leftTop = 0x09;
constexpr std::uint32_t wrappedLeftTop = 0x89;
constexpr std::uint32_t centredTop = 0x0C;
constexpr float hoverPriority = 1000;

// The named font and flags, the box at the top of its row.
void SetupTextAtTop(TextBox8& box, const char* font, std::uint32_t flags, std::int32_t x, std::int32_t width,
                    std::int32_t height)
{
    box.SetFont(FindFont(font));
    box.SetFlags(flags);
    box.SetRect(x, 0, width, height);
}

void SetVariableText(TextBox8& box, const XmlNode* element, const char16_t* attribute)
{
    const char16_t* variable = AttributeText(element, attribute);
    if (*variable)
        SetExpandedText(box, variable);
}

bool AttributeEventSet(const GameState& state, const XmlNode* element, const char16_t* attribute)
{
    return state.IsEventSet(WideString(AttributeText(element, attribute)));
}

// An acquired item or a set event marks the task done.
bool TaskDone(const GameState& state, const XmlNode* task)
{
    const WideString item(AttributeText(task, u"inventory"));
    if (item.count > 0)
        if (const ItemInfo* info = state.FindItem(item); info && info->acquired > 0)
            return true;
    // Also reached when the item is unknown or not yet acquired. A task that names neither item
    // nor event is never done and stays listed.
    const WideString event(AttributeText(task, u"event"));
    return event.count > 0 && state.IsEventSet(event);
}

void SetupGuideTab(ButtonView& tab, ITexture* sheet, const char16_t* caption, float x, float y)
{
    tab.Reset();
    // Over and down share one picture. The disabled one marks the current tab, since Update
    // disables that tab.
    constexpr std::int32_t imageX[ButtonView::elementCount] = {0, 224, 224, 448};
    for (std::int32_t element = 0; element < ButtonView::elementCount; ++element) {
        tab.SetElementImageRect(element, sheet, imageX[element], 792, 224, 64, alphaBlend);
        tab.SetElementFont(element, FindFont(element == 0 ? "font_panelui" : "font_paneluiover"), centredBothWays);
        // The constructor gives disabled text half strength; the current tab's caption needs the
        // full one.
        tab.SetElementAlphaFactor(element, 1);
    }
    SetExpandedText(tab, caption);
    tab.SetOffset(x, y);
    tab.SetRect(0, 0, 210, 64);
    tab.SetAlpha(1);
    tab.SetEnabled(true);
}

// The area follows the text, not its layout box: the text's height and its widest line plus a
// quarter, so 100 pixels of text react over 125. The left and top edges count, the right and
// bottom ones do not.
bool Contains(const TextBox8& box, float x, float y)
{
    const auto left = static_cast<float>(static_cast<std::int32_t>(static_cast<float>(box.x) + box.GetX()));
    const auto top = static_cast<float>(static_cast<std::int32_t>(static_cast<float>(box.y) + box.GetY()));
    const auto width = static_cast<float>(static_cast<std::int32_t>(static_cast<float>(box.GetMaxLineWidth()) * 1.25f));
    const auto height = static_cast<float>(box.GetTextHeight());
    return x >= left && x < left + width && y >= top && y < top + height;
}
} // namespace

// Searches listed tasks only. A done task is not listed, so a later one of the same name can still
// appear.
bool GameGuideItem::HasTask(const char16_t* name) const
{
    for (std::int32_t j = 0; j < entries.count; ++j)
        if (entries[j].name.Equals(name))
            return true;
    return false;
}

// The speed is ten times the remaining distance, but at least slowestGlide, so a row starts fast
// and slows as it arrives. From y 100 to 200 in 0.016 seconds the speed is 1000 and the step 16,
// unless slowestGlide is higher.
void GlideText(TextBox8& text, float targetX, float targetY, float seconds)
{
    const float vx = (targetX - text.GetX()) * 10;
    const float vy = (targetY - text.GetY()) * 10;
    const float length = std::sqrt(vx * vx + vy * vy);
    // Already at the target; the division below needs a length above zero.
    if (length == 0)
        return;
    const float speed = std::max(length, GameGuide::slowestGlide);
    const float moveX = vx / length * speed * seconds;
    const float moveY = vy / length * speed * seconds;
    const float newX = text.GetX() + moveX;
    const float newY = text.GetY() + moveY;
    // Overshooting in y flips the sign, and the text is then put exactly on the target: a 0.2
    // second frame would step 200 over a distance of 100.
    if (SignOf(targetY - newY) != SignOf(moveY))
        text.SetPosition(targetX, targetY);
    else
        text.SetPosition(newX, newY);
}

GameGuide::GameGuide()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void GameGuide::Open()
{
    Stop();
    pages.Clear();
    BuildPages();
    SetupSparks();
    // Sets the book's position, which the tabs and the close button read next.
    LayOutBook();
    SetupTabs();
    SetupCloseButton(closeButton, book.x - 46, book.y + 76);
    state = stateOpening;
    timer = alpha = fade = 0;
    currentTab = tabStrategy;
    hoverRow = expandedPage = expandedRow = -1;
    HideSubtitles();
}

void GameGuide::BuildPages()
{
    GameState& state = *GetGameState();
    if (XmlNode* objectives = state.GetDefinition().FindPath(u"game/objectives"))
        for (std::int32_t i = 0; i < objectives->GetChildCount(); ++i) {
            XmlNode* objective = objectives->GetChild(i);
            // An objective is shown from its event until its disable event. Both are read only
            // when Open runs, so the list does not change while the guide is up.
            if (AttributeEventSet(state, objective, u"event") && !AttributeEventSet(state, objective, u"disable"))
                AddObjective(objective);
        }
    // An objective whose tasks are all done has still added a page, so the note below appears only
    // when no objective is active.
    if (pages.count > 0)
        return;
    GameGuideItem& page = *pages.Add();
    SetupTextAtTop(page.titleText, "font_guideobjective", wrappedCentredTop, 0, 684, 32);
    SetExpandedText(page.titleText, u"GameGuide_NoObjectives");
}

void GameGuide::AddObjective(XmlNode* objective)
{
    const GameState& state = *GetGameState();
    GameGuideItem& page = *pages.Add();
    SetupTextAtTop(page.titleText, "font_guideobjective", leftTop, 0, 684, 32);
    SetVariableText(page.titleText, objective, u"text");
    for (std::int32_t j = 0; j < objective->GetChildCount(); ++j) {
        const XmlNode* task = objective->GetChild(j);
        if (page.HasTask(task->GetName()) || TaskDone(state, task))
            continue;
        GameGuideEntry& entry = *page.entries.Add();
        entry.name.Assign(task->GetName());
        SetupTextAtTop(entry.tagText, "font_guidetag", leftTop, 8, 680, 32);
        entry.tagText.SetHighlight(true, -1, -1);
        SetVariableText(entry.tagText, task, u"title");
        SetupTextAtTop(entry.descText, "font_guidetext", wrappedLeftTop, 16, 652, 32);
        SetVariableText(entry.descText, task, u"text");
    }
}

void GameGuide::SetupSparks()
{
    // The shape is relative to a tab: 204 by 56 nearly fills its 210 by 64 hit rectangle, and the
    // direction point lies near its middle. Update moves the group to the current tab.
    ParticleShader0& shader = sparkShader;
    StartPictureShader(shader, "fire7", additiveTinted, 1.8f, 1.8f);
    shader.SetRectangle(204, 56, false);
    shader.SetCenter(4, 4, 5);
    shader.SetDirectionFromPoint(104, 30, 0, true);
    shader.SetSpeed(2, 5);
    SetScreenSpin(shader, 0, twoPi, -0.314159f, 0.314159f);
    shader.SetSize(0.4f, 0.4f);
    AddKeys(shader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.4f}, {0.5f, 0.4f}, {1, 0}});
    AddKeys(shader, &ParticleShader0::AddSizeKey, {{0, 0.4f}, {1, 1.3f}});
    AddColourKeys(shader, {{0, 0xFFAB73CE}, {0.4f, 0xFFAB73CE}, {0.6f, 0xFF5BC3CA}, {1, 0xFF5BC3CA}});
    emitter.Reset();
    emitter.SetShader(0, &shader);
    const Vector2 rate{50, 50};
    const Vector2 delay{0, 0};
    emitter.AddSource(0, &rate, &delay);
    emitter.SetGroupAlpha(0, 0);
}

void GameGuide::LayOutBook()
{
    SetupBackdrop(backdrop);
    ITexture* sheet = FindTexture(guideSheet);
    SetupPiece(book, sheet, 0, 0, 896, 768, 0.5f, 0);
    book.SetPosition(ScreenWidthF() / 2, 8, 0);
    // One 768 by 160 strip of the sheet serves both sides. A quarter turn makes it as tall as the
    // 768 high book, and the flip mirrors the left one.
    SetupPiece(leftStrip, sheet, 0, 864, 768, 160, 1, 1);
    leftStrip.SetRotation(pi / 2);
    leftStrip.SetFlipY(true);
    SetupPiece(rightStrip, sheet, 0, 864, 768, 160, 1, 0);
    rightStrip.SetRotation(pi / 2);
    SetWholeImage(helpImage, FindTexture("ui_gameguide_help"));
    helpImage.SetAnchor(0.5f, 0);
    helpImage.SetAlpha(0, 0);

    titleText.SetFont(FindFont("font_guideobjective"));
    titleText.SetFlags(centredTop);
    titleText.SetRect(-320, 0, 640, 40);
    SetExpandedText(titleText, u"GameGuide_Title_CE");
    headerText.SetFont(FindFont("font_guidetext"));
    headerText.SetFlags(wrappedCentredTop);
    headerText.SetLineSpacing(-3);
    headerText.SetRect(-320, 0, 640, 40);
    SetExpandedText(headerText, u"GameGuide_Header_CE");
}

void GameGuide::SetupTabs()
{
    tabs.Clear();
    ITexture* sheet = FindTexture(guideSheet);
    // The order of adding gives the indices that currentTab uses, and a switch computes 1 -
    // currentTab, so there must be exactly two tabs. Taking off 112, half the picture's width,
    // centres them 240 either side: with book.x at 512 they start at 160 and 640.
    SetupGuideTab(*tabs.Add(), sheet, u"Guide_Help", book.x - 240 - 112, book.y + 92);
    SetupGuideTab(*tabs.Add(), sheet, u"Guide_Strategy", book.x + 240 - 112, book.y + 92);
}

void GameGuide::HandleInput()
{
    if (!IsActive())
        return;
    const std::int32_t oldHover = hoverRow;
    hoverRow = -1;
    mouse->ClearUnsetCursor();
    const Vector2 pointer = PointerOnCanvas(*mouse);
    const bool outsideClick = mouse->WasPressed(MouseDevice::buttonLeft) &&
                              (pointer.x < book.x - outsideReach || pointer.x > book.x + outsideReach);
    for (std::int32_t i = 0; i < tabs.count; ++i) {
        tabs[i].Update();
        if (tabs[i].IsClicked() && i != currentTab && state < stateClosing) {
            state = stateSwitching;
            // A negative timer is a delay: StepStates begins the fade once it has passed 0.
            timer = -switchWait;
        }
    }
    closeButton.Update();
    // Checked after the tabs, so closing wins over a switch in the same frame. The comparison
    // needs the opening, open and switching states numbered below stateClosing; a close under way
    // is not restarted.
    if (state < stateClosing &&
        (closeButton.IsClicked() || keyboard->WasPressed(VK_ESCAPE) || outsideClick)) {
        state = stateClosing;
        timer = 0;
    }
    if (currentTab != tabStrategy)
        return;
    for (std::int32_t i = 0; i < pages.count; ++i)
        for (std::int32_t j = 0; j < pages[i].entries.count; ++j) {
            if (!Contains(pages[i].entries[j].tagText, pointer.x, pointer.y))
                continue;
            // Packs page and row into one number: page 2, row 3 gives 203. LayOutList compares
            // with the same formula, which is unique only below 101 rows a page.
            hoverRow = i * 100 + j;
            if (hoverRow != oldHover && CountPlayingSample("sfx.buttonover", ButtonView::hoverSoundRecent) == 0)
                PlaySfxEx("sfx.buttonover", 0.5f, centrePan, 0);
            mouse->SetCursor(cursorHover, hoverPriority);
            if (mouse->WasPressed(MouseDevice::buttonLeft)) {
                // One pair holds the unfolded row, so opening a row folds the previous one, and
                // clicking the open row leaves none.
                const bool unfolded = expandedPage == i && expandedRow == j;
                expandedPage = unfolded ? -1 : i;
                expandedRow = unfolded ? -1 : j;
                PlaySfxEx("sfx.buttonclick", 0.75f, centrePan, 0);
            }
        }
}

void GameGuide::Update(float seconds)
{
    if (!IsActive() || !StepStates(seconds))
        return;
    PlacePieces();
    // The sparks dim with the content, so they jump to the other tab unseen: currentTab changes
    // when fade is 0.
    emitter.SetGroupAlpha(0, fade);
    ButtonView& current = tabs[currentTab];
    emitter.SetGroupOffset(0, current.GetOffsetX(), current.GetOffsetY(), 0);
    emitter.Update(seconds);
    for (std::int32_t i = 0; i < tabs.count; ++i) {
        tabs[i].SetEnabled(i != currentTab);
        tabs[i].SetAlpha(alpha);
        tabs[i].Layout(seconds);
    }
    closeButton.SetAlpha(alpha);
    closeButton.Layout(seconds);
    LayOutList(seconds);
}

// False when the guide closed.
bool GameGuide::StepStates(float seconds)
{
    timer += seconds;
    if (state == stateOpening && timer > 0) {
        const float f = std::min(timer / fadeSeconds, 1.0f);
        alpha = f;
        // Squaring makes the content lag behind the book: halfway, alpha is 0.5 and fade 0.25.
        fade = f * f;
        if (timer >= fadeSeconds) {
            state = stateOpen;
            timer = 0;
        }
    } else if (state == stateOpen && timer > 0) {
        fade = std::min(fade + seconds / fadeSeconds, 1.0f);
    } else if (state == stateSwitching && timer > 0) {
        const float f = std::min(timer / switchSeconds, 1.0f);
        fade = 1 - f;
        if (timer >= switchSeconds) {
            // Swapped at fade 0, when neither tab's content shows; the open state then raises fade
            // again. Dropping the unfolded row brings the list back folded.
            currentTab = 1 - currentTab;
            timer = 0;
            state = stateOpen;
            expandedPage = expandedRow = -1;
        }
    } else if (state == stateClosing && timer > 0) {
        const float f = std::min(timer / fadeSeconds, 1.0f);
        alpha = 1 - f;
        fade = (1 - f) * (1 - f);
        if (timer >= fadeSeconds) {
            Stop();
            return false;
        }
    }
    return true;
}

void GameGuide::PlacePieces()
{
    book.SetAlpha(0, alpha);
    leftStrip.SetPosition(book.x - 370, book.y - 7, 0);
    rightStrip.SetPosition(book.x + 370, book.y - 7, 0);
    leftStrip.SetAlpha(0, alpha);
    rightStrip.SetAlpha(0, alpha);
    helpImage.SetPosition(book.x, book.y + 180, 0);
    helpImage.SetAlpha(0, currentTab == tabHelp ? fade : 0);
    const float strategyAlpha = currentTab == tabStrategy ? fade : 0;
    titleText.SetPosition(book.x, book.y + 180);
    titleText.SetAlpha(strategyAlpha);
    // The header's line starts below the title's, however tall the title's font.
    const float headerDrop = std::max(17.0f, static_cast<float>(titleText.GetTextHeight()));
    headerText.SetPosition(book.x, book.y + 180 + headerDrop);
    headerText.SetAlpha(strategyAlpha);
    backdrop.SetAlpha(0, 0.8f * alpha);
    for (Sprite* piece : {&backdrop, &leftStrip, &rightStrip, &book, &helpImage})
        piece->Commit();
    titleText.Commit();
    headerText.Commit();
}

void GameGuide::LayOutList(float seconds)
{
    const float listAlpha = currentTab == tabStrategy ? fade : 0;
    const float x0 = book.x - 340;
    // The running y adds up target places, not the moving texts' positions, so a row still gliding
    // does not disturb those below.
    float y = book.y + 240;
    for (std::int32_t i = 0; i < pages.count; ++i) {
        GameGuideItem& page = pages[i];
        page.x = x0;
        page.y = y;
        // A title is otherwise placed together with its new rows; a page without rows has none and
        // is placed here.
        if (page.entries.count == 0)
            page.titleText.SetPosition(x0, y);
        y += static_cast<float>(page.titleText.GetTextHeight());
        for (std::int32_t j = 0; j < page.entries.count; ++j) {
            GameGuideEntry& entry = page.entries[j];
            const bool unfolded = expandedPage == i && expandedRow == j;
            entry.timer += seconds;
            // On the first layout the row is put in place outright, so it does not glide in from
            // its initial position.
            if (entry.mode == GameGuideEntry::modeNew) {
                page.titleText.SetPosition(page.x, page.y);
                entry.tagText.SetPosition(x0, y);
                entry.mode = GameGuideEntry::modeFolded;
            }
            if (entry.mode == GameGuideEntry::modeFolded && unfolded) {
                entry.mode = GameGuideEntry::modeUnfolded;
                entry.timer = 0;
            } else if (entry.mode == GameGuideEntry::modeUnfolded && !unfolded) {
                entry.mode = GameGuideEntry::modeFolded;
            }
            const bool open = entry.mode == GameGuideEntry::modeUnfolded;
            // The description types itself out: with 200 characters, a quarter of revealSeconds
            // shows 50. Folding hides it at once, while the rows below still glide up.
            const float reveal = open && entry.timer > 0 ? std::min(entry.timer / revealSeconds, 1.0f) : 0;
            entry.descText.SetVisibleRange(
                0, static_cast<std::int32_t>(static_cast<float>(entry.descText.GetText().count) * reveal));
            const float h = static_cast<float>(entry.tagText.GetTextHeight() - 2);
            entry.targetX = x0;
            entry.targetY = y;
            // The rows below make room at once for the whole description. A tag 30 high gives h =
            // 28, so the next target is 32 lower when folded, and 28 + 60 + 3 = 91 lower with a
            // description 60 high.
            y += h + (open ? static_cast<float>(entry.descText.GetTextHeight()) + 3 : 4);
            GlideText(entry.tagText, entry.targetX, entry.targetY, seconds);
            entry.tagText.SetAlpha(listAlpha * (unfolded || hoverRow == i * 100 + j ? 1.0f : restingTagAlpha));
            // Hangs on the tag's moving position, not its target, so both travel together.
            entry.descText.SetPosition(entry.tagText.GetX(), entry.tagText.GetY() + h);
            entry.descText.SetAlpha(listAlpha * reveal);
            entry.tagText.Commit();
            entry.descText.Commit();
        }
        GlideText(page.titleText, page.x, page.y, seconds);
        page.titleText.SetAlpha(listAlpha);
        page.titleText.Commit();
        y += 10;
    }
}

// Closes without a fade; the pages stay until the next Open clears them.
void GameGuide::Stop()
{
    state = stateClosed;
    timer = 0;
}

void GameGuide::Render()
{
    if (!IsActive())
        return;
    // Listed in drawing order, from the backdrop up: the strips come before the book, and further
    // down the sparks before the tabs.
    for (RenderLayer* layer : std::initializer_list<RenderLayer*>{&backdrop, &leftStrip, &rightStrip, &book,
                                                                  &titleText, &headerText, &helpImage})
        layer->Render();
    for (std::int32_t i = 0; i < pages.count; ++i) {
        pages[i].titleText.Render();
        for (std::int32_t j = 0; j < pages[i].entries.count; ++j) {
            pages[i].entries[j].tagText.Render();
            pages[i].entries[j].descText.Render();
        }
    }
    emitter.Render();
    for (std::int32_t i = 0; i < tabs.count; ++i)
        tabs[i].Render();
    closeButton.Render();
}
