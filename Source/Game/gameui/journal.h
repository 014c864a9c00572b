#pragma once
// The heroine's journal: a modal book over the darkened scene showing the unlocked
// entries two pages at a time, each page made of placed, rotated texts and pictures
// from the game definition. It turns pages with a short fade, keeps the spread in the
// profile, opens on the newest page when an entry is unread, shows the time played and
// has tabs to the game guide and the map. Only the visible spread's pictures are loaded.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/gameui/buttonview.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class Font;
class ITexture;
class KeyboardDevice;
class MaskResource;
class MouseDevice;
class XmlNode;

// One text or picture of a page.
struct JournalItem {
    static constexpr std::int32_t alignLeft = 1;
    static constexpr std::int32_t alignRight = 2;
    static constexpr std::int32_t alignCentre = 4;
    static constexpr std::int32_t alignJustify = 0x40;
    static constexpr std::int32_t wordWrap = 0x80;

    ITexture* texture = nullptr; // registered while its page is visible
    Font* font = nullptr;        // null for a picture
    WideString path;
    WideString text;
    std::int32_t page = -1;
    float xOff = 0;
    float yOff = 0;
    float depth = 0;
    float angle = 0; // radians
    std::int32_t align = alignLeft;
};

class Journal : public IEffect {
public:
    static constexpr std::int32_t stateClosed = -1;
    static constexpr std::int32_t stateOpening = 0;
    static constexpr std::int32_t stateOpen = 1;
    static constexpr std::int32_t stateTurningOut = 2;
    static constexpr std::int32_t stateTurningIn = 3;
    static constexpr std::int32_t stateClosing = 10;
    static constexpr float openSeconds = 0.15f;
    static constexpr float turnSeconds = 0.1f;
    static constexpr float closeSeconds = 0.2f;
    static constexpr float pageWidth = 384;
    static constexpr float pageHeight = 416;

    MemObjPoolFixed<JournalItem> items; // entry by entry, texts before pictures
    MemObjPoolFixed<TextBox8> textBoxes; // grows, never shrinks
    MemObjPoolFixed<Sprite> sprites;
    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    LayerManager pageLayers; // the visible page elements by depth, rebuilt each frame
    Sprite backdrop;
    Sprite book;
    MaskResource* mask = nullptr;
    TextBox8 timeText;
    ButtonView closeButton;
    ButtonView prevButton;
    ButtonView nextButton;
    ButtonView guideTab;
    ButtonView mapTab;
    Sprite leftCurl;
    Sprite rightCurl;
    Sprite leftStrip;
    Sprite rightStrip;
    Sprite ornament;
    Sprite lightRay; // instance 0 behind the guide tab, 1 behind the map tab
    Vector3 origin;  // top-left corner of the book
    std::int32_t state = stateClosed;
    float timer = 0;
    float totalTime = 0;
    float fade = 0; // of the page contents
    std::int32_t outsideClick = -1; // -1 none, 0 a press began off the book, 1 a journal button held
    std::int32_t page = 0;          // left page of the spread, even
    std::int32_t turn = 0;          // -2, 0 or 2
    std::int32_t usedTextBoxes = 0;
    std::int32_t usedSprites = 0;

    Journal();
    ~Journal() override;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void Open();
    void HandleInput();
    bool WantsGuide() const;
    bool WantsMap() const;
    // From opening, open and turning only.
    void Close();
    // Releases the previous spread's pictures and loads those of the visible one.
    void LoadPageTextures();

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void LayOutBook();
    void SetupButtons();
    void CollectItems(XmlNode* entries);
    void AppendItems(XmlNode* entry, std::int32_t entryPage);
    void ChooseSpread();
    void ReleasePageTextures();
    std::int32_t LastSpread() const;
    void StepStates(float seconds);
    void LayOutPages();
    void LayOutPage(std::int32_t number, float pageX, float pageTop);
    void PlaceDecoration(float a);
    void ShowTimePlayed(float a);
    void PlaceLightRays(float a);
    void FadeCurl(Sprite& curl, ButtonView& button, float seconds, float a);
};

// The time-played variables for a time in seconds: "SVHours" in decimal and
// "SVMinutes" with two digits; true when the hours are above 0.
bool DefineTimePlayed(float seconds);
