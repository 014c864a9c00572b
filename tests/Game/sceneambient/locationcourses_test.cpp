// Every location of the table dressed and drawn over a few seconds, with the content's
// pictures at their sizes: one record per location, its entries on the visits and with
// the events that place things differently, and what the triggers and clicks add while
// the player is there, then a later stretch after the last entry where what the location
// places repeats; and the cave's eyes through a blink each, finely sampled.
#include "Game/ambient/sceneanimation.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/sceneambient/locationtable.h"
#include "Game/sceneambient/sceneambientfixture.h"
#include "Game/sceneambient/support/contentpictures.h"
#include "Strevan/Common/rngtwister.h"
#include "support/drawcourse.h"
#include "support/narrowtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What the player brings about a while after entering: an event set, or a click.
struct WhileThere {
    std::string what; // the course's note
    const char16_t* event = nullptr;
    int clickX = 0;
    int clickY = 0;
};

// An entry into the location: the scene's visit counter and the events set on entry.
struct Visit {
    std::int32_t number;
    std::vector<const char16_t*> events = {};
    std::optional<WhileThere> then = std::nullopt;
};

struct LocationCourse {
    const char* path;
    const char* record; // below the records' folder
    std::vector<Visit> visits;
};

// Names a failing location by its path.
void PrintTo(const LocationCourse& course, std::ostream* out) { *out << course.path; }

WhileThere Set(const char16_t* event) { return {Narrow(WideString(event)) + " set", event}; }
WhileThere ClickAt(int x, int y, const char* what) { return {what, nullptr, x, y}; }

const std::vector<LocationCourse>& Courses()
{
    static const std::vector<LocationCourse> courses = {
        {"game/nav/wolfcreek", "wolfcreek.draws", {{1}}},
        {"game/nav/cottageexterior", "cottageexterior.draws", {{1}, {2, {u"CellarPuzzleSolved"}}}},
        {"game/nav/cottageinterior", "cottageinterior.draws", {{1}, {2}, {3, {u"Round2"}}}},
        {"game/nav/cottagegarden", "cottagegarden.draws", {{1}}},
        {"game/nav/hayfield", "hayfield.draws", {{1}, {2}, {3, {u"Round2"}}}},
        {"game/nav/canopy", "canopy.draws", {{1, {}, Set(u"MysteryMeatDropped")}}},
        {"bonus/nav/canopy", "bonuscanopy.draws", {{1}}},
        {"game/nav/willow",
         "willow.draws",
         {{1, {}, Set(u"WillowVinesRemoved")},
          {2, {u"WillowVinesRemoved"}},
          {3, {u"RevealSoulShard1"}}}},
        {"game/nav/forge",
         "forge.draws",
         {{1, {}, Set(u"BlacksmithPuzzleSolved")}, {2}, {3, {u"Round2"}}, {4, {u"BlacksmithPuzzleSolved"}}}},
        {"game/nav/towngate", "towngate.draws", {{1}}},
        {"game/nav/townsquare",
         "townsquare.draws",
         {{1, {}, Set(u"FountainAngelRestored")}, {2}, {3, {u"RevealSoulShard2"}}}},
        {"game/nav/tavern", "tavern.draws", {{1}}},
        {"game/nav/weststreet", "weststreet.draws", {{1}}},
        {"game/nav/toymaker", "toymaker.draws", {{1}, {2}}},
        {"game/nav/coldpass", "coldpass.draws", {{1}}},
        {"game/nav/caveentrance", "caveentrance.draws", {{1}}},
        {"game/nav/cave", "cave.draws", {{1, {}, Set(u"CaveVarrokFreed")}}},
        {"game/nav/cliff", "cliff.draws", {{1}}},
        {"game/nav/castlegrounds", "castlegrounds.draws", {{1}}},
        {"game/nav/foyer",
         "foyer.draws",
         {{1}, {2, {u"FoyerWebBlast"}}, {3, {u"PhoenixWandAcquired", u"PurpleEggCreated", u"WhiteEggCreated"}}}},
        {"game/nav/diningroom",
         "diningroom.draws",
         {{1, {}, ClickAt(600, 150, "click on the chandelier at 600,150")},
          {2, {}, Set(u"DiningFireLit")}}},
        {"game/nav/jewelryroom",
         "jewelryroom.draws",
         {{1}, {2, {u"PhoenixWandAcquired", u"OrangeEggCreated", u"RevealSoulShard3"}}}},
        {"game/nav/armory", "armory.draws", {{1}, {2, {u"RevealSoulShard4"}}}},
        {"game/nav/courtyard",
         "courtyard.draws",
         {{1, {}, Set(u"CourtyardVarrokFreed")},
          {5},
          {6, {u"PhoenixWandAcquired", u"GreenEggCreated", u"BlackEggCreated", u"RedEggCreated"}}}},
        {"game/nav/undercroft", "undercroft.draws", {{1, {}, Set(u"KegSmash1")}, {2, {u"KegSmash1"}}}},
        {"game/nav/throne", "throne.draws", {{1}, {2, {u"KillSpiderlings"}}}},
        {"game/nav/bedroom", "bedroom.draws", {{1}}},
        {"game/nav/tower", "tower.draws", {{1}, {2}}},
        {"bonus/nav/guardian", "guardian.draws", {{1, {}, ClickAt(1080, 300, "click on the eyes at 1080,300")}}},
        {"bonus/nav/forestentrance",
         "forestentrance.draws",
         {{1, {}, Set(u"ForestFogCleared")}}},
        {"bonus/nav/witchbog", "witchbog.draws", {{1}}},
        {"bonus/nav/witchisland", "witchisland.draws", {{1}}},
        {"bonus/nav/witchhut", "witchhut.draws", {{1}}},
        {"game/hob/rootcellar", "rootcellar.draws", {{1}}},
        {"game/hob/foxden", "foxden.draws", {{1}}},
        {"game/hob/blacksmith", "blacksmith.draws", {{1}}},
    };
    return courses;
}

std::string EntryNote(const Visit& visit)
{
    std::string note = "enter on visit " + std::to_string(visit.number);
    for (std::size_t i = 0; i < visit.events.size(); ++i)
        note += (i ? ", " : " with ") + Narrow(WideString(visit.events[i]));
    return note + (visit.events.empty() ? "" : " set");
}

class LocationCourseBed : public SceneAmbientEffectsTest {
protected:
    static constexpr std::int32_t framesAWhile = 4 * 60;

    // The table's loops begin their second cycles within this stretch after an entry: a
    // light beam's slowest ray turns once in 16.7 s, a tree's wind blows in cycles of 10 s,
    // eyes close 9 to 18 s after they are set up and open again 2 to 8 s later, the tavern
    // chimney puffs again 8 to 16 s after its first puff at 5 s (its soot shows for some
    // 6 s) and the storm's lightning comes quickest again at 20 s. It is sampled every
    // 2 s, and played in frames of 1/20 s to keep its cost small.
    static constexpr float laterFrom = 12;
    static constexpr float laterTo = 22;
    static constexpr float laterStep = 2;
    static constexpr std::int32_t laterFramesASecond = 20;

    EffectDriver driver{shader};

    // Every picture the effects and the table name, as the location finds it in the content,
    // in place of the fixture's own of those names.
    void AddContentPictures(const std::string& path)
    {
        static const ContentPictures content;
        std::vector<const char*> names(std::begin(ambientPictures), std::end(ambientPictures));
        names.insert(names.end(), {"lightbeam", "nav.membrane2"});
        for (const char* name : names) {
            const std::optional<ContentPictures::Size> size = content.Find(name, path);
            if (!size) {
                ADD_FAILURE() << "the content paints no picture \"" << name << "\"";
                continue;
            }
            if (IResource* standIn = Loader().Find(name))
                Loader().Release(standIn);
            AddGrid(name, size->width, size->height);
        }
        AddMasks();
    }

    void Play(std::int32_t frames, float seconds = EffectDriver::frameSeconds)
    {
        for (std::int32_t frame = 0; frame < frames; ++frame)
            driver.Frame({&ambient}, {&sceneLayers}, seconds);
    }

    // From `sinceEntry` seconds after the last entry, unseen until the later stretch, which
    // is written through its end.
    void PlayTheLaterStretch(DrawCourse& course, float sinceEntry)
    {
        course.PassUnseen(laterFrom - sinceEntry, laterStep);
        const auto frames = static_cast<std::int32_t>(std::lround((laterTo - sinceEntry) * laterFramesASecond));
        Play(frames + 1, 1.0f / laterFramesASecond);
    }

    // Each entry draws its random values afresh from one seed.
    void Enter(const Visit& visit)
    {
        globalRng.Seed(seed);
        SetAllEvents(false);
        for (const char16_t* event : visit.events)
            state.SetEvent(WideString(event), true);
        SetVisits(visit.number);
        sceneLayers.Clear();
        SetUpHere();
    }

    void Bring(const WhileThere& action)
    {
        if (action.event)
            state.SetEvent(WideString(action.event), true);
        else
            Click(action.clickX, action.clickY, MouseDevice::buttonLeft);
    }
};

class LocationCourseTest : public LocationCourseBed, public testing::WithParamInterface<LocationCourse> {};

TEST_P(LocationCourseTest, DrawsItsPlacements)
{
    const LocationCourse& location = GetParam();
    AddContentPictures(location.path);
    LoadScene(location.path);
    DrawCourse course(shader, "Game/sceneambient/records/" + std::string(location.record),
                      "SceneAmbientEffects", 0.5f);
    driver.course = &course;
    float sinceEntry = 0;
    for (const Visit& visit : location.visits) {
        course.Note(EntryNote(visit));
        Enter(visit);
        ASSERT_TRUE(ambient.IsActive());
        Play(framesAWhile);
        sinceEntry = framesAWhile * EffectDriver::frameSeconds;
        if (visit.then) {
            course.Note(visit.then->what);
            Bring(*visit.then);
            Play(framesAWhile);
            sinceEntry *= 2;
        }
    }
    PlayTheLaterStretch(course, sinceEntry);
    course.Check();
}

INSTANTIATE_TEST_SUITE_P(Locations, LocationCourseTest, testing::ValuesIn(Courses()),
                         [](const testing::TestParamInfo<LocationCourse>& info) {
                             const std::string record = info.param.record;
                             return record.substr(0, record.find('.'));
                         });

// The cave's three eyes blink in turn: their first pauses (2 to 10 s) are cut short, so
// that each blink falls within the record, sampled finely enough to show its length.
TEST_F(LocationCourseBed, TheCaveEyesEachBlinkInTurn)
{
    AddContentPictures("game/nav/cave");
    LoadScene("game/nav/cave");
    DrawCourse course(shader, "Game/sceneambient/records/caveblinks.draws", "SceneAmbientEffects", 0.05f);
    driver.course = &course;
    course.Note(EntryNote({1}));
    Enter({1});
    Play(1);
    constexpr float pauses[] = {0.1f, 0.5f, 0.9f};
    for (std::size_t eye = 0; eye < std::size(pauses); ++eye) {
        SceneAnimation& blink = *ambient.sceneAnimations.elements[eye];
        ASSERT_EQ(blink.state, SceneAnimation::holding) << "eye " << eye;
        blink.pauseTimer = pauses[eye];
    }
    course.Note("the eyes' blinks due in 0.1, 0.5 and 0.9 s");
    Play(80);
    course.Check();
}

// Each eye blinks again and again: its pauses, the first and the later ones, last 2 to 10 s
// and its blinks, sweeps through both frames, 0.2 to 0.3 s, counted in frames of 1/60 s
// (so each may run up to a frame over).
TEST_F(LocationCourseBed, TheCaveEyesBlinkAgainAfterPausesOfTwoToTenSeconds)
{
    AddContentPictures("game/nav/cave");
    LoadScene("game/nav/cave");
    Enter({1});
    struct Eye {
        std::int32_t state = SceneAnimation::holding;
        std::int32_t frames = 0; // in that state
        std::vector<float> pauses, blinks;
    };
    std::array<Eye, 3> eyes;
    const auto blinkedTwice = [&] {
        return std::all_of(eyes.begin(), eyes.end(), [](const Eye& eye) { return eye.blinks.size() >= 2; });
    };
    // Two pauses of 10 s and two blinks of 0.3 s at most.
    for (std::int32_t frame = 0; frame < 21 * 60 && !blinkedTwice(); ++frame) {
        Play(1);
        for (std::size_t i = 0; i < eyes.size(); ++i) {
            Eye& eye = eyes[i];
            const std::int32_t state = ambient.sceneAnimations.elements[static_cast<std::int32_t>(i)]->state;
            ++eye.frames;
            if (state == eye.state)
                continue;
            const float lasted = static_cast<float>(eye.frames) * EffectDriver::frameSeconds;
            (state == SceneAnimation::sweeping ? eye.pauses : eye.blinks).push_back(lasted);
            eye.state = state;
            eye.frames = 0;
        }
    }
    constexpr float oneFrame = EffectDriver::frameSeconds + 1e-4f;
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "eye " << i);
        ASSERT_GE(eyes[i].blinks.size(), 2u);
        for (const float pause : eyes[i].pauses) {
            EXPECT_GE(pause, 2);
            EXPECT_LE(pause, 10 + oneFrame);
        }
        for (const float blink : eyes[i].blinks) {
            EXPECT_GE(blink, 0.2f);
            EXPECT_LE(blink, 0.3f + oneFrame);
        }
    }
}

TEST(LocationCourses, EveryLocationOfTheTableHasACourse)
{
    for (const auto& table : {VillageForestMountainLocations(), CastleBonusHobLocations()}) {
        for (const LocationEntry& entry : table) {
            const std::string path = Narrow(WideString(entry.path));
            EXPECT_TRUE(std::any_of(Courses().begin(), Courses().end(),
                                    [&](const LocationCourse& course) { return path == course.path; }))
                << path;
        }
    }
}

} // namespace
