// What the navigation scene tells the player to do next: the hint, the highlights of the
// links to searches and puzzles, and the lines of a player left idle or in the cold.
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/director/zonehelper.h"
#include "Game/scenes/scenenav.h"
#include "Game/setpieces/leprechaun.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* navSource = "Source/Game/scene_nav";

// The hint's streaks fly from beside the mirror, near the viewer, deep into the picture.
constexpr Vector3 hintSource{196, 768, 4000};
constexpr float hintDepth = 48000;
constexpr Vector3 hintButtonCentre{1086, 692, 0};
constexpr float hintButtonRadius = 48;

// The places whose cold makes the heroine shiver, exactly as written.
constexpr const char16_t* coldPlaces[] = {u"Game/Nav/Coldpass", u"Game/Nav/CaveEntrance", u"Game/Nav/Cave",
                                         u"Game/Nav/Cliff", u"Game/Puzzle/IceDoor"};

bool HasZone(const XmlNode* element) { return element && element->FindChild(u"zone"); }

// Something the player can use now ranks first: 5 for a drop, whose item Hint has already found in
// sufficient number, 4 for an interaction that awards an item, 3 for the rest and 2 for one of
// type show. A show that awards an item still ranks 4.
std::int32_t HintPriority(const InteractionInfo& candidate)
{
    if (candidate.type == interactionDrop)
        return 5;
    if (GetGameState()->InteractionAwardsItem(candidate.scene->name, candidate.name))
        return 4;
    return candidate.type == interactionShow ? 2 : 3;
}

[[noreturn]] void ThrowTooFewHighlights(const WideString& location)
{
    // Thrown and caught here to stamp the source name and line on the exception; the bare throw
    // passes on the same object.
    try {
        ThrowFormattedW(u"Not enough highlight effects for the number of actions in %ls", location.data);
    } catch (Exception& error) {
        error.sourceFile = navSource;
        error.line = SceneNav::highlightsErrorLine;
        throw;
    }
}

} // namespace

// Walks the location's interactions once, keeps the best open one and then looks for a place to
// point at. With showing false nothing is started or used up, which lets UpdateVoiceLines call it
// each frame. An open battle ends the walk with true and starts no hint.
bool SceneNav::Hint(bool showing)
{
    GameState& game = *GetGameState();
    const SceneInfo* current = game.GetCurrentSceneInfo();
    if (!current)
        return false;
    MemPodPool<InteractionInfo*> candidates;
    game.CollectInteractions(current->name, candidates);
    const InteractionInfo* best = nullptr;
    std::int32_t bestPriority = -1;
    std::int32_t bestOrder = -1;
    bool result = false;
    Leprechaun* leprechaun = nullptr;
    for (std::int32_t i = 0; i < candidates.count; ++i) {
        const InteractionInfo& candidate = *candidates[i];
        const SceneInfo& scene = *candidate.scene;
        if (scene.complete || scene.locked || scene.kind == sceneKindNavigation || candidate.done || candidate.locked)
            continue;
        // An unset focus event means there is something left to do, even if the interaction is
        // passed over by the tests below. It only affects the answer when showing is false.
        if (candidate.focusEvent.count > 0 && !game.IsEventSet(candidate.focusEvent))
            result = true;
        if (candidate.type == interactionNone || candidate.type == interactionEvent)
            continue;
        // A drop that needs 3 of an item while the player has 2 is no use yet and is passed over.
        if (candidate.type == interactionDrop && game.GetItemCount(candidate.eventOrItem) < candidate.count)
            continue;
        if (scene.name.Equals(u"leprechaun") && (candidate.name.Equals(u"Shadow1") || candidate.name.Equals(u"Shadow2"))) {
            const auto loaded = std::find_if(actions.begin(), actions.end(), [](const std::unique_ptr<IAction>& a) {
                return a->IsActive() && a->GetSceneName().Equals(u"leprechaun");
            });
            auto* hiding = loaded == actions.end() ? nullptr : dynamic_cast<Leprechaun*>(loaded->get());
            // Just an action that is loaded and hiding can give a position; otherwise the pointer
            // is null and the zones must serve.
            leprechaun = hiding && hiding->IsHiding() ? hiding : nullptr;
        }
        // A battle is hint enough.
        if (candidate.name.Equals(u"Battle"))
            return true;
        const std::int32_t priority = HintPriority(candidate);
        const std::int32_t order = candidate.objective >= 0 ? candidate.objective : scene.objective;
        // Equal priority is settled by the lower objective number: with priority 4 twice,
        // objective 3 replaces objective 7, while a second objective 3 leaves the earlier one in
        // place.
        if (priority > bestPriority || (priority == bestPriority && (order < bestOrder || bestOrder < 0))) {
            best = &candidate;
            bestPriority = priority;
            bestOrder = order;
        }
    }
    // The hiding place counts only if the winner belongs to that scene; otherwise the hint would
    // point there for another interaction.
    if (best && !best->scene->name.Equals(u"leprechaun"))
        leprechaun = nullptr;

    if (best && (HasZone(best->scene->element) || HasZone(best->element) || leprechaun)) {
        if (!showing)
            return true;
        if (leprechaun) {
            Vector2 centre;
            leprechaun->GetHintPosition(&centre);
            // A 256-pixel square around the position, cut to whole pixels: a centre x of 500.5
            // gives a left edge of 372.
            StartHint(FRect{std::trunc(centre.x - leprechaunHintSize / 2), std::trunc(centre.y - leprechaunHintSize / 2),
                            leprechaunHintSize, leprechaunHintSize});
        } else {
            StartHint(HintRect(*best));
        }
        // Reached only when a hint has been started, so a fruitless click costs the player
        // nothing.
        GetCurrentProfile()->UseHint();
        PlaySfx("sfx.hintused_glass", 0);
        return true;
    }
    if (!showing)
        return result;
    ReportNothingToHint();
    return false;
}

// The scene's zone for a candidate without one of its own, and for one inside a search,
// puzzle or zoom that has one; a zone image gives the box of its solid pixels.
FRect SceneNav::HintRect(const InteractionInfo& candidate)
{
    const SceneInfo& scene = *candidate.scene;
    // A search, puzzle or zoom shows in the location as one place, so its own zone is the one to
    // point at; an action scene's interactions lie in the location itself and can be pointed at
    // directly.
    const bool sceneZone = !HasZone(candidate.element) || (scene.kind != sceneKindAction && HasZone(scene.element));
    ZoneHelper zone;
    if (sceneZone)
        zone.Set(&scene.zone, scene.mask.data);
    else
        zone.Set(&candidate.zone, candidate.mask.data);
    return zone.GetBox();
}

void SceneNav::StartHint(const FRect& zone)
{
    const Vector3 centre{zone.x + zone.width / 2, zone.y + zone.height / 2, hintDepth};
    // Half the zone's diagonal, held between 100 and 120: a 120 by 160 zone gives exactly 100,
    // while one of 180 by 240 would give 150 and is cut to 120.
    const float radius =
        Clamped(std::sqrt(zone.width / 2 * (zone.width / 2) + zone.height / 2 * (zone.height / 2)), hintRadiusMin,
                hintRadiusMax);
    hintZone.Start(0, &hintSource, &centre, radius, 0, 0);
}

// The hint stays ready.
void SceneNav::ReportNothingToHint()
{
    if (CountPlayingSample("sfx.hintfail", hintFailGuard) == 0)
        PlaySfx("sfx.hintfail", 0);
    hintButton.Start(&hintButtonCentre, hintButtonRadius, 0, 0);
    Voices::Instance()->PlayRandom(WideString(u"VO_KeepMoving"), false, 0);
}

// One index runs over the links to searches and puzzles, whichever list it picks from.
void SceneNav::RefreshHighlights()
{
    GameState& game = *GetGameState();
    std::int32_t index = 0;
    for (std::int32_t i = 0; i < location->links.count; ++i) {
        const SceneLink& link = location->links[i];
        const SceneInfo* scene = game.FindScene(link.name);
        if (!scene || (link.kind != sceneKindHiddenObject && link.kind != sceneKindPuzzle))
            continue;
        if (index >= minigameHighlights.elements.count)
            ThrowTooFewHighlights(location->name);
        IZoneHL& highlight = link.kind == sceneKindHiddenObject
            ? static_cast<IZoneHL&>(*minigameHighlights.elements[index])
            : static_cast<IZoneHL&>(*puzzleHighlights.elements[index]);
        // Links search, puzzle, search take minigame slot 0, puzzle slot 1 and minigame slot 2.
        // Counting before the skips below keeps a link on its own slot from frame to frame, which
        // the IsActive test relies on.
        ++index;
        if (highlight.IsActive() || scene->locked)
            continue;
        if (link.mask.count == 0) {
            if (link.zone.width <= 0 || link.zone.height <= 0)
                continue;
            highlight.SetRect(FRect{static_cast<float>(link.zone.x), static_cast<float>(link.zone.y),
                                    static_cast<float>(link.zone.width), static_cast<float>(link.zone.height)},
                              0);
        } else {
            auto* mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->FindByWideName(link.mask.data));
            if (!mask)
                continue;
            highlight.SetImage(mask, static_cast<float>(link.zone.x), static_cast<float>(link.zone.y), 1, 0);
        }
        highlight.SetDepth(highlightDepth);
        effects.Add(&highlight);
    }
}

void SceneNav::UpdateVoiceLines(float seconds)
{
    idleTimer += seconds;
    if (!idleLinePlayed) {
        // Any of these sets the count back to zero, so the 30 seconds must run unbroken, with
        // nothing left to hint at. Hint comes last because it searches all the interactions, and
        // the cheaper tests can spare it.
        if (IsInputBlocked() || panel.IsBusy() || !panel.IsActive() || !panel.IsVisible() || Hint(false)) {
            idleTimer = 0;
        } else if (idleTimer > idleLineSeconds) {
            // SceneEnter clears the flag, so the line comes at most once a visit.
            idleLinePlayed = true;
            Voices::Instance()->PlayRandom(WideString(u"VO_KeepMoving"), false, 0);
        }
    }
    UpdateShiver(seconds);
}

void SceneNav::UpdateShiver(float seconds)
{
    if (std::none_of(std::begin(coldPlaces), std::end(coldPlaces),
                     [this](const char16_t* path) { return location->path.Equals(path); }))
        return;
    const bool blocked = IsInputBlocked();
    // The wait is shared by all visits and runs down in cold places only, and not while input is
    // blocked. It starts at 0, so the first unblocked frame there already makes the heroine due
    // for a shiver.
    if (!blocked)
        shiverTimer -= seconds;
    if (shiverTimer < 0 && !blocked && Voices::Instance()->GetSilenceTime() > shiverSilence) {
        Voices::Instance()->PlayRandom(WideString(u"VO_SorelShiver"), false, 1 + globalRng.NextFloat());
        // A draw of 0.5, for example, sets 57.5 seconds until the next one.
        shiverTimer = 45 + 25 * globalRng.NextFloat();
    }
}
