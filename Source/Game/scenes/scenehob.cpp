/*
 * Runs one search from entry to the journey back. SceneEnter loads the picture, restores what was
 * found on earlier visits and sets up panel, sound and effects. HandleInput turns a click on the
 * picture into a find or a miss, and Update moves the scene from searching through complete,
 * finishing and finished to leaving, with one timer that these steps restart. Misses feed a count
 * that Update lets lapse and Miss turns into the penalty, which in turn drives Shake. A negative
 * state means there is nothing to run, and Update and Render then return at once.
 */
#include "Game/scenes/scenehob.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/ambientsound.h"
#include "Game/core/framerate.h"
#include "Game/core/gamerecords.h"
#include "Game/core/gamestate.h"
#include "Game/core/hobsearch.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/screenmapping.h"
#include "Game/core/soundeffects.h"
#include "Game/core/subtitles.h"
#include "Game/core/voices.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/hobslot.h"
#include "Game/scenes/scenesteps.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Win32/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int32_t foundAndShownFlag = 0x40;
constexpr std::int32_t leaveCursor = cursorNavNorth + 4; // "nav_s"

// A match at index 0 is a match at the very start, so "find15_a" passes for "find15" while
// "my_find15" does not.
bool BeginsWith(const WideString& text, const char16_t* start) { return text.Find(0, start) == 0; }

HobSearch* CurrentSearch()
{
    GameState& state = *GetGameState();
    return state.FindHobSearch(state.GetCurrentScene());
}

// Goes through the whole pool, idle slots included; a single active pop is enough for true.
bool AnyRunning(const EffectList<ObjectPop>& list)
{
    for (std::int32_t i = 0; i < list.elements.count; ++i)
        if (list.elements[i]->IsActive())
            return true;
    return false;
}

} // namespace

SceneHob::SceneHob()
    : mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void SceneHob::SceneEnter()
{
    GameState& game = *GetGameState();
    // Taken before CommitNavigation, after which the current scene is this search. Complete needs
    // the name of the scene left behind.
    previousScene.Assign(game.GetCurrentScene());
    game.CommitNavigation();
    game.CountVisit(game.GetCurrentScene());
    SceneInfo* scene = game.GetCurrentSceneInfo();
    HobSearch* search = CurrentSearch();
    if (!scene || !search) {
        state = stateNone;
        return;
    }

    AmbientSound::Instance()->Stop();
    timer = 0;
    missCount = 0;
    lastMissX = 0;
    lastMissY = 0;
    missTimer = 0;
    // Beyond penaltyShakeSeconds, so the picture is at rest on entry; 0 would shake it as if a
    // penalty had just begun.
    penaltyTimer = 2;
    state = stateSearching;
    searchIndex = FindHobSlot(GetCurrentSceneRef().path);
    isStorybook = BeginsWith(scene->name, u"find15");

    builder.Load(scene);
    if (BeginsWith(scene->name, u"hob_test"))
        search->Clear();
    PlayerProfile& profile = *GetCurrentProfile();
    // The flag is read before Initialize runs: a search drawn on an earlier visit goes on from its
    // kept time, a new one starts at 0.
    searchTime = search->initialised ? profile.GetHobValue(searchIndex) : 0;
    search->Initialize(searchSize, builder);
    // Objects found earlier are hidden before the view gets the scene, and FindAt passes over
    // hidden ones.
    for (std::int32_t i = 0; i < builder.objects.count; ++i) {
        SceneObject object = *builder.GetObject(i);
        if (search->IsFound(object))
            object.flags |= sceneViewHidden;
        if (search->IsFoundAndShown(object))
            object.flags |= foundAndShownFlag;
        builder.SetObject(i, object);
    }
    view.SetScene(&builder);

    panel.SetupSearch(&builder);
    panel.SetVisible(true);
    panel.SetShown(false);
    panel.Show(true);
    tutorial.Setup(&panel);

    SetWholeImage(background, FindTexture("hob.background"));
    background.SetBlend(0, opaqueBlend);
    background.SetDepth(backgroundDepth);
    view.Add(&background);

    StartAmbience(*scene);

    effects.Clear();
    pops.Create(popCount, 0);
    missMarks.Create(missMarkCount, 0);
    penalty.Stop();
    ambient.Setup(&view, game.GetCurrentScene());
    ambient.SetDepth(ambientDepth);
    view.Add(&ambient);

    HandleInput();
    ResetFrameRateAverage();
}

// In the story modes the scene's own ambience or else its location's, and the search's
// voice after a silence; in the extras mode the scene's own.
void SceneHob::StartAmbience(const SceneInfo& scene)
{
    GameState& game = *GetGameState();
    const bool story = GetCurrentProfile()->IsNotExtrasMode();
    const SceneInfo* source = &scene;
    if (story && scene.ambience.count == 0)
        source = game.FindScene(game.GetNavLocation());
    // An unknown location gives no source, and the ambience then stays stopped, as SceneEnter left
    // it.
    if (source)
        AmbientSound::Instance()->SetScene(source->ambience);
    Voices& voices = *Voices::Instance();
    if (story && !isStorybook && voices.GetSilenceTime() > voiceSilence)
        voices.PlayRandom(WideString(u"VO_HobSearch"), false, voiceDelay);
}

// The tutorial has the input first and holds back everything else while it shows. A busy panel, a
// departure or the menu button each end the call before a click can reach the picture.
void SceneHob::HandleInput()
{
    tutorial.HandleInput();
    if (tutorial.IsShowing() || state != stateSearching)
        return;
    const std::int32_t x = mouse->GetAxis(MouseDevice::axisX);
    const std::int32_t y = mouse->GetAxis(MouseDevice::axisY);

    panel.HandleInput();
    PlayerProfile& profile = *GetCurrentProfile();
    // ShowHint stands last so that it is tried only when a hint is ready, and the hint is used up
    // only if ShowHint returns true.
    if (panel.WasButtonClicked(UIPanel::mirrorButton) && profile.IsHintReady() && panel.GetSearchPanel()->ShowHint()) {
        profile.UseHint();
        PlaySfx("sfx.hintused_glass", 0);
    }
    if (panel.IsBusy() || state != stateSearching)
        return;
    if (HandleLeaving(x, y))
        return;
    if (panel.WasButtonClicked(UIPanel::menuButton)) {
        OpenDialog(u"ConfirmMainMenu");
        return;
    }

    // During a penalty a click is neither a find nor a miss and does not enter the profile's click
    // count.
    const bool counts = mouse->WasPressed(MouseDevice::buttonLeft) && !penalty.IsActive();
    // FindAt dereferences the search without a check of its own, so a lost search has to end the
    // input here.
    if (!CurrentSearch()) {
        state = stateNone;
        return;
    }
    const bool miss = counts && !FindAt(x, y);
    if (counts)
        profile.CountHobClick(miss);
    if (miss)
        Miss(x, y);
}

bool SceneHob::HandleLeaving(std::int32_t x, std::int32_t y)
{
    const std::int32_t width = GameProcess::GetScreenWidth();
    const std::int32_t height = GameProcess::GetScreenHeight();
    // From row 640 to the last row: on a screen 768 high that is 640 to 767. The panel wins where
    // the two overlap.
    const bool inStrip = x >= 0 && x < width && y >= leaveStripTop && y < height;
    if (inStrip && !panel.IsMouseOver() && !panel.IsBusy()) {
        mouse->SetCursor(leaveCursor, 0);
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            Leave();
            return true;
        }
    } else {
        mouse->ClearUnsetCursor();
    }
    // Escape works wherever the pointer is, though HandleInput does not get this far while the
    // panel is busy.
    if (keyboard->WasPressed(VK_ESCAPE)) {
        Leave();
        return true;
    }
    return false;
}

// Takes at most one object for each click, the first in the order of the view's hits that passes
// the tests.
bool SceneHob::FindAt(std::int32_t x, std::int32_t y)
{
    HobSearch& search = *CurrentSearch();
    view.Pick(static_cast<float>(x), static_cast<float>(y), hits);
    for (std::int32_t i = 0; i < hits.count; ++i) {
        SceneObject& object = *hits[i];
        // A hit that fails a test is passed over and does not end the search, so a listed object
        // beneath it can still be found.
        if (!(object.flags & sceneObjectSearchable) || (object.flags & sceneViewHidden) || !search.Contains(object)
            || search.IsFound(object))
            continue;
        // A find takes back two counted misses, but not below zero: 3 becomes 1, and 1 becomes 0.
        missCount = std::max(missCount - 2, 0);
        object.flags |= sceneViewHidden;
        search.Found(object, false);
        Pop(object);
        return true;
    }
    return false;
}

void SceneHob::Pop(SceneObject& object)
{
    // With all slots in use the find still stands, as FindAt has already recorded it; only the
    // sound and the effect are left out.
    ObjectPop* pop = pops.Acquire();
    if (!pop)
        return;
    PlaySfxEx("sfx.hob_pickup", pickupVolume, ScreenXToPan(object.x), 0);
    pop->Start(&builder, &object, 0);
    pop->SetDepth(popDepth);
    effects.Add(pop);
}

void SceneHob::Miss(std::int32_t x, std::int32_t y)
{
    // The mark is optional: when no slot is free the miss is still heard and counted.
    if (MissClickSpot* mark = missMarks.Acquire()) {
        mark->Start(static_cast<float>(x), static_cast<float>(y), 0);
        effects.Add(mark);
    }
    PlaySfx("sfx.missclick", 0);
    // The first miss of a run counts wherever it lies, as there is no earlier one to measure from.
    if (missCount <= 0) {
        lastMissX = x;
        lastMissY = y;
        missCount = 1;
    } else if (std::abs(x - lastMissX) > missSpacing || std::abs(y - lastMissY) > missSpacing) {
        // The reference point moves only with a counted miss. After one at (100, 100), a click at
        // (104, 105) adds nothing, but one at (107, 100) counts.
        lastMissX = x;
        lastMissY = y;
        // The fifth counted miss starts the penalty and empties the count, so the next penalty
        // needs five new ones.
        if (++missCount == missesToPenalty) {
            missCount = 0;
            if (!penalty.IsActive()) {
                penalty.Start();
                penalty.SetDepth(penaltyDepth);
                // Starts the shake, which Shake measures from this moment.
                penaltyTimer = 0;
                PlaySfx("sfx.hob_penalty", 0);
            }
        }
    }
    // Even a miss too close to count restarts the window and so keeps the run alive.
    missTimer = 0;
}

// Back to the extras screen the search was opened from, else to the location, unless a
// travel is already under way (the search's own award).
void SceneHob::Leave()
{
    // Leaving the searching state first makes HandleInput ignore further clicks on the picture.
    state = stateLeaving;
    timer = 0;
    TravelBack();
}

void SceneHob::Update(const Timer& frame)
{
    if (state < 0)
        return;
    const float seconds = FrameSeconds(frame);
    timer += seconds;
    // The clock stands still while a menu is open. It is stored on each frame it runs, so leaving
    // midway loses no time.
    if (!IsMenuActive()) {
        searchTime += seconds;
        GetCurrentProfile()->SetHobValue(searchIndex, searchTime);
    }
    const HobSearch* search = CurrentSearch();
    if (!search) {
        state = stateNone;
        return;
    }
    if (penalty.IsActive())
        BlockInput();
    else
        missTimer += seconds;
    // The window grows with the run: 1.4 seconds after one counted miss, 2.15 after four. The
    // timer does not advance during a penalty.
    if (missTimer >= missWindow + missPatience * static_cast<float>(missCount))
        missCount = 0;

    // A search without entries has both counts at 0 and would match at once; the limit on objects
    // keeps a nearly empty picture from completing that way.
    if (state == stateSearching && builder.objects.count > fewestObjects
        && search->CountFoundEntries() == search->entries.count) {
        timer = 0;
        state = stateComplete;
        PlaySfx(isStorybook ? "sfx.book_complete" : "sfx.hob_complete", 0);
        FadeMusic(0, 0);
        FadeMusic(1, musicReturnSeconds);
    }
    // Waits half a second and then for the last pop to end, but goes on after three seconds even
    // if one is still running.
    if (state == stateComplete && (timer > longestCompletionPause || (timer > completionPause && !AnyRunning(pops))))
        Complete();
    // Complete has just set the timer to 0, so this step waits for a later frame that adds time.
    // The step to finished does the same for the departure.
    if (state == stateFinishing && timer > 0) {
        timer = 0;
        state = stateFinished;
    }
    // A menu that is open now delays the departure until it closes.
    if (state == stateFinished && timer > 0 && !IsMenuActive())
        Leave();

    tutorial.Update(seconds);
    float offsetX = 0;
    float offsetY = 0;
    Shake(seconds, offsetX, offsetY);
    panel.Update(seconds);
    effects.Update(seconds);
    ambient.Update(seconds);
    const bool penaltyRan = penalty.IsActive();
    penalty.Update(seconds);
    // Comparing the penalty before and after its update catches the frame on which it ends, and
    // input is handled again right there.
    if (penaltyRan && !penalty.IsActive())
        HandleInput();
    view.SetOffset(offsetX, offsetY);
    view.Update(seconds);
}

// The scene and, for a storybook search opened from a puzzle, that puzzle; the best time.
void SceneHob::Complete()
{
    // The state changes before the awards are given, so Update calls this once for a completed
    // search.
    timer = 0;
    state = stateFinishing;
    GameState& game = *GetGameState();
    game.SceneComplete(game.GetCurrentScene());
    const SceneInfo* previous = game.FindScene(previousScene);
    if (isStorybook && previous && previous->kind == sceneKindPuzzle)
        game.SceneComplete(previousScene);
    PlayerProfile& profile = *GetCurrentProfile();
    // The fraction is dropped: 83.9 seconds are passed on as 83.
    profile.SetBestTime(searchIndex, static_cast<std::int32_t>(searchTime));
    if (tutorial.IsActive())
        profile.SetHintTimer(0);
}

// The swing fades with the square of the time left: 4 at the start, 1 after half a second, 0 after
// a full one. Unequal frequencies keep the two axes out of step. With no amplitude both offsets
// are 0, which puts the background back in its place.
void SceneHob::Shake(float seconds, float& x, float& y)
{
    penaltyTimer += seconds;
    float amplitude = 0;
    if (penaltyTimer < penaltyShakeSeconds && !IsMenuActive()) {
        const float rest = penaltyShakeSeconds - penaltyTimer;
        amplitude = shakeAmplitude * rest * rest;
    }
    x = amplitude * std::sin(penaltyTimer * 2 * pi * shakeFrequencyX);
    y = amplitude * std::cos(penaltyTimer * 2 * pi * shakeFrequencyY);
    background.SetPosition(x, y, 0);
    background.Commit();
}

void SceneHob::Render()
{
    if (state < 0)
        return;
    // What is drawn later lies on top: pops and miss marks over the picture, the penalty over the
    // panel as well, the tutorial over everything.
    view.Render();
    effects.Render();
    panel.Render();
    penalty.Render();
    tutorial.Render();
}
