#pragma once
// The interactive help of the first locations: pages that each wait for an event (and
// perhaps a scene), then zoom the scene toward a point, darken all but a round window
// on it and type out an explanation, until their own end event is set or the player
// clicks. Before the first page the player is asked once whether help is wanted; "No",
// or a click on the skip text, turns every page off. The profile remembers the pages
// shown. The owning scene calls Setup on entering, then every frame HandleInput (and
// ignores the frame's click while IsShowing), Update and Render.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/effects/viewport.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class MouseDevice;
class UIPanel;
class XmlNode;

// One page.
struct TutorialItem {
    WideString scene; // empty: any scene
    WideString startEvent;
    WideString disableEvent;
    WideString text; // expanded
    float viewX = 0;
    float viewY = 0;
    float textX = 0;
    float textY = 0;
    float zoom = 1; // 1: none
    float size = 0; // of the window; 600 is where the transitions start and end
    float delay = 0;
};

class Tutorial : public IEffect {
public:
    static constexpr std::int32_t stateOff = -1;
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateShowing = 1;
    static constexpr std::int32_t stateDone = 2; // until no scene change is pending
    static constexpr std::int32_t stateClosing = 3;
    static constexpr std::int32_t stateQuestion = 4;
    static constexpr std::int32_t stateQuestionClosing = 5;
    static constexpr std::int32_t pageLimit = 16; // one profile flag each
    static constexpr std::int32_t choiceYes = 0;  // also the skip text
    static constexpr std::int32_t choiceNo = 1;
    static constexpr const char16_t* inventoryPageEvent = u"ShowInventoryTutorial";

    MemObjPoolFixed<TutorialItem> pages; // in document order
    TutorialItem* page = nullptr;        // the one shown
    MouseDevice* mouse;
    UIPanel* panel = nullptr;
    ViewPort spotlight;
    TextBox8 pageText;
    TextBox8 skipText;
    TextBox8 questionText;
    TextBox8 yesText;
    TextBox8 noText;
    Sprite backdrop; // behind the question
    Sprite marker;   // under the pointed answer or the skip text
    Sprite answerPlates; // the answers' button faces over their hit areas, one instance each
    std::int32_t state = stateOff;
    float timer = 0;
    std::int32_t hoverChoice = -1;
    std::int32_t pressChoice = -1; // 0 also in the frame of a skip click
    bool allowed = true;
    Vector2 centre;
    Vector2 target;
    Vector2 viewOffset;
    float open = 0; // eased progress of the zoom
    float zoom = 1;
    float size = 0;
    float textFade = 0;

    Tutorial();
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // Starts waiting for pages in the locations that have them, else stays off.
    void Setup(UIPanel* owner);
    void HandleInput();
    // The tutorial takes this frame's click.
    bool IsShowing() const;
    void SetAllowed(bool on) { allowed = on; }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void LayOut();
    void ReadPages(const XmlNode* list);
    // The first page that may start now, after flagging those whose end event is set;
    // -1 for none.
    std::int32_t ScanPages();
    // The question first while it is unanswered.
    void StartPage(std::int32_t index);
    void FlagAllPages();
    void StepStates(float seconds);
    void PlaceView();
    void HandleQuestion(std::int32_t oldHover);
    void CommitAnswerPlates();
    void HandlePage(std::int32_t oldHover);
    bool IsInventoryPage() const;
};
