/*
 * Builds a two-page book from placed texts and pictures in the game definition and runs it as a
 * small state machine. Open turns the unlocked entries into a flat item list, one page number per
 * entry, then picks a spread and loads its pictures. HandleInput and Close start a change by
 * setting state and timer; Update advances the fades, swaps the spread once it has faded out, and
 * lays the page elements out anew for Render to draw. The book sprite's alpha is the opacity of
 * the frame and buttons, while fade drives the page contents. A change of page must be followed by
 * LoadPageTextures, since an item without a texture is not drawn.
 */
#include "Game/gameui/journal.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/textflags.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmltext.h"
#include "Strevan/Graphics/font.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::uint32_t timeFlags = 0xA4; // wrapped, centred both ways
constexpr std::uint32_t topAlign = 0x08;
constexpr std::int32_t maskThreshold = 64;
constexpr std::uint32_t rayColour = 0xFF5BFFDE;

// The value is lowered first, so the match ignores case; any other word gives the fallback.
std::int32_t ReadAlign(const XmlNode* element, std::int32_t fallback)
{
    WideString value(AttributeText(element, u"xAlign"));
    value.ToLower();
    if (value.Equals(u"left"))
        return JournalItem::alignLeft;
    if (value.Equals(u"center"))
        return JournalItem::alignCentre;
    if (value.Equals(u"right"))
        return JournalItem::alignRight;
    if (value.Equals(u"justify"))
        return JournalItem::alignJustify;
    return fallback;
}

// Farther than any page reaches: a number beyond it, or no number at all, gives the
// attribute's default (a text's position is cast to whole pixels).
constexpr float farthestPlacement = 1e6f;

float ReadPlacementValue(const XmlNode* element, const char16_t* name)
{
    const float value = AttributeFloat(element, name, 0);
    if (std::isfinite(value) && std::fabs(value) <= farthestPlacement)
        return value;
    NarrowString attribute;
    NarrowString text;
    WideToNarrow(WideString(name), attribute);
    WideToNarrow(WideString(AttributeText(element, name)), text);
    DebugPrint("Journal > %s=\"%s\" is not a placement on the page, 0 taken\n", attribute.data, text.data);
    return 0;
}

void ReadPlacement(const XmlNode* element, JournalItem& item)
{
    item.xOff = ReadPlacementValue(element, u"xOff");
    item.yOff = ReadPlacementValue(element, u"yOff");
    item.depth = ReadPlacementValue(element, u"depth");
    // The range check sees degrees; the stored angle is in radians, so 180 becomes pi.
    item.angle = DegToRad(ReadPlacementValue(element, u"angle"));
}

// Null also when the name belongs to a resource that is not a font, because the cast fails.
Font* FindWideFont(const char16_t* name)
{
    return dynamic_cast<Font*>(ResourceLoader::Instance()->FindByWideName(name));
}

void SetupTab(ButtonView& tab, ITexture* sheet, const char16_t* caption, float x, float y)
{
    tab.Reset();
    tab.SetElementImageRect(ButtonView::stateNormal, sheet, 640, 896, 264, 50, alphaBlend);
    // Every element from stateOver up shares the second image, so a held tab looks like a hovered
    // one.
    for (std::int32_t element = ButtonView::stateOver; element < ButtonView::elementCount; ++element)
        tab.SetElementImageRect(element, sheet, 640, 960, 264, 50, alphaBlend);
    tab.SetElementFont(ButtonView::stateNormal, FindFont("font_panelui"), centredBothWays);
    for (std::int32_t element = ButtonView::stateOver; element < ButtonView::elementCount; ++element)
        tab.SetElementFont(element, FindFont("font_paneluiover"), centredBothWays);
    tab.SetRect(0, 0, 264, 50);
    SetExpandedText(tab, caption);
    tab.SetOffset(x, y);
}

// Only the hover image is set, so at rest the separately drawn page curl stands for the button. It
// starts disabled; HandleInput enables it when there is a page to turn to.
void SetupPageButton(ButtonView& button, ITexture* sheet, std::int32_t imageY, float x, float y, std::int32_t hitX)
{
    button.Reset();
    button.SetElementImageRect(ButtonView::stateOver, sheet, 960, imageY, 64, 128, alphaBlend);
    button.SetRect(hitX, 0, 96, 128);
    button.SetOffset(x, y);
    button.SetEnabled(false);
    button.SetClickSound("");
}

// The hit rectangle is relative to the button's offset. The guide tab, at origin.x + 116 and 264
// wide, has its centre at origin.x + 248.
Vector2 ButtonCentre(const ButtonView& button)
{
    const Rect hit = button.GetRect();
    return Vector2{button.GetOffsetX() + static_cast<float>(hit.x) + static_cast<float>(hit.width) / 2,
                   button.GetOffsetY() + static_cast<float>(hit.y) + static_cast<float>(hit.height) / 2};
}
} // namespace

// Part minutes are dropped: 3725 seconds give 1 hour and 62 - 60 = 2 minutes, stored as "1" and
// "02", and the result is true.
bool DefineTimePlayed(float seconds)
{
    const auto total = static_cast<std::int32_t>(seconds);
    const std::int32_t hours = total / 3600;
    const std::int32_t minutes = total / 60 - 60 * hours;
    WideString text;
    text.Format(u"%d", hours);
    DefineStringVar(u"SVHours", text.data);
    text.Format(u"%02d", minutes);
    DefineStringVar(u"SVMinutes", text.data);
    return hours > 0;
}

// The devices are fetched once, so the input device pool must be ready before a journal is built.
Journal::Journal()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

// Gives back the pictures still registered with the resource loader. In a destructor the virtual
// call runs this class's own Stop.
Journal::~Journal() { Stop(); }

// Without a journal element it returns before touching anything, so the state stays as it was. The
// origin comes first because the book and button layout are measured from it.
void Journal::Open()
{
    XmlNode* entries = GetGameState()->GetDefinition().FindPath(u"game/journal");
    if (!entries)
        return;
    origin = Vector3{ScreenWidthF() / 2 - 458, 48, 0};
    LayOutBook();
    SetupButtons();
    CollectItems(entries);
    ChooseSpread();
    timer = totalTime = fade = 0;
    turn = 0;
    state = stateOpening;
    outsideClick = -1;
    PlaySfx("sfx.journalopen", 0);
    // Needs both the collected items and the chosen page, so it follows CollectItems and
    // ChooseSpread.
    LoadPageTextures();
    HideSubtitles();
    // With the state already at opening this passes the early return and enables the page buttons,
    // which were set up disabled.
    HandleInput();
}

void Journal::LayOutBook()
{
    SetupBackdrop(backdrop);
    ITexture* sheet = FindTexture(bookImage);
    // A resource of another type gives null just like a missing one, and HandleInput then counts
    // every point as on the book.
    mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find("journal_mask"));
    SetupPiece(book, sheet, 0, 0, 960, 704, 0, 0);
    book.SetPosition(origin.x, origin.y, 0);
    SetupPiece(rightStrip, sheet, 0, 704, 640, 128, 1, 0);
    // The side strips lie flat in the sheet, 640 by 128; the quarter turn stands them upright
    // along the book's edges.
    rightStrip.SetRotation(pi / 2);
    rightStrip.SetPosition(origin.x + 896, origin.y, 0);
    SetupPiece(leftStrip, sheet, 0, 832, 640, 128, 1, 1);
    leftStrip.SetRotation(pi / 2);
    leftStrip.SetPosition(origin.x, origin.y, 0);
    SetupPiece(ornament, sheet, 640, 704, 192, 192, 0, 0);
    ornament.SetPosition(origin.x - 56, origin.y - 8, 0);
    SetupPiece(leftCurl, sheet, 960, 384, 64, 64, 0, 0);
    leftCurl.SetPosition(origin.x + 35, origin.y + 498, 0);
    SetupPiece(rightCurl, sheet, 960, 384, 64, 64, 0, 0);
    // Both curls use the same sheet region, mirrored for the right page.
    rightCurl.SetFlipX(true);
    rightCurl.SetPosition(origin.x + 822, origin.y + 498, 0);

    lightRay.SelectInstance(0);
    SetWholeImage(lightRay, FindTexture("lightray"));
    lightRay.SetBlend(0, additiveTinted);
    lightRay.SetAnchor(0.5f, 0.5f);
    lightRay.SetColor(rayColour);
    lightRay.SetScale(1, 1.6f);
    // Stays invisible until Update sets the pulsing alpha.
    lightRay.SetAlpha(0, 0);

    timeText.SetFont(FindFont("font_journaltime"));
    timeText.SetFlags(timeFlags);
    // Level on the book's top edge over the left page, clear of every page's text.
    timeText.SetRect(0, 0, 400, 46);
    timeText.SetPosition(origin.x + 34, origin.y + 12);
    timeText.SetAlpha(0);
}

void Journal::SetupButtons()
{
    SetupCloseButton(closeButton, origin.x + 408, origin.y + 552);
    ITexture* sheet = FindTexture(bookImage);
    SetupPageButton(prevButton, sheet, 128, origin.x + 10, origin.y + 460, 0);
    // The hit area is shifted 32 pixels left of the button's offset, so it runs from origin.x +
    // 816 to origin.x + 912.
    SetupPageButton(nextButton, sheet, 256, origin.x + 848, origin.y + 460, -32);
    SetupTab(guideTab, sheet, u"Panel_Guide", origin.x + 116, origin.y + 577);
    SetupTab(mapTab, sheet, u"Panel_Map", origin.x + 536, origin.y + 577);
}

void Journal::CollectItems(XmlNode* entries)
{
    // Must come before the clear, since the items hold the pointers that have to be released.
    ReleasePageTextures();
    items.Clear();
    MemObjPoolFixed<WideString> unlocked;
    GetGameState()->GetJournalEntries(unlocked);
    const std::int32_t known = GetCurrentProfile()->GetJournalEntriesKnown();
    // The smaller of the two counts decides: 5 unlocked with 3 known give pages 0 to 2. An entry
    // missing from the definition still uses up its page number and leaves that page blank.
    for (std::int32_t i = 0; i < unlocked.count && i < known; ++i)
        if (XmlNode* entry = entries->FindChild(unlocked[i].data))
            AppendItems(entry, i);
}

void Journal::AppendItems(XmlNode* entry, std::int32_t entryPage)
{
    MemPodPool<XmlNode*> elements;
    entry->FindChildren(u"text", elements);
    for (std::int32_t j = 0; j < elements.count; ++j) {
        JournalItem& item = *items.Add();
        item.page = entryPage;
        ReadPlacement(elements[j], item);
        item.align = ReadAlign(elements[j], JournalItem::alignLeft) | JournalItem::wordWrap;
        // If no font is found, the text is left out: LayOutPage sees neither a font nor a texture.
        item.font = FindWideFont(AttributeText(elements[j], u"font"));
        // Variables are expanded once here, so the page text stays fixed until the next opening.
        ExpandStringVar(AttributeText(elements[j], u"string"), item.text);
    }
    entry->FindChildren(u"image", elements);
    for (std::int32_t j = 0; j < elements.count; ++j) {
        JournalItem& item = *items.Add();
        item.page = entryPage;
        ReadPlacement(elements[j], item);
        // No wordWrap bit here: LayOutPage compares a picture's align for equality, and an extra
        // bit would make it fall back to centred.
        item.align = ReadAlign(elements[j], JournalItem::alignCentre);
        item.path.Assign(AttributeText(elements[j], u"texture"));
    }
}

// Opens on the newest page if the profile knows more entries than were read, otherwise on the
// stored page. With 6 unlocked, 6 known and 4 read, n - 1 is 5 and the spread starts at page 4.
void Journal::ChooseSpread()
{
    PlayerProfile& profile = *GetCurrentProfile();
    MemObjPoolFixed<WideString> unlocked;
    GetGameState()->GetJournalEntries(unlocked);
    const std::int32_t taken = std::min(unlocked.count, profile.GetJournalEntriesKnown());
    const std::int32_t n = std::max(taken, 0);
    page = profile.GetJournalEntriesKnown() > profile.GetJournalEntriesRead() ? n - 1 : profile.GetJournalPage();
    // Clearing the lowest bit gives the even left page. The lower limit is applied first, because
    // with no entries n - 1 is -1, which would otherwise become -2.
    page = std::max(page, 0) & ~1;
    profile.SetJournalPage(page);
    // Once this matches the known count, the next opening returns to the stored page.
    profile.SetJournalEntriesRead(n);
}

// Clearing each pointer lets this run repeatedly without releasing a picture twice; CollectItems,
// LoadPageTextures and Stop all call it.
void Journal::ReleasePageTextures()
{
    for (std::int32_t i = 0; i < items.count; ++i) {
        if (items[i].texture) {
            ResourceLoader::Instance()->Release(items[i].texture);
            items[i].texture = nullptr;
        }
    }
}

void Journal::LoadPageTextures()
{
    ReleasePageTextures();
    for (std::int32_t i = 0; i < items.count; ++i) {
        JournalItem& item = items[i];
        // Skips items off the visible spread, texts, and pictures with no path.
        if ((item.page != page && item.page != page + 1) || item.path.count == 0 || item.font)
            continue;
        // The item index makes the name unique within the list: item 7 registers as JournalPage7.
        // The names repeat from one opening to the next, so the old pictures are released first.
        WideString name;
        name.Format(u"JournalPage%d", i);
        WideString script(u"<Resources><Resource type=\"texture\" name=\"");
        AppendXmlEscaped(name.data, script);
        script.Append(u"\" path=\"");
        // Escaped because a quote or ampersand in the path would break the attribute it is put
        // into.
        AppendXmlEscaped(item.path.data, script);
        script.Append(u"\"/></Resources>");
        XmlDocument document(script.data);
        ResourceLoader::Instance()->LoadGroup(document.GetRoot(), false, nullptr);
        // If the picture is not found the pointer stays null and LayOutPage leaves the item out.
        item.texture = ResourceLoader::Instance()->FindPictureByWideName(name.data);
    }
}

// The even page of the last spread holding an item: a highest page of 5 or 4 gives 4, and an empty
// list gives 0.
std::int32_t Journal::LastSpread() const
{
    std::int32_t last = 0;
    for (std::int32_t i = 0; i < items.count; ++i)
        last = std::max(last, items[i].page);
    return last & ~1;
}

void Journal::HandleInput()
{
    // Handled before the state check so the close button also works during a page turn; the rest
    // of the input waits until the turn is over.
    closeButton.Update();
    if (closeButton.IsClicked() && state < stateClosing)
        Close();
    if (state != stateOpening && state != stateOpen)
        return;

    const Vector2 pointer = PointerOnCanvas(*mouse);
    // Without its mask the book takes every click: only its buttons and Escape close it.
    const bool onBook = !mask || mask->HitTestEx(pointer.x, pointer.y, origin.x + 480, origin.y + 352, 1, 1, 0,
                                                 false, maskThreshold);
    // Closing takes both a press and a release off the book, so a drag that starts on the page and
    // ends outside does nothing. The point tested above is the middle of the 960 by 704 book.
    if (!onBook) {
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            outsideClick = 0;
        if (outsideClick == 0 && mouse->WasReleased(MouseDevice::buttonLeft))
            Close();
    }
    if (keyboard->WasPressed(VK_ESCAPE) && state < stateClosing)
        Close();

    const std::int32_t last = LastSpread();
    // Set before the buttons update; FadeCurl also reads these flags to dim the curl of a page
    // that cannot be turned.
    prevButton.SetEnabled(page > 0);
    nextButton.SetEnabled(page < last);
    prevButton.Update();
    nextButton.Update();
    guideTab.Update();
    mapTab.Update();

    // The page limit is tested again because the arrow key bypasses the button's enabled flag.
    // Only the turn is noted here; StepStates changes the page after the fade.
    if ((prevButton.IsClicked() || keyboard->WasPressed(VK_LEFT)) && page > 0) {
        turn = -2;
        timer = 0;
        state = stateTurningOut;
    }
    if ((nextButton.IsClicked() || keyboard->WasPressed(VK_RIGHT)) && page < last) {
        turn = 2;
        timer = 0;
        state = stateTurningOut;
    }

    const ButtonView* buttons[] = {&closeButton, &prevButton, &nextButton, &guideTab, &mapTab};
    // Runs after the press test so that holding a button whose area reaches past the mask
    // overrides the outside press, and its release does not close the book.
    if (std::any_of(std::begin(buttons), std::end(buttons), [](const ButtonView* b) { return b->IsHeld(); }))
        outsideClick = 1;
    // Comes last, because the release test above still needs the value from the press.
    if (mouse->buttons[MouseDevice::buttonLeft] == 0)
        outsideClick = -1;
}

// Only reports the click that HandleInput picked up; the journal neither closes nor changes state
// by itself.
bool Journal::WantsGuide() const { return state >= 0 && state < stateClosing && guideTab.IsClicked(); }

bool Journal::WantsMap() const { return state >= 0 && state < stateClosing && mapTab.IsClicked(); }

void Journal::Close()
{
    // Refuses a closed or already closing journal, so a second call cannot restart the fade or
    // repeat the sound.
    if (state < stateOpening || state > stateTurningIn)
        return;
    timer = 0;
    state = stateClosing;
    outsideClick = -1;
    PlaySfx("sfx.journalclose", 0);
    for (ButtonView* button : {&closeButton, &prevButton, &nextButton, &guideTab, &mapTab})
        button->Reset();
}

// Ends at once, without fade or sound. It is also the last step of the closing fade.
void Journal::Stop()
{
    state = stateClosed;
    timer = 0;
    outsideClick = -1;
    ReleasePageTextures();
}

// StepStates goes first because it settles the page, the fade and the book's alpha that the layout
// below uses.
void Journal::Update(float seconds)
{
    if (!IsActive())
        return;
    StepStates(seconds);
    // Checked again because the closing fade may have just ended in Stop.
    if (!IsActive())
        return;
    LayOutPages();
    const float a = book.GetAlpha(0);
    PlaceDecoration(a);
    ShowTimePlayed(a);
    for (ButtonView* button : {&closeButton, &prevButton, &nextButton, &guideTab, &mapTab}) {
        button->SetAlpha(a);
        button->Layout(seconds);
    }
    PlaceLightRays(a);
    FadeCurl(leftCurl, prevButton, seconds, a);
    FadeCurl(rightCurl, nextButton, seconds, a);
    // Only the boxes used this frame; later ones in the pool are left over from fuller spreads.
    for (std::int32_t i = 0; i < usedTextBoxes; ++i) {
        textBoxes[i].SetAlpha(fade);
        textBoxes[i].Commit();
    }
    for (std::int32_t i = 0; i < usedSprites; ++i) {
        sprites[i].SetAlpha(0, fade);
        sprites[i].Commit();
    }
}

void Journal::StepStates(float seconds)
{
    totalTime += seconds;
    timer += seconds;
    if (state == stateOpening && timer > 0) {
        const float f = std::min(timer / openSeconds, 1.0f);
        book.SetAlpha(0, f);
        // Squared so the contents lag behind the book: halfway through, the book is at 0.5 and the
        // page at 0.25.
        fade = f * f;
        if (timer >= openSeconds) {
            state = stateOpen;
            timer = 0;
        }
    } else if (state == stateTurningOut && timer > 0) {
        const float f = std::min(timer / turnSeconds, 1.0f);
        fade = (1 - f) * (1 - f);
        if (timer >= turnSeconds) {
            if (turn != 0)
                PlaySfx("sfx.journalpageflip", 0);
            // The fade has just reached 0, so the swap is not seen. The page must change before
            // LoadPageTextures, which loads by page number.
            page += turn;
            GetCurrentProfile()->SetJournalPage(page);
            // Carries the overshoot into the fade-in: a timer of 0.13 leaves 0.03 already elapsed.
            timer -= turnSeconds;
            turn = 0;
            state = stateTurningIn;
            LoadPageTextures();
        }
    } else if (state == stateTurningIn && timer > 0) {
        const float f = std::min(timer / turnSeconds, 1.0f);
        fade = f * f;
        if (timer >= turnSeconds) {
            timer = 0;
            state = stateOpen;
            // Reads input in the same update that ends the turn, which also sets the page buttons
            // for the new spread.
            HandleInput();
        }
    } else if (state == stateClosing && timer > 0) {
        const float f = std::min(timer / closeSeconds, 1.0f);
        book.SetAlpha(0, 1 - f);
        fade = (1 - f) * (1 - f);
        if (timer >= closeSeconds)
            Stop();
    }
}

// Resets the counters but keeps the pooled boxes and sprites for reuse. The pages are 384 wide, so
// they span 42 to 426 and 490 to 874 from the book's left edge.
void Journal::LayOutPages()
{
    pageLayers.Clear();
    usedTextBoxes = usedSprites = 0;
    const float pageTop = origin.y + 72;
    LayOutPage(page, origin.x + 42, pageTop);
    LayOutPage(page + 1, origin.x + 490, pageTop);
}

void Journal::LayOutPage(std::int32_t number, float pageX, float pageTop)
{
    for (std::int32_t i = 0; i < items.count; ++i) {
        const JournalItem& item = items[i];
        if (item.page != number)
            continue;
        if (item.font) {
            // Adds a box only when all are in use. pageLayers keeps the addresses of earlier
            // boxes, so the pool must not move them when it grows.
            if (usedTextBoxes == textBoxes.count)
                textBoxes.Add();
            TextBox8& box = textBoxes[usedTextBoxes++];
            box.SetFont(item.font);
            // The align constants are passed on as text box flags, so their values must match the
            // flags TextBox8 expects.
            box.SetFlags(static_cast<std::uint32_t>(item.align) | topAlign);
            box.SetRect(static_cast<std::int32_t>(pageX), static_cast<std::int32_t>(pageTop),
                        static_cast<std::int32_t>(pageWidth), static_cast<std::int32_t>(pageHeight));
            box.SetPosition(item.xOff, item.yOff);
            box.SetDepth(item.depth);
            box.SetRotation(item.angle);
            box.SetText(item.text.data);
            pageLayers.Add(&box);
        } else if (item.texture) {
            if (usedSprites == sprites.count)
                sprites.Add();
            Sprite& picture = sprites[usedSprites++];
            SetWholeImage(picture, item.texture);
            picture.SetAnchor(0.5f, 0.5f);
            // Resets the scale a justified picture may have left on this reused sprite.
            picture.SetScale(1, 1);
            const auto width = static_cast<float>(item.texture->GetWidth());
            const auto height = static_cast<float>(item.texture->GetHeight());
            // The anchor is the picture's middle, so x is a centre. For a 200 pixel wide picture
            // it is pageX + 192 centred, pageX + 100 left and pageX + 284 right.
            float x = pageX + pageWidth / 2;
            if (item.align == JournalItem::alignLeft)
                x = pageX + width / 2;
            else if (item.align == JournalItem::alignRight)
                x = pageX + pageWidth - width / 2;
            else if (item.align == JournalItem::alignJustify && width > 0)
                picture.SetScale(pageWidth / width, pageWidth / width);
            picture.SetPosition(x + item.xOff, pageTop + height / 2 + item.yOff, 0);
            picture.SetDepth(item.depth);
            picture.SetRotation(item.angle);
            pageLayers.Add(&picture);
        }
    }
}

void Journal::PlaceDecoration(float a)
{
    backdrop.SetAlpha(0, 0.75f * a);
    backdrop.Commit();
    // The backdrop darkens downwards. At full opacity the top corners get alpha 102 and the bottom
    // ones 216, shifted into the top byte over black.
    const auto topAlpha = static_cast<std::uint32_t>(a * 0.4f * 255);
    const auto bottomAlpha = static_cast<std::uint32_t>(a * 0.85f * 255);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex vertex;
        backdrop.GetVertex(0, corner, &vertex);
        vertex.colour = (corner < 2 ? topAlpha : bottomAlpha) << 24; // corners 0 and 1 are the top
        backdrop.SetVertex(0, corner, vertex);
    }
    for (Sprite* piece : {&book, &leftStrip, &rightStrip, &ornament}) {
        piece->SetAlpha(0, a);
        piece->Commit();
    }
}

void Journal::ShowTimePlayed(float a)
{
    const ProfileStats* stats = GetCurrentProfile()->GetStats();
    // Must run before the text is expanded: it defines the hour and minute variables, and its
    // result picks the format. A profile without stats counts as 0 seconds.
    const bool hours = DefineTimePlayed(stats ? stats->scoredPlayTime : 0);
    SetExpandedText(timeText, hours ? u"TimeFormat1" : u"TimeFormat2");
    timeText.SetAlpha(a);
    timeText.Commit();
}

void Journal::PlaceLightRays(float a)
{
    // Pulses with a two second period: 0 when the journal opens, 0.6 of the book's alpha after one
    // second, and back to 0 after two.
    const float alpha = 0.3f * (1 - std::cos(pi * totalTime)) * a;
    const ButtonView* tabs[] = {&guideTab, &mapTab};
    for (std::int32_t i = 0; i < 2; ++i) {
        const Vector2 centre = ButtonCentre(*tabs[i]);
        lightRay.SelectInstance(i);
        lightRay.SetPosition(centre.x, centre.y + 2, 0);
        lightRay.SetAlpha(0, alpha);
        lightRay.Commit();
    }
}

// Fades the curl out while its button is hovered or held, and back in otherwise. A full fade takes
// openSeconds, so a 0.03 second frame moves it by 0.2.
void Journal::FadeCurl(Sprite& curl, ButtonView& button, float seconds, float a)
{
    const float step = seconds / openSeconds;
    // A disabled button's curl reaches only half the book's alpha. As the limit follows that
    // alpha, the curls also vanish with the closing book.
    const float ceiling = button.IsEnabled() ? a : a / 2;
    const float change = button.IsHover() || button.IsHeld() ? -step : step;
    curl.SetAlpha(0, Clamped(curl.GetAlpha(0) + change, 0.0f, ceiling));
    curl.Commit();
}

void Journal::Render()
{
    if (!IsActive())
        return;
    // Drawn back to front: each curl comes before its button, so the hover image covers it.
    for (RenderLayer* layer : std::initializer_list<RenderLayer*>{&backdrop, &rightStrip, &leftStrip, &book, &ornament,
                                                                  &timeText, &pageLayers, &leftCurl, &prevButton,
                                                                  &rightCurl, &nextButton, &guideTab, &mapTab,
                                                                  &closeButton})
        layer->Render();
    // Drawn after everything else, so the additive rays brighten the tabs beneath them.
    RenderInstances(lightRay, 2);
}
