/*
 * Runs the banner as a small state machine over one shared timer. Setup reads the records and
 * leaves the state waiting; each Update adds the frame's seconds and runs one step: Wait picks an
 * objective, Show fades both texts in, and FadeOut takes them away and goes back to waiting. One
 * banner is up at a time, so objectives whose events become set meanwhile are announced
 * afterwards, in list order. What was seen or retired is kept in the player profile under the list
 * index.
 */
#include "Game/scenes/objectives.h"

#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"

#include <algorithm>

namespace {

// The layout reaches from -512 to 512 around the text's position, so a position at half the screen
// width centres it.
constexpr std::int32_t layoutLeft = -512;
constexpr std::int32_t layoutWidth = 1024;
constexpr std::int32_t layoutHeight = 32;

// The fade-in alpha: 0 to 1 over fadeSeconds, eased out.
float FadeInAlpha(float timer) { return EaseOut(std::min(timer / Objectives::fadeSeconds, 1.0f)); }

void SetupText(TextBox8& text, const char* font, float y)
{
    text.SetFont(FindFont(font));
    text.SetFlags(Objectives::layoutFlags);
    text.SetRect(layoutLeft, 0, layoutWidth, layoutHeight);
    // Hidden until Show raises the alpha, since Render draws both texts in the waiting state too.
    text.SetAlpha(0);
    text.SetPosition(ScreenWidthF() / 2, y);
}

} // namespace

Objectives::Objectives() = default;

void Objectives::Setup()
{
    // Stopped first, so that the early return for a missing definition leaves the banner inactive.
    Stop();
    list.Clear();
    const XmlNode* root = GetGameState()->GetDefinition().GetRoot();
    const XmlNode* objectives = root ? root->FindChild(u"objectives") : nullptr;
    if (!objectives)
        return;
    const std::int32_t count = objectives->GetChildCount();
    if (count > maxObjectives)
        DebugPrint("Objectives::Setup > %d objectives, only the first %d are kept\n", count, maxObjectives);
    // The index i is also the objective's slot in the profile, so reordering the definition
    // changes which stored state belongs to which objective.
    for (std::int32_t i = 0; i < std::min(count, maxObjectives); ++i) {
        const XmlNode* element = objectives->GetChild(i);
        Record& record = *list.Add();
        record.event.Assign(AttributeText(element, u"event"));
        record.disable.Assign(AttributeText(element, u"disable"));
        ExpandStringVar(AttributeText(element, u"text"), record.text);
    }
    SetupText(header, "font_objectivehead", headerY);
    WideString headerText;
    ExpandStringVar(u"ObjectiveHeader", headerText);
    header.SetText(headerText.data);
    SetupText(body, "font_objectivebody", bodyY);
    body.SetText(u"");
    timer = 0;
    state = stateWaiting;
    allowed = true;
    current = -1;
}

void Objectives::Stop()
{
    state = stateStopped;
    timer = 0;
}

void Objectives::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    if (state == stateWaiting)
        Wait();
    else if (state == stateShowing)
        Show();
    else if (state == stateFading)
        FadeOut();
    header.Commit();
    body.Commit();
}

// An objective retired before it was announced is never announced.
void Objectives::Wait()
{
    GameState& game = *GetGameState();
    PlayerProfile& profile = *GetCurrentProfile();
    for (std::int32_t i = 0; i < list.count; ++i) {
        const Record& record = list[i];
        // Runs even while the banner is not allowed, and before the test below, so an objective
        // whose two events are found set together is retired unannounced.
        if (!profile.IsStateDone(i) && game.IsEventSet(record.disable))
            profile.MarkStateDone(i);
        if (profile.IsStateDone(i) || !allowed || profile.IsStateSeen(i) || !game.IsEventSet(record.event))
            continue;
        profile.MarkStateSeen(i);
        body.SetText(record.text.data);
        // Starts below zero: Show does nothing until 0.3 seconds have passed.
        timer = -openingPause;
        current = i;
        state = stateShowing;
        return;
    }
}

// Held back, the banner starts over once allowed: the header goes and the text stays.
void Objectives::Show()
{
    if (timer <= 0)
        return;
    // The time restarts as well: textTime is back at -0.8, so the body keeps its last alpha until
    // the header has had its lead again.
    if (!allowed)
        timer = 0;
    header.SetAlpha(FadeInAlpha(timer));
    const float textTime = timer - bodyDelay;
    if (textTime > 0)
        body.SetAlpha(FadeInAlpha(textTime));
    // The 7 seconds count from the start of the body's fade-in, so an undisturbed banner begins to
    // go when timer passes 7.8. The disable event ends it sooner.
    if (textTime > standSeconds || GetGameState()->IsEventSet(list[current].disable)) {
        state = stateFading;
        timer = 0;
    }
}

void Objectives::FadeOut()
{
    if (timer <= 0)
        return;
    // The fade starts slowly and speeds up: after 1 of the 2 seconds a is 0.5 and the alpha still
    // 0.75.
    const float a = std::min(timer / fadeSeconds, 1.0f);
    header.SetAlpha(1 - a * a);
    body.SetAlpha(1 - a * a);
    if (timer >= fadeSeconds) {
        state = stateWaiting;
        timer = 0;
    }
}

void Objectives::Render()
{
    if (!IsActive())
        return;
    // Needs a name: an unnamed temporary would be destroyed before the texts are drawn.
    const CanvasPixels pixels;
    header.Render();
    body.Render();
}
