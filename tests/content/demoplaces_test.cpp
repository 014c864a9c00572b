// Every place of the demo entered in the navigation scene and played as the game plays it,
// with just the resources the game loads for it: those of its group and those loaded with
// every group. A picture it asks for and does not find is a fault, but for those the game
// can do without (fallbackpictures.txt).
#include "content/demoscenes.h"
#include "Game/core/gamerecords.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/scenes/scenenav.h"
#include "Strevan/Common/xmlnode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The groups of the resource index that list a resource of that name, as paths below
// "Resources" ("every group" for the top level).
void CollectListings(const XmlNode& group, const std::string& groupPath, const std::string& name,
                     std::vector<std::string>& listings)
{
    for (std::int32_t i = 0; i < group.GetChildCount(); ++i) {
        const XmlNode& child = *group.GetChild(i);
        if (!child.name.Equals(u"Resource")) {
            const std::string childGroup = Narrow(std::u16string(child.name.View()).c_str());
            CollectListings(child, groupPath.empty() ? childGroup : groupPath + "/" + childGroup, name, listings);
        } else if (const char16_t* listed = child.GetAttribute(u"name"); listed && Narrow(listed) == name) {
            listings.push_back(groupPath.empty() ? "every group" : groupPath);
        }
    }
}

// The events a place's story names: the requirements and awards of the place and of the
// scenes within it that are not places of their own, of their interactions, and the events
// their event interactions wait for.
void CollectStoryEvents(const GameState& game, const SceneInfo& scene, std::set<std::u16string>& events)
{
    const auto note = [&events](const MemObjPoolFixed<Condition>& conditions) {
        for (std::int32_t i = 0; i < conditions.count; ++i)
            if (conditions[i].kind == conditionEvent)
                events.insert(conditions[i].name.data);
    };
    note(scene.requirements);
    note(scene.awards);
    for (std::int32_t i = 0; i < scene.interactions.count; ++i) {
        const InteractionInfo& interaction = scene.interactions[i];
        note(interaction.requirements);
        note(interaction.awards);
        if (interaction.type == interactionEvent)
            events.insert(interaction.eventOrItem.data);
    }
    for (std::int32_t i = 0; i < scene.links.count; ++i)
        if (const SceneInfo* inner = game.FindScene(scene.links[i].name); inner && inner->kind != sceneKindNavigation)
            CollectStoryEvents(game, *inner, events);
}

class DemoPlaces : public DemoScenes {
protected:
    // Long frames while what the events start plays out: long enough for the longest
    // chain a set event starts here (the enchantress's portal in the cottage opens about
    // 8 s after her flag). A frame of the usual length on arrival runs what a place starts
    // in its first update.
    static constexpr float eventFrameLength = 0.2f;
    static constexpr int eventFrames = static_cast<int>(9 / eventFrameLength);

    SceneNav nav;

    void TearDown() override
    {
        nav.SceneExit();
        DemoScenes::TearDown();
    }

    // Each navigation place of the mode's definition played; a failure per place names
    // the pictures it asked for and did not find, and where the content lists them.
    void ExpectEveryPictureFound(const char* mode, std::int32_t modeIndex)
    {
        GetCurrentProfile()->SetMode(modeIndex);
        GameState& game = GetGameStateOfMode(modeIndex);
        ASSERT_NO_THROW(game.LoadDefinition(mode));
        ASSERT_TRUE(game.IsLoaded());
        const std::set<std::string> fallbacks = PicturesWithFallbacks();
        ASSERT_FALSE(fallbacks.empty());
        std::int32_t places = 0;
        for (std::int32_t i = 0; i < game.scenes.count; ++i) {
            const SceneInfo& place = game.scenes[i];
            if (place.kind != sceneKindNavigation)
                continue;
            ++places;
            const std::string where = Narrow(place.name) + " (" + Narrow(place.path) + ")";
            std::string missing;
            for (const std::string& picture : MissedIn(game, place))
                if (!fallbacks.contains(picture))
                    missing += "\n  \"" + picture + "\" " + Listings(picture);
            if (!missing.empty())
                ADD_FAILURE() << where << " asked for pictures it does not have:" << missing;
            for (const std::string& line : failures.lines)
                ADD_FAILURE() << where << ": " << line;
            failures.lines.clear();
        }
        EXPECT_GT(places, 0) << mode;
    }

private:
    // The place as the player first sees it: entered with no event set, and a decoration
    // that answers a click clicked. Then, with the player's low-detail option on (it stops
    // the fairy dust, whose air currents would take most of the test's time, and which asks
    // for its picture only when it is set up): every event of the definition set while the
    // place is shown, and played long enough for what they start to play out; the place
    // entered with them all set; and entered with each event its story names set alone, for
    // what shows only between one step of the story and the next.
    std::set<std::string> MissedIn(GameState& game, const SceneInfo& place)
    {
        nav.SceneExit();
        LoadGroupOf(place);
        host.loader.missingPicturesReported.clear();
        std::vector<std::u16string> everyEvent;
        for (std::int32_t i = 0; i < game.events.count; ++i)
            everyEvent.emplace_back(game.events[i].name.data);

        Arrive(game, place, {});
        ClickDecoration(place);
        Players::Instance()->SetLowDetail(true);
        SetEvents(game, everyEvent);
        for (int i = 0; i < eventFrames; ++i)
            PlayFrame(eventFrameLength);
        Arrive(game, place, everyEvent);
        std::set<std::u16string> storyEvents;
        CollectStoryEvents(game, place, storyEvents);
        for (const std::u16string& event : storyEvents)
            Arrive(game, place, {event});
        Players::Instance()->SetLowDetail(false);
        host.loader.FinalizeLoading(); // the voices' sounds load on threads of their own
        return host.loader.missingPicturesReported;
    }

    static void SetEvents(GameState& game, const std::vector<std::u16string>& events)
    {
        for (const std::u16string& event : events)
            game.SetEvent(WideString(event.c_str()), true);
    }

    // The place entered afresh in a new game with those events set, and its first frame,
    // in which the scene turns interactive; a travel it asked for before is dropped.
    void Arrive(GameState& game, const SceneInfo& place, const std::vector<std::u16string>& events)
    {
        nav.SceneExit();
        PostSceneRequest(SceneRef());
        game.Reset();
        SetEvents(game, events);
        game.NextLocation(place.name);
        nav.SceneEnter();
        ASSERT_EQ(nav.location, &place);
        PlayFrame(frameSeconds);
    }

    // A frame of the director's loop; the pointer rests clear of everything unless it
    // clicks at (x, y).
    void PlayFrame(float seconds, int x = 0, int y = 767, bool press = false)
    {
        Frame(nav, x, y, press, seconds);
        shader.Flush();
        CountDownInputBlock();
    }

    // A frame with a click on the place's decoration that answers one, if it has one: the
    // clearing's eyes release bats, the tavern's chimney its own.
    void ClickDecoration(const SceneInfo& place)
    {
        static constexpr struct {
            const char16_t* path;
            int x, y;
        } clicks[] = {{u"Bonus/Nav/Guardian", 1080, 315}, {u"Game/Nav/Tavern", 575, 500}};
        for (const auto& click : clicks)
            if (place.path.Equals(click.path))
                PlayFrame(frameSeconds, click.x, click.y, true);
    }

    static std::string Listings(const std::string& picture)
    {
        std::vector<std::string> listings;
        CollectListings(*GetResourceIndex().FindPath(u"Resources"), "", picture, listings);
        if (listings.empty())
            return "(nowhere in the content)";
        std::string text = "(listed with";
        for (const std::string& group : listings)
            text += " " + group;
        return text + ")";
    }
};

TEST_F(DemoPlaces, StandardPlacesFindEveryPictureTheyAskFor) { ExpectEveryPictureFound("standard", 0); }

TEST_F(DemoPlaces, BonusPlacesFindEveryPictureTheyAskFor) { ExpectEveryPictureFound("bonus", 1); }

} // namespace
