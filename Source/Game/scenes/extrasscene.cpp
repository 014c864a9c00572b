/*
 * Runs a menu of three books, one of which starts a chapter while the other two open a page over
 * the menu. SceneEnter rebuilds the layers and books and may reopen a page. HandleInput updates
 * the back button and then serves either the open page or the books, never both. Input handling
 * records the book under the pointer in hover, and Update turns that index into the lift and glow.
 * Update also moves the scene from stateEntered to stateBooks and drops a page once it is no
 * longer active.
 */
#include "Game/scenes/extrasscene.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/textflags.h"
#include "Game/scenes/scenesteps.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/itexture.h"

namespace {
constexpr std::uint32_t centredTopText = 0x0C;
constexpr float iconSize = 96;
constexpr std::int32_t iconColumns = 5;
constexpr float ribbonDrop = 45; // below the book's centre
constexpr float tipDepth = 200;
constexpr float snowDepth = 0.1f;
constexpr float cloudsDepth = 1010; // over everything else
constexpr float cloudsDelay = 0.3f;
constexpr float headDepth = 90;
constexpr float headerDepth = 92;
constexpr float backDepth = 90;

constexpr const char16_t* pageVariable = u"SV_PrevExtrasMenu";
constexpr const char16_t* scoresPageName = u"ScoresMenu";
constexpr const char16_t* novelPageName = u"NovelMenu";
// Where a bonus chapter without a saved location starts: its opening story.
constexpr const char16_t* bonusFirstScene = u"storyscene3";

constexpr const char16_t* bookLabels[ExtrasScene::bookCount] = {u"ExtraMenu_Scores", u"ExtraMenu_Bonus",
                                                                 u"ExtraMenu_Novel"};

std::int32_t TextureSide(const ITexture* texture, bool width)
{
    // A missing texture still yields a side of 32, so the button keeps a usable size.
    if (!texture)
        return 32;
    return width ? texture->GetWidth() : texture->GetHeight();
}
} // namespace

ExtrasScene::ExtrasScene()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void ExtrasScene::SceneEnter()
{
    // The members below are added again on every entry, so the list has to be emptied first or
    // they would be listed twice.
    layers.Clear();
    tip.Stop();
    tip.SetDepth(tipDepth);
    layers.Add(&tip);
    snow.Setup(1);
    snow.SetDepth(snowDepth);
    layers.Add(&snow);
    clouds.Start(cloudsDelay);
    clouds.SetDepth(cloudsDepth);
    layers.Add(&clouds);

    SetWholeImage(background, FindTexture("background"));
    background.SetBlend(0, opaqueBlend);
    background.SetDepth(0);
    layers.Add(&background);

    SetWholeImage(head, FindTexture("varrokhead"));
    head.SetAnchor(0, 0);
    head.SetPosition(128, 0, 0);
    head.SetDepth(headDepth);
    layers.Add(&head);

    SetupTextBox(header, FindFont("font_dialogheader"), centredBothWays, -256, 0, 512, 58);
    header.SetPosition(640, 104);
    header.SetText(u"");
    header.SetDepth(headerDepth);
    layers.Add(&header);

    SetupBackButton();

    books.Clear();
    for (std::int32_t i = 0; i < bookCount; ++i)
        AddBook(i);

    timer = 0;
    // The books ignore input in this state; the first Update that brings the timer above 0 moves
    // on to stateBooks.
    state = stateEntered;
    hover = -1;
    openPage = nullptr;
    // Both pages are members and may still be open from an earlier visit, so each is stopped
    // before one is chosen for reopening.
    for (MenuElement* page : {static_cast<MenuElement*>(&scoresPage), static_cast<MenuElement*>(&novelPage)}) {
        page->Stop();
        page->SetDepth(pageDepth);
    }
    if (MenuElement* page = PageToReopen()) {
        openPage = page;
        page->Open(true);
        layers.Add(page);
    }

    AmbientSound& ambience = *AmbientSound::Instance();
    ambience.Stop();
    ambience.SetScene(WideString(u"Extras"));
    // At this point only the back button and a reopened page can react, since the books wait for
    // stateBooks.
    HandleInput();
}

void ExtrasScene::SetupBackButton()
{
    back.Reset();
    ITexture* ribbon = FindTexture("ribbon");
    const std::int32_t width = TextureSide(ribbon, true);
    const std::int32_t height = TextureSide(ribbon, false);
    Font* font = FindFont("font_titlebutton");
    for (std::int32_t element = 0; element < ButtonView::elementCount; ++element) {
        // The over and down looks lift the ribbon by 2 and its text by the same amount, from -10
        // to -12, so the two move together.
        const bool raised = element == ButtonView::stateOver || element == ButtonView::stateDown;
        back.SetElementImageRect(element, ribbon, 0, 0, width, height, alphaBlend);
        back.SetElementFont(element, font, centredBothWays);
        back.SetElementOffset(element, static_cast<float>(-width / 2), raised ? -2.0f : 0.0f);
        back.SetElementTextOffset(element, 0, raised ? -12 : -10);
    }
    SetExpandedText(back, u"Button_Back");
    back.SetRect(-width / 2, 0, width, height);
    // Centres the button and rests it on the bottom edge: the offset is half the screen across,
    // and the elements themselves start half a ribbon to the left.
    back.SetOffset(ScreenWidthF() / 2, ScreenHeightF() - static_cast<float>(height));
    back.SetDepth(backDepth);
    layers.Add(&back);
}

void ExtrasScene::AddBook(std::int32_t index)
{
    ExtrasSceneItem& item = *books.Add();
    SetGridImage(item.book, FindTexture("book"), 256, 256, 2, 2, 1);
    item.book.SetBlend(1, additiveBlend);
    item.book.SetAnchor(0.5f, 0.5f);
    item.book.SetDepth(5);
    layers.Add(&item.book);

    // Picks the icon's cell from a sheet five columns wide: index 1 starts at (96, 0), and an
    // index of 5 would begin the second row at (0, 96).
    item.icon.SetImageRect(FindTexture("bookicons"), iconSize * static_cast<float>(index % iconColumns),
                           iconSize * static_cast<float>(index / iconColumns), iconSize, iconSize);
    item.icon.SetBlend(1, additiveBlend);
    item.icon.SetAnchor(0.5f, 0.5f);
    item.icon.SetDepth(6);
    layers.Add(&item.icon);

    FRect ribbonRect;
    ribbonRect.Set(0, 0, bookSize, 64);
    item.ribbon.SetupAuto(FindTexture("ribbon"), ribbonRect, Distortion::typeCurtain);
    item.ribbon.SetSpeedFactor(10);
    // The random part gives the ribbons different speeds, so they do not wave in step.
    item.ribbon.SetSpeed(0.44f + 0.12f * globalRng.NextFloat());
    item.ribbon.SetDepth(10);
    layers.Add(&item.ribbon);

    SetupTextBox(item.label, FindFont("font_talking"), centredTopText, 0, 10, 256, 64);
    SetExpandedText(item.label, bookLabels[index]);
    item.label.SetDepth(12);
    layers.Add(&item.label);

    // Index 1 stands at the screen's centre, with 0 one book width to its left and 2 one to its
    // right.
    item.restX = ScreenWidthF() / 2 - static_cast<float>(1 - index) * bookSize;
    item.restY = bookY;
    item.highlighted = false;
    item.hoverClock = 0;
    item.highlight = 0;
    // The first book is never locked; the others depend on the extras being unlocked, which is
    // read here and so stays fixed until the books are built again.
    item.locked = index > 0 && !Players::Instance()->IsExtrasUnlocked();
}

MenuElement* ExtrasScene::PageToReopen()
{
    // Coming from the title starts at the books. From any other scene, the page named by the
    // string variable is opened again, and an unknown name opens none.
    if (GetPreviousSceneRef().scene == sceneTitle)
        return nullptr;
    WideString name;
    ExpandStringVar(pageVariable, name);
    if (name.Equals(scoresPageName))
        return &scoresPage;
    if (name.Equals(novelPageName))
        return &novelPage;
    return nullptr;
}

void ExtrasScene::HandleInput()
{
    if (state < 0)
        return;
    back.Update();
    // While a page is open the books get no input, and hover keeps its last value, so the book
    // that was clicked stays lifted behind its page. Close does not clear openPage; Update does
    // that when the page turns inactive.
    if (openPage) {
        if (back.IsClicked() || keyboard->WasPressed(VK_ESCAPE))
            openPage->Close();
        else
            openPage->HandleInput();
        return;
    }
    if (state == stateBooks)
        HandleBooks();
}

void ExtrasScene::HandleBooks()
{
    // Kept so that the sound below can tell entering a book from resting on it, as hover is
    // cleared and found afresh on each call.
    const std::int32_t previous = hover;
    hover = -1;
    const Vector2 pointer = PointerOnCanvas(*mouse);
    if (back.IsClicked() || keyboard->WasPressed(VK_ESCAPE)) {
        PostSceneRequest(SceneRefTitle);
        timer = 0;
        // Leaving stateBooks ends calls to HandleBooks, so the request for the title is posted
        // just once.
        state = stateLeaving;
        DefineStringVar(pageVariable, u"");
        return;
    }
    // Lifted books overlap their neighbours: the first one under the pointer takes it.
    for (std::int32_t i = 0; i < books.count; ++i) {
        if (!books[i].book.HitTest(pointer.x, pointer.y))
            continue;
        hover = i;
        // Moving from book 0 to book 1 counts as entering, but the sound is skipped while a recent
        // one is still playing, so sweeping over the row does not stack copies.
        if (hover != previous && CountPlayingSample("sfx.mouseover", hoverSoundRecent) == 0)
            PlaySfx("sfx.mouseover", 0);
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            ClickBook(i);
        break;
    }
    mouse->ClearUnsetCursor();
    tip.UpdateHover(pointer.x, pointer.y);
}

void ExtrasScene::ClickBook(std::int32_t index)
{
    const ExtrasSceneItem& item = books[index];
    // A locked book only shows its tip, framed on the book's resting place. It returns before the
    // click sound and the page, and a tip already showing is left as it is.
    if (item.locked) {
        if (!tip.IsActive()) {
            WideString text;
            ExpandStringVar(u"ExtraLocked", text);
            FRect frame;
            frame.Set(item.restX - bookSize / 2, item.restY - bookSize / 2, bookSize, bookSize);
            tip.Show(frame, text.data, -1);
        }
        return;
    }
    MenuElement* page = nullptr;
    switch (index) {
    case scoresBook:
        DefineStringVar(pageVariable, scoresPageName);
        page = &scoresPage;
        break;
    case bonusBook:
        StartBonusChapter();
        // Leaves page null, so the method ends after the click sound without opening anything over
        // the menu.
        break;
    default:
        DefineStringVar(pageVariable, novelPageName);
        page = &novelPage;
        break;
    }
    PlaySfx("sfx.mouseclick", 0);
    if (!page)
        return;
    GetCurrentProfile()->SetMode(2);
    openPage = page;
    page->Open(false);
    // The page is in the layer list only while it is in use; Update removes it again.
    layers.Add(page);
}

void ExtrasScene::StartBonusChapter()
{
    GetCurrentProfile()->SetMode(1);
    // Hands over the member pointer rather than the flag's value, together with the scene to begin
    // from.
    ResumeOrStartOver(&ProfileStats::bonusCompleted, bonusFirstScene);
}

void ExtrasScene::Update(const Timer& frame)
{
    if (state < 0)
        return;
    const float seconds = FrameSeconds(frame);
    timer += seconds;
    if (state == stateEntered && timer > 0) {
        timer = 0;
        state = stateBooks;
        // Called at once so that hover is already set for the book updates below, instead of one
        // update later.
        HandleInput();
    }
    for (std::int32_t i = 0; i < books.count; ++i)
        UpdateBook(books[i], seconds, i == hover);
    tip.Update(seconds);
    snow.Update(seconds);
    clouds.Update(seconds);
    back.Layout(seconds);
    UpdateHeader(seconds);
    head.Commit();
    background.Commit();
    if (openPage) {
        openPage->Update(seconds);
        // A closing page goes on being updated and drawn until it reports itself inactive. It must
        // leave the list before the pointer is cleared, because the pointer is what identifies it.
        if (!openPage->IsActive()) {
            layers.Remove(openPage);
            openPage = nullptr;
        }
    }
}

void ExtrasScene::UpdateBook(ExtrasSceneItem& item, float seconds, bool hovered)
{
    item.hoverClock += seconds;
    // The clock restarts only on entering, so highlightDelay is measured from the moment the
    // pointer arrived; a pointer that merely passes over does not lift the book.
    if (hovered && !item.highlighted) {
        item.hoverClock = 0;
        item.highlighted = true;
    }
    if (!hovered)
        item.highlighted = false;
    float eased;
    if (item.highlighted && item.hoverClock > highlightDelay) {
        item.highlight = Clamped01(item.highlight + seconds / highlightSeconds);
        eased = EaseOut(item.highlight);
    } else {
        // Lowering starts from whatever height was reached and also runs during the delay. The
        // square makes the book settle gently: a highlight of 0.5 gives 0.25 of the full lift.
        item.highlight = Clamped01(item.highlight - lowerRate * seconds);
        eased = item.highlight * item.highlight;
    }
    const float scale = 1 + liftedScale * eased;
    const float y = item.restY - lift * eased;
    for (Sprite* sprite : {&item.book, &item.icon}) {
        sprite->SetAlpha(1, 0.5f * eased);
        sprite->SetPosition(item.restX, y, 0);
        sprite->SetRotation(0);
        sprite->SetScale(scale, scale);
    }
    item.book.SetAlpha(0, 1);
    // A locked book uses the other frame of its sheet, and its icon's base alpha is 0 below.
    item.book.SetFrame(item.locked ? 0 : 1);
    item.book.Commit();
    item.icon.SetAlpha(0, item.locked ? 0 : 1);
    item.icon.Commit();

    const float left = item.restX - bookSize / 2;
    item.ribbon.SetFade(1);
    // The ribbon and label are placed from restY, not from the lifted y, so they stay still while
    // the book and icon rise.
    item.ribbon.SetPosition(left, item.restY + ribbonDrop, 0);
    item.ribbon.Update(seconds);
    item.label.SetAlpha(1);
    item.label.SetPosition(left, item.restY + ribbonDrop);
    item.label.Commit();
}

void ExtrasScene::UpdateHeader(float seconds)
{
    WideString text;
    if (openPage && !openPage->IsClosing())
        text = openPage->title;
    // Covers no page, a page that is closing and a page without a title; each falls back to the
    // menu's own heading.
    if (text.count == 0)
        ExpandStringVar(u"ExtraMenu_Main", text);
    const float step = seconds / headerFadeSeconds;
    // Alpha moves by a fraction of headerFadeSeconds each update and stops at 0 or 1. If the text
    // is empty, the old text stays in the box while it fades out.
    header.SetAlpha(Clamped01(header.GetAlpha() + (text.count > 0 ? step : -step)));
    if (text.count > 0)
        header.SetText(text.data);
    header.Commit();
}

void ExtrasScene::Render()
{
    if (state < 0)
        return;
    // Sorted on each draw, so a page added or removed since the last one needs no further
    // ordering.
    layers.Sort(true);
    layers.Render();
}
