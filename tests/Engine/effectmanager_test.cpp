/*
 * Drives an EffectManager with small test effects and checks which effects it updates, keeps and
 * draws, and in what order. The manager keeps a list of effects and also enters them in a layer
 * manager: either its own, which it renders itself, or an external one, which it only fills.
 * TimedEffect writes updates and draws to a shared log for comparing order, while CardEffect draws
 * sprites whose draws go to a DrawCourse over 72 frames.
 */
#include "Engine/effectmanager.h"

#include "Engine/sprite.h"
#include "Engine/spritevertex.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace {

// An effect that logs its updates and draws and runs until its time is up.
class TimedEffect : public IEffect {
public:
    TimedEffect(std::string effectName, std::vector<std::string>* eventLog, float life)
        : name(std::move(effectName)), log(eventLog), remaining(life)
    {
    }
    bool IsActive() override { return remaining > 0; }
    void Update(float seconds) override
    {
        // Logged before the time runs down, so the update that ends an effect is in the log too.
        log->push_back("update " + name);
        remaining -= seconds;
        // Runs inside the manager's update pass, which lets a test change the effect list while it
        // is being walked.
        if (onUpdate)
            onUpdate();
    }
    void Stop() override { remaining = 0; }
    void Render() override { log->push_back("render " + name); }

    std::string name;
    std::vector<std::string>* log;
    float remaining;
    std::function<void()> onUpdate;
};

std::vector<std::string> Listed(const EffectManager& manager)
{
    std::vector<std::string> names;
    // The cast holds only while the manager contains nothing but TimedEffect objects, so tests
    // with other effect types must not call this.
    for (std::int32_t i = 0; i < manager.effects.count; ++i)
        names.push_back(static_cast<TimedEffect*>(manager.effects[i])->name);
    return names;
}

TEST(EffectManager, UpdateDropsEffectsThatEndAndUpdatesThoseAddedMeanwhile)
{
    std::vector<std::string> log;
    TimedEffect a("a", &log, 1), b("b", &log, 0.1f), c("c", &log, 1), late("late", &log, 1);
    EffectManager manager;
    for (TimedEffect* effect : {&a, &b, &c})
        manager.Add(effect);
    bool added = false;
    a.onUpdate = [&] {
        if (!added)
            manager.Add(&late);
        added = true;
    };

    // b has 0.1 s left and the step is 0.5 s, so it is updated once and then dropped. late joins
    // during a's update and still gets its own update in the same pass, after c.
    manager.Update(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "update c", "update late"}));
    EXPECT_EQ(Listed(manager), (std::vector<std::string>{"a", "c", "late"}));

    log.clear();
    manager.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"render a", "render c", "render late"})) << "b left the draw list too";
}

TEST(EffectManager, AddingAgainMovesToTheEndAndToTheNewDepth)
{
    std::vector<std::string> log;
    TimedEffect a("a", &log, 1), b("b", &log, 1);
    EffectManager manager;
    manager.Add(&a);
    manager.Add(&b);
    a.SetDepth(2);
    // A second Add replaces the first entry, so the list and the layers still hold two effects;
    // the null that follows is ignored.
    manager.Add(&a);
    manager.Add(nullptr);
    EXPECT_EQ(Listed(manager), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(manager.ownLayers.layers.Count(), 2);

    manager.Remove(&b);
    // Removing an effect that is no longer listed changes nothing.
    manager.Remove(&b);
    EXPECT_EQ(Listed(manager), (std::vector<std::string>{"a"}));
    EXPECT_EQ(manager.ownLayers.layers.Count(), 1);
}

TEST(EffectManager, RenderSortsItsOwnLayersByDepth)
{
    std::vector<std::string> log;
    TimedEffect front("front", &log, 1), back("back", &log, 1);
    EffectManager manager;
    manager.Add(&front);
    manager.Add(&back);
    // The depth changes after adding, so only a sort at render time can draw front after back.
    front.SetDepth(5);
    manager.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"render back", "render front"}));
}

TEST(EffectManager, AnExternalManagerIsDrawnByItsOwner)
{
    std::vector<std::string> log;
    TimedEffect a("a", &log, 1), b("b", &log, 1);
    LayerManager scene;
    EffectManager manager(&scene);
    manager.Add(&a);
    manager.Add(&b);
    manager.Render();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.layers.Count(), 2);

    manager.Remove(&a);
    EXPECT_EQ(scene.layers.Count(), 1);
    // ClearAll empties the effect list but b stays in scene, so the next Add brings scene to two
    // and Clear then takes out only a.
    manager.ClearAll();
    EXPECT_EQ(manager.effects.count, 0);
    EXPECT_EQ(scene.layers.Count(), 1) << "ClearAll leaves an external manager alone";

    manager.Add(&a);
    manager.Clear();
    EXPECT_EQ(scene.layers.Count(), 1) << "Clear takes the listed effects out of it";

    LayerManager other;
    manager.SetLayerManager(&other);
    manager.Add(&b);
    EXPECT_EQ(other.layers.Count(), 1);
    // Listed effects do not follow the switch: b stays in other, so the manager's own render draws
    // only a.
    manager.SetLayerManager(&manager.ownLayers);
    manager.Add(&a);
    manager.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"render a"}));
}

// A 40 x 40 card that fades to half over the last 0.2 s of its life.
class CardEffect : public IEffect {
public:
    CardEffect(TextureGrid* picture, float x, float y, float life) : remaining(life)
    {
        card.SetImage(picture, true);
        // A 64 pixel picture gets a scale of 40 / 64 = 0.625.
        card.SetScale(40.0f / picture->width, 40.0f / picture->height);
        card.SetPosition(x, y, 0);
    }
    bool IsActive() override { return remaining > 0; }
    void Update(float seconds) override
    {
        remaining -= seconds;
        // Alpha is 1 until 0.2 s remain; with 0.1 s left it is 0.5 + 0.5 * 0.5 = 0.75, and at the
        // end 0.5.
        card.SetAlpha(0, 0.5f + 0.5f * std::clamp(remaining / 0.2f, 0.0f, 1.0f));
        card.Commit();
    }
    void Stop() override { remaining = 0; }
    void Render() override { card.Render(); }

    Sprite card;
    float remaining;
};

// Three cards drawn back to front by depth whatever their order of adding; one moved to
// the back by adding it again at a new depth; one that ends, gone in the frame it ends;
// one removed; then an outside manager, through which the manager draws nothing itself.
TEST(EffectManager, DrawsItsCourse)
{
    RecordingShaderManager shaders;
    shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1024, 1);
    ResourceLoader loader;
    // At 1/60 s a frame, 0.6 s lasts about 36 updates, so this card ends between the events at
    // frames 18 and 48. The other two have more time than the 72 frames take.
    CardEffect back(AddFakeGrid(loader, "test.back", 64, 64), 100, 100, 0.6f);
    CardEffect middle(AddFakeGrid(loader, "test.middle", 64, 64), 120, 110, 10);
    CardEffect front(AddFakeGrid(loader, "test.front", 64, 64), 140, 120, 10);
    back.SetDepth(1);
    middle.SetDepth(3);
    front.SetDepth(5);
    EffectManager manager;
    LayerManager outside;
    DrawCourse course(shaders, "Engine/records/effectmanager.draws", "EffectManager");
    course.Note("added front, back, middle");
    for (CardEffect* card : {&front, &back, &middle})
        manager.Add(card);
    constexpr float frame = 1.0f / 60;
    for (int i = 0; i < 72; ++i) {
        if (i == 18) {
            course.Note("front added again at depth 0");
            front.SetDepth(0);
            manager.Add(&front);
        } else if (i == 48) {
            course.Note("middle removed");
            manager.Remove(&middle);
        } else if (i == 60) {
            course.Note("an outside manager takes the front card");
            manager.SetLayerManager(&outside);
            // The switch alone does not enter front in outside, so it has to be added again.
            manager.Add(&front);
        }
        manager.Update(frame);
        manager.Render();
        course.Frame(shaders.draws, frame);
        shaders.Flush();
    }
    EXPECT_EQ(outside.layers.Count(), 1);
    course.Check();
}

} // namespace
