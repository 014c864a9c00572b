/*
 * Runs the interactive help as a small state machine: waiting, a question asked once, a page
 * shown, done, closing, then waiting again. Setup reads the pages from the settings XML, and
 * Update picks the next one by game events, profile flags and a delay timer. HandleInput and the
 * steps in Update change the state and reset the timer. StepStates turns the timer into fades, and
 * PlaceView turns those into the screen transform and the spotlight. A page's place in the XML
 * list is also the number of its profile flag, so reordering the list changes which pages count as
 * seen.
 */
#include "Game/gameui/tutorial.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/dialogimage.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/textflags.h"
#include "Game/gameui/uipanel.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>

namespace {
// The locations that have a tutorial, compared exactly.
constexpr const char16_t* tutorialPaths[] = {u"Game/Nav/CottageExterior", u"Game/Nav/WolfCreek",
                                             u"Game/Puzzle/Cellar", u"Game/Puzzle/Birds", u"Game/Hob/RootCellar"};
constexpr std::uint32_t spotlightColour = 0xFF090711;
constexpr std::uint32_t markerColour = 0xFF55C5FF;
constexpr std::uint32_t rightTop = 0x0A;
constexpr std::uint32_t lineCentred = 0x24;
constexpr float openSeconds = 0.8f;      // the zoom
constexpr float fadeInSeconds = 0.6f;    // the texts and the darkening
constexpr float fadeOutSeconds = 0.3f;
constexpr float closeSeconds = 0.6f;
constexpr float questionSeconds = 0.2f;
constexpr float clickGuardSeconds = 1;   // a page ignores clicks this long
constexpr float afterQuestion = 10;      // the waiting timer: past any page's delay
constexpr float backdropAlpha = 0.8f;
constexpr float spotlightAlpha = 0.9f;
// The spotlight's radius while textFade is 0; a page's own size takes over as the text fades in.
constexpr float neutralSize = 600;
constexpr float spotlightImageSize = 512;
constexpr float markerInSeconds = 0.15f;
constexpr float markerOutSeconds = 0.3f;
constexpr float skipMarkerScale = 1.4f;
constexpr float answerPriority = 1000;
constexpr float pagePriority = 10000;
constexpr float answerSpacing = 96;
constexpr float answerPlateX = 512; // the answers' button face on the dialogs' sheet
constexpr float answerPlateY = 192;
constexpr std::int32_t answerCount = 2;
constexpr float slotShift = 16; // the inventory page points this far right of the slot
constexpr const char16_t* inventoryItem = u"inv_pitchfork";
constexpr const char16_t* cellarRootsEvent = u"CellarRootsInspected";

bool IsGameEventSet(const WideString& event) { return GetGameState()->IsEventSet(event); }

// False also when there is no current scene, which makes Setup leave the tutorial off.
bool InTutorialLocation()
{
    const SceneInfo* scene = GetGameState()->GetCurrentSceneInfo();
    if (!scene)
        return false;
    for (const char16_t* path : tutorialPaths)
        if (scene->path.Equals(path))
            return true;
    return false;
}

// An attribute of the page's child element; empty when either is missing.
const char16_t* PageText(const XmlNode* element, const char16_t* child, const char16_t* name)
{
    const XmlNode* part = element->FindChild(child);
    return part ? AttributeText(part, name) : u"";
}

// A missing element gives 0, so a page without a delay need not wait once its event is set.
float PageFloat(const XmlNode* element, const char16_t* child, const char16_t* name)
{
    const XmlNode* part = element->FindChild(child);
    return part ? AttributeFloat(part, name, 0) : 0;
}

// The left and top edges count as inside, the right and bottom ones do not, so rectangles that
// touch never share a point.
bool InRect(float px, float py, float left, float top, float width, float height)
{
    return px >= left && px < left + width && py >= top && py < top + height;
}

// An answer's hit area: its layout rectangle about its position taken to whole pixels.
struct AnswerArea {
    float left, top, width, height;
};

// Both the hit test and the button faces take their rectangle from here, so they cannot drift
// apart.
AnswerArea AreaOf(const TextBox8& answer)
{
    return {static_cast<float>(static_cast<std::int32_t>(answer.GetX()) + answer.x),
            static_cast<float>(static_cast<std::int32_t>(answer.GetY()) + answer.y), static_cast<float>(answer.width),
            static_cast<float>(answer.height)};
}
} // namespace

Tutorial::Tutorial() : mouse(InputDevicePool::Instance()->GetMouse()) {}

// The page pointer refers into the pool that ReadPages clears, so it has to go together with the
// state.
void Tutorial::Stop()
{
    state = stateOff;
    timer = 0;
    page = nullptr;
}

void Tutorial::Setup(UIPanel* owner)
{
    // Stopping first means the early return below leaves the tutorial off even if it was running
    // in the last location.
    Stop();
    const XmlNode* list = GetSettingsXml().FindPath(u"Settings/Tutorial");
    if (!list || !InTutorialLocation())
        return;
    panel = owner;
    LayOut();
    ReadPages(list);
    state = stateWaiting;
    pressChoice = -1;
    allowed = true;
    // The question already drives the screen transform before any page has run, so these values
    // must describe an unzoomed view: open 0 and zoom 1 give scale 1 and offset 0.
    target = centre = Vector2{};
    open = 0;
    zoom = 1;
    size = 0;
    textFade = 0;
}

void Tutorial::LayOut()
{
    const float width = ScreenWidthF();
    const float height = ScreenHeightF();
    spotlight.Setup(ResourceLoader::Instance()->FindPicture("viewport_tutorial"));
    spotlight.SetColour(spotlightColour);
    spotlight.image.SetAlpha(0, 0);
    SetupBackdrop(backdrop);
    SetWholeImage(marker, FindTexture("hint_slash"));
    marker.SetBlend(0, tintedBlend);
    marker.SetColor(markerColour);
    marker.SetAnchor(0.5f, 0.5f);
    marker.SetAlpha(0, 0);

    // The box reaches 512 to each side of its position, so a page's textX and textY name the
    // middle of its text.
    SetupTextBox(pageText, FindFont("font_tutorial"), wrappedCentred, -512, -512, 1024, 1024);
    pageText.SetText(u"");
    SetupTextBox(skipText, FindFont("font_objectivehead"), rightTop, static_cast<std::int32_t>(width) - 640, 64, 512,
                 32);
    SetExpandedText(skipText, u"Tutorial_SkipButton");
    SetupTextBox(questionText, FindFont("font_subtitle"), wrappedCentred, -512, -512, 1024, 1024);
    questionText.SetPosition(width / 2, height / 2);
    SetExpandedText(questionText, u"InteractiveHelp");
    SetupTextBox(yesText, FindFont("font_objectivehead"), lineCentred, -64, -16, 128, 32);
    SetExpandedText(yesText, u"Yes");
    yesText.SetPosition(width / 2 - answerSpacing, height * 0.55f);
    SetupTextBox(noText, FindFont("font_objectivehead"), lineCentred, -64, -16, 128, 32);
    SetExpandedText(noText, u"No");
    noText.SetPosition(width / 2 + answerSpacing, height * 0.55f);
    // One size serves both plates because the Yes and No boxes are set up with the same 128 by 32
    // rectangle.
    SetDialogImage(answerPlates, answerPlateX, answerPlateY, static_cast<float>(yesText.width),
                   static_cast<float>(yesText.height));
    answerPlates.SetAlpha(0, 0);
}

void Tutorial::ReadPages(const XmlNode* list)
{
    pages.Clear();
    // Entries past pageLimit are dropped, since a page without a profile flag of its own could not
    // be remembered as shown.
    for (std::int32_t i = 0; i < list->GetChildCount() && i < pageLimit; ++i) {
        const XmlNode* element = list->GetChild(i);
        TutorialItem& item = *pages.Add();
        item.scene.Assign(PageText(element, u"start", u"scene"));
        item.startEvent.Assign(PageText(element, u"start", u"event"));
        item.delay = PageFloat(element, u"start", u"delay");
        item.disableEvent.Assign(PageText(element, u"disable", u"event"));
        item.viewX = PageFloat(element, u"view", u"x");
        item.viewY = PageFloat(element, u"view", u"y");
        item.size = PageFloat(element, u"view", u"size");
        // Below 100 % the zoomed scene could not cover the screen, and 0 divides by zero.
        item.zoom = std::fmax(1.0f, PageFloat(element, u"view", u"zoom") / 100);
        const char16_t* variable = PageText(element, u"text", u"string");
        // A page without a string keeps its empty text.
        if (variable[0] != 0)
            ExpandStringVar(variable, item.text);
        item.textX = PageFloat(element, u"text", u"x");
        item.textY = PageFloat(element, u"text", u"y");
    }
}

// True for the whole question, but for a page only in the frame of a click on the skip text, when
// pressChoice is set. An ordinary click that ends a page is therefore not claimed and can still
// act on the scene.
bool Tutorial::IsShowing() const
{
    return state == stateQuestion || state == stateQuestionClosing || (state >= 0 && pressChoice >= 0);
}

bool Tutorial::IsInventoryPage() const
{
    return page && page->startEvent.Equals(inventoryPageEvent);
}

void Tutorial::FlagAllPages()
{
    // Every flag is set, not just those of the pages read, so the choice also covers flags the
    // current list does not use.
    for (std::int32_t i = 0; i < pageLimit; ++i)
        GetCurrentProfile()->SetTutorialFlag(i, true);
}

void Tutorial::HandleInput()
{
    if (state < 0)
        return;
    // Kept so that the mouse-over sound plays when the pointer arrives on a choice and not on each
    // frame it stays there.
    const std::int32_t oldHover = hoverChoice;
    hoverChoice = -1;
    mouse->ClearUnsetCursor();
    if (state == stateQuestion) {
        HandleQuestion(oldHover);
        return;
    }
    // Cleared only outside the question, where a press must last over several frames until its
    // release. For a page this limits IsShowing to the one frame of the skip click.
    pressChoice = -1;
    // The guard stops a click meant for the scene from dismissing a page that has just appeared.
    if (state == stateShowing && timer >= clickGuardSeconds)
        HandlePage(oldHover);
}

void Tutorial::HandleQuestion(std::int32_t oldHover)
{
    const auto [x, y] = PointerOnCanvas(*mouse);
    TextBox8* answers[] = {&yesText, &noText};
    for (std::int32_t i = choiceYes; i <= choiceNo; ++i) {
        const TextBox8& answer = *answers[i];
        // Yes covers 160 to 32 pixels left of the screen's middle and No the same span to the
        // right, so the pointer is on at most one answer.
        const AnswerArea area = AreaOf(answer);
        if (!InRect(x, y, area.left, area.top, area.width, area.height))
            continue;
        hoverChoice = i;
        marker.SetPosition(answer.GetX(), answer.GetY(), 0);
        marker.SetScale(1, 1);
        mouse->SetCursor(cursorHover, answerPriority);
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            pressChoice = i;
            PlaySfx("sfx.mouseclick", 0);
        }
        // An answer counts on release, and only if pressChoice still names the same answer.
        if (mouse->WasReleased(MouseDevice::buttonLeft) && pressChoice == i) {
            state = stateQuestionClosing;
            timer = 0;
            // Storing the answer keeps StartPage from asking again. The page that raised the
            // question has not been flagged yet, so after "Yes" it is still pending and starts
            // next.
            GetCurrentProfile()->GetStats()->tutorialAnswered = 1;
            if (i == choiceNo)
                FlagAllPages();
        }
    }
    if (hoverChoice >= 0 && hoverChoice != oldHover)
        PlaySfx("sfx.mouseover", 0);
}

// Each answer's face lies over its hit area and fades with it.
void Tutorial::CommitAnswerPlates()
{
    const TextBox8* answers[] = {&yesText, &noText};
    for (std::int32_t i = choiceYes; i <= choiceNo; ++i) {
        const AnswerArea area = AreaOf(*answers[i]);
        // The instance number is the answer's index, and Render draws answerCount of them.
        answerPlates.SelectInstance(i);
        answerPlates.SetPosition(area.left, area.top, 0);
        answerPlates.SetAlpha(0, answers[i]->GetAlpha());
        answerPlates.Commit();
    }
}

void Tutorial::HandlePage(std::int32_t oldHover)
{
    const auto [x, y] = PointerOnCanvas(*mouse);
    // The skip text's laid-out extent: its lines end at the rectangle's right edge.
    const float right = skipText.GetX() + static_cast<float>(skipText.x + skipText.width);
    const float bottom = skipText.GetY() + static_cast<float>(skipText.y + skipText.height);
    // The box is 512 wide while its text is right-aligned, so the clickable part is measured back
    // from the right edge by the longest line. A 200-pixel line leaves the other 312 pixels of the
    // box dead.
    const float left = right - static_cast<float>(skipText.GetMaxLineWidth());
    const float top = bottom - static_cast<float>(skipText.height);
    if (x >= left && x <= right && y >= top && y <= bottom) {
        mouse->SetCursor(cursorHover, pagePriority);
        hoverChoice = choiceYes;
        if (oldHover != choiceYes)
            PlaySfx("sfx.mouseover", 0);
        marker.SetPosition((left + right) / 2, (top + bottom) / 2, 0);
        marker.SetScale(skipMarkerScale, skipMarkerScale);
        // Unlike the answers, the skip text acts on the press itself. Setting pressChoice makes
        // IsShowing claim this click, so the scene ignores it.
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            pressChoice = choiceYes;
            timer = 0;
            state = stateDone;
            FlagAllPages();
            PlaySfx("sfx.mouseclick", 0);
        }
        // Leaving here keeps the same click from also being handled as an ordinary page click
        // below.
        return;
    }
    if (mouse->WasPressed(MouseDevice::buttonLeft)) {
        state = stateDone;
        timer = 0;
        // For this one event the click itself sets the page's end event; other pages close without
        // their event being touched.
        if (page->disableEvent.Equals(cellarRootsEvent))
            GetGameState()->SetEvent(page->disableEvent, true);
    }
    // The window is tested as a square with sides of size about the target. Outside it the plain
    // arrow is requested at the page's high priority, unless the panel is busy.
    const bool inWindow = InRect(x, y, target.x - size / 2, target.y - size / 2, size, size);
    if (!inWindow && !panel->IsBusy())
        mouse->SetCursor(cursorArrow, pagePriority);
}

// Runs in every active state, so a page whose end event comes while another is showing is flagged
// at once and will not appear later. The lowest index wins when several pages could start.
std::int32_t Tutorial::ScanPages()
{
    PlayerProfile& profile = *GetCurrentProfile();
    const WideString& scene = GetGameState()->GetCurrentScene();
    for (std::int32_t i = 0; i < pages.count; ++i) {
        TutorialItem& item = pages[i];
        if (!profile.GetTutorialFlag(i) && IsGameEventSet(item.disableEvent))
            profile.SetTutorialFlag(i, true);
        if (profile.GetTutorialFlag(i) || !IsGameEventSet(item.startEvent))
            continue;
        // A page for another scene is passed over without being flagged and can still start once
        // that scene is entered.
        if (item.scene.count == 0 || item.scene.Equals(scene))
            return i;
    }
    return -1;
}

// While the question is unanswered the index is not stored and its flag stays clear; ScanPages
// finds the page again afterwards.
void Tutorial::StartPage(std::int32_t index)
{
    TutorialItem& next = pages[index];
    if (!GetCurrentProfile()->GetStats()->tutorialAnswered) {
        state = stateQuestion;
        timer = 0;
    } else {
        // Flagged at the start, not the end, so a page that is cut short is not repeated.
        GetCurrentProfile()->SetTutorialFlag(index, true);
        timer = 0;
        centre = Vector2{ScreenWidthF() / 2, ScreenHeightF() / 2};
        page = &next;
        state = stateShowing;
        target = Vector2{next.viewX, next.viewY};
        // The slot's position is asked for at this moment, and it replaces the view point read
        // from the XML.
        if (IsInventoryPage()) {
            target = panel->GetInventoryPanel()->GetItemSlotPosition(WideString(inventoryItem));
            target.x += slotShift;
        }
        zoom = next.zoom;
        size = next.size;
        pageText.SetPosition(next.textX, next.textY);
        pageText.SetText(next.text.data);
    }
    // The state has changed after this frame's input was handled, so input runs again to let the
    // question or page take over the cursor and hover at once.
    HandleInput();
    HideSubtitles();
    PlaySfx("sfx.tutorial", 0);
}

void Tutorial::Update(float seconds)
{
    if (state < 0)
        return;
    timer += seconds;
    const std::int32_t pending = ScanPages();
    // The timer is shared by all pages. While SetAllowed has turned pages off it keeps running, so
    // a page that is due starts as soon as they are allowed again.
    if (pending >= 0 && state == stateWaiting && timer >= pages[pending].delay && allowed)
        StartPage(pending);
    if (state == stateWaiting) {
        // Holding the timer at 0 while nothing is pending makes a delay count from the moment a
        // page becomes ready: with a delay of 2, the page opens two seconds after its conditions
        // are met.
        if (pending < 0)
            timer = 0;
        // Both start true, so an empty page list also ends the tutorial here. The check runs only
        // while waiting, because the last page is flagged when it opens and would otherwise be
        // stopped at once.
        bool allFlagged = true;
        bool allDisabled = true;
        for (std::int32_t i = 0; i < pages.count; ++i) {
            allFlagged = allFlagged && GetCurrentProfile()->GetTutorialFlag(i);
            allDisabled = allDisabled && IsGameEventSet(pages[i].disableEvent);
        }
        if (allFlagged || allDisabled) {
            Stop();
            return;
        }
    }
    StepStates(seconds);
    PlaceView();
}

void Tutorial::StepStates(float seconds)
{
    // A state entered in this frame has its timer at 0 and is stepped from the next Update on.
    if (state == stateShowing && timer > 0) {
        // Asked for again on each frame, since the page points at a slot inside the inventory
        // panel.
        if (IsInventoryPage())
            panel->GetInventoryPanel()->KeepOpen();
        open = EaseOut(Clamped01(timer / openSeconds));
        textFade = EaseOut(Clamped01(timer / fadeInSeconds));
        // The whole text is typed within half a second whatever its length: 200 characters show
        // 100 of them at 0.25 seconds.
        const auto shown = static_cast<std::int32_t>(static_cast<float>(pageText.GetText().count) *
                                                     std::fmin(1.0f, 2 * timer));
        pageText.SetVisibleRange(0, shown);
        // The page ends by itself when its end event is set or when pages are no longer allowed.
        if (!allowed || IsGameEventSet(page->disableEvent)) {
            state = stateDone;
            timer = 0;
        }
    } else if (state == stateClosing && timer > 0) {
        // The text and darkening go in half the time the zoom takes. At 0.3 seconds textFade is 0
        // while rest is 0.5, so open is still 0.25.
        textFade = EaseOut(Clamped01(1 - timer / fadeOutSeconds));
        const float rest = Clamped01(1 - timer / closeSeconds);
        open = rest * rest;
        if (timer >= closeSeconds) {
            timer = 0;
            page = nullptr;
            state = stateWaiting;
        }
    } else if ((state == stateQuestion || state == stateQuestionClosing) && timer > 0) {
        // At 0.1 seconds f is 0.5, which puts the texts at half strength and the backdrop at 0.4,
        // both when opening and when closing.
        const float f = std::fmin(1.0f, timer / questionSeconds);
        const float alpha = state == stateQuestion ? f : 1 - f;
        backdrop.SetAlpha(0, backdropAlpha * alpha);
        for (TextBox8* text : {&questionText, &yesText, &noText})
            text->SetAlpha(alpha);
        if (state == stateQuestionClosing) {
            marker.SetAlpha(0, 0);
            if (timer >= questionSeconds) {
                state = stateWaiting;
                // A large timer instead of 0 lets the page that raised the question open without
                // serving its delay a second time.
                timer = afterQuestion;
            }
        }
    }
    backdrop.Commit();
    // The marker gains full strength in 0.15 seconds on a choice and loses it in 0.3 seconds off
    // it.
    const float markerStep = hoverChoice >= 0 ? seconds / markerInSeconds : -seconds / markerOutSeconds;
    marker.SetAlpha(0, Clamped01(marker.GetAlpha(0) + markerStep));
    marker.Commit();
    pageText.SetAlpha(textFade);
    skipText.SetAlpha(textFade);
    for (TextBox8* text : {&pageText, &skipText, &questionText, &yesText, &noText})
        text->Commit();
    CommitAnswerPlates();
}

// Blends the view between the whole screen and the page's target, then hands it to the shader
// manager. It also moves done on to closing, which is why it must run after StepStates.
void Tutorial::PlaceView()
{
    const float width = ScreenWidthF();
    const float height = ScreenHeightF();
    const Vector2 screenCentre{width / 2, height / 2};
    const float s = EaseInOut(open);
    centre = Vector2{screenCentre.x + (target.x - screenCentre.x) * s, screenCentre.y + (target.y - screenCentre.y) * s};
    const float z = 1 + (zoom - 1) * s;
    const float radius = neutralSize + (size - neutralSize) * EaseInOut(textFade);
    // Closing starts from whatever view is on screen, so the current scale, radius and centre
    // become the new end values and open becomes 1. If a location change is pending, the page
    // stays as it is until that is over.
    if (state == stateDone && GetGameState()->GetPendingLocation().count == 0) {
        zoom = z;
        size = radius;
        target = centre;
        open = 1;
        state = stateClosing;
        timer = 0;
    }

    // The zoomed screen still covers the canvas: no edge comes inside it.
    viewOffset = Vector2{(screenCentre.x - centre.x) * z, (screenCentre.y - centre.y) * z};
    // With a width of 1024, z 2 and the centre at 100, the offset is (512 - 100) * 2 = 824 and the
    // left edge lands at 312. Taking 312 off brings that edge back to 0.
    const float left = viewOffset.x + width / 2 - width / 2 * z;
    const float top = viewOffset.y + height / 2 - height / 2 * z;
    if (left > 0)
        viewOffset.x -= left;
    if (top > 0)
        viewOffset.y -= top;
    const float right = viewOffset.x + width / 2 + width / 2 * z;
    const float bottom = viewOffset.y + height / 2 + height / 2 * z;
    if (right < width)
        viewOffset.x += width - right;
    if (bottom < height)
        viewOffset.y += height - bottom;
    // Up to here the offset assumes scaling about the middle of the screen; this turns it into one
    // for scaling about the corner. For width 1024, z 2 and offset 512 the result is 0.
    viewOffset.x += width / 2 * (1 - z);
    viewOffset.y += height / 2 * (1 - z);

    spotlight.SetPosition(target.x, target.y);
    // The transform enlarges the spotlight by z, so dividing by z keeps its size on screen equal
    // to twice the radius.
    spotlight.SetScale(2 * radius / z / spotlightImageSize);
    spotlight.image.SetAlpha(0, spotlightAlpha * textFade);
    spotlight.UpdateFrame();

    // The screen transform scales about the display's corner; where the display is wider or
    // taller than the canvas, that corner lies outside it.
    if (state > stateWaiting) {
        const auto cornerX = static_cast<float>(GameProcess::GetViewOffsetX());
        const auto cornerY = static_cast<float>(GameProcess::GetViewOffsetY());
        ShaderManager::Instance()->SetScreenTransform(viewOffset.x - cornerX * (1 - z), viewOffset.y - cornerY * (1 - z),
                                                      z, z);
    }
}

void Tutorial::Render()
{
    if (state < 0)
        return;
    // Drawn before the CanvasPixels object exists, because the spotlight's scale was worked out
    // for the zoomed screen. The rest is drawn within that object's lifetime.
    spotlight.Render();
    const CanvasPixels pixels;
    backdrop.Render();
    // The answers' faces lie under the marker, whose glow lights the pointed one.
    RenderInstances(answerPlates, answerCount);
    marker.Render();
    for (TextBox8* text : {&pageText, &skipText, &questionText})
        text->Render();
    yesText.Render();
    noText.Render();
}
