#include "Engine/layermanager.h"

#include "Engine/sprite.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A layer that writes its name into a shared log when drawn.
class NamedLayer : public RenderLayer {
public:
    NamedLayer(std::string layerName, float layerDepth, std::vector<std::string>* drawLog)
        : name(std::move(layerName)), log(drawLog)
    {
        depth = layerDepth;
    }
    void Render() override { log->push_back(name); }

    std::string name;
    std::vector<std::string>* log;
};

std::vector<std::string> Order(const LayerManager& manager)
{
    std::vector<std::string> names;
    for (std::int32_t i = manager.layers.head; i != -1; i = manager.layers.node(i).next)
        names.push_back(static_cast<NamedLayer*>(manager.layers[i])->name);
    return names;
}

class LayerManagerTest : public testing::Test {
protected:
    NamedLayer& Make(const std::string& name, float depth)
    {
        owned.push_back(std::make_unique<NamedLayer>(name, depth, &log));
        return *owned.back();
    }

    std::vector<std::unique_ptr<NamedLayer>> owned;
    std::vector<std::string> log;
    LayerManager manager;
};

TEST_F(LayerManagerTest, AddKeepsDepthOrderAndTheOrderOfEqualDepths)
{
    for (const auto& [name, depth] : {std::pair{"5a", 5.0f}, {"1", 1.0f}, {"5b", 5.0f}, {"3", 3.0f}})
        manager.Add(&Make(name, depth));
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"1", "3", "5a", "5b"}));

    manager.Add(owned[0].get());
    manager.Add(nullptr);
    EXPECT_EQ(manager.layers.Count(), 4) << "a listed layer is not added again";

    manager.Remove(owned[1].get());
    manager.Remove(owned[1].get());
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"3", "5a", "5b"}));
    manager.Clear();
    EXPECT_TRUE(manager.layers.IsEmpty());
}

// A batch lands as the same layers added one by one would, over lists whose depths changed
// after they were listed (so no longer in order), with nulls, repeats and listed layers.
TEST_F(LayerManagerTest, BatchAddPlacesEachLayerAsAddingItInTurnDoes)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> listed;
        std::vector<std::pair<const char*, float>> batch; // a name seen before is that layer again
    };
    const std::vector<Case> cases = {
        {"into an empty list", {}, {{"a", 2}, {"b", 2}, {"c", 1}, {"d", 2}}},
        {"runs of one depth among others", {{"p", 0}, {"q", 5}}, {{"a", 3}, {"b", 3}, {"c", 3}, {"d", 9}, {"e", 3}}},
        {"a list out of order", {{"p", 7}, {"q", 1}, {"r", 4}}, {{"a", 2}, {"b", 2}, {"c", 5}, {"d", 0}}},
        {"repeats, listed layers and nulls", {{"p", 1}}, {{"a", 1}, {"", 0}, {"a", 1}, {"p", 1}, {"b", 1}}},
    };
    for (const Case& c : cases) {
        LayerManager oneByOne;
        LayerManager batched;
        std::map<std::string, NamedLayer*> byName;
        const auto layer = [&](const char* name, float depth) -> RenderLayer* {
            if (!*name)
                return nullptr;
            auto& known = byName[name];
            if (!known)
                known = &Make(name, depth);
            return known;
        };
        for (const auto& [name, depth] : c.listed) {
            oneByOne.Add(layer(name, depth));
            batched.Add(layer(name, depth));
        }
        // Depths move after listing, as a sprite's do between sorts.
        for (auto& [name, listedLayer] : byName)
            listedLayer->depth = 6 - listedLayer->depth;
        std::vector<RenderLayer*> batch;
        for (const auto& [name, depth] : c.batch)
            batch.push_back(layer(name, depth));
        for (RenderLayer* each : batch)
            oneByOne.Add(each);
        batched.Add(batch);
        EXPECT_EQ(Order(batched), Order(oneByOne)) << c.what;
    }
}

// A layer that counts the times its depth is asked.
class DepthCountingLayer : public RenderLayer {
public:
    explicit DepthCountingLayer(std::int64_t* asked) : count(asked) {}
    float GetDepth() override
    {
        ++*count;
        return depth;
    }
    void Render() override {}

    std::int64_t* count;
};

TEST_F(LayerManagerTest, BatchAddOfOneDepthAsksEachDepthAFewTimesNotOncePerListedLayer)
{
    constexpr int listed = 500;
    constexpr int added = 2000;
    std::int64_t asked = 0;
    std::vector<DepthCountingLayer> layers(listed + added, DepthCountingLayer(&asked));
    for (int i = 0; i < listed; ++i)
        manager.Add(&layers[i]);
    std::vector<RenderLayer*> batch;
    for (int i = listed; i < listed + added; ++i)
        batch.push_back(&layers[i]);
    asked = 0;
    manager.Add(batch);
    EXPECT_EQ(manager.layers.Count(), listed + added);
    EXPECT_LE(asked, 2 * (listed + added)) << "placing a batch walks the list once per run of one depth";
}

TEST_F(LayerManagerTest, SortIsStableBothWays)
{
    for (const auto& [name, depth] : {std::pair{"2a", 2.0f}, {"1a", 1.0f}, {"2b", 2.0f}, {"1b", 1.0f}})
        manager.Add(&Make(name, 0));
    for (std::size_t i = 0; i < owned.size(); ++i)
        owned[i]->SetDepth(owned[i]->name[0] == '2' ? 2.0f : 1.0f);
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"2a", "1a", "2b", "1b"})) << "no re-sort by itself";

    manager.Sort(true);
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"1a", "1b", "2a", "2b"}));
    manager.Sort(false);
    EXPECT_EQ(Order(manager), (std::vector<std::string>{"2a", "2b", "1a", "1b"}));

    // After moves the list still links both ways and renders every layer.
    manager.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"2a", "2b", "1a", "1b"}));
}

TEST_F(LayerManagerTest, RenderSkipsHiddenLayersAndDrawsDrawOnceLayersOnce)
{
    NamedLayer& always = Make("always", 0);
    NamedLayer& hidden = Make("hidden", 1);
    NamedLayer& once = Make("once", 2);
    NamedLayer& fresh = Make("fresh", 3);
    for (NamedLayer* layer : {&always, &hidden, &once, &fresh})
        manager.Add(layer);
    hidden.SetVisible(false);
    once.drawOnce = true;
    once.drawn = false;
    fresh.SetDrawOnce(true); // a new layer starts drawn; switching draw-once on clears that

    manager.Render();
    manager.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"always", "once", "fresh", "always"}));

    log.clear();
    once.SetDrawOnce(true);
    manager.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"always", "once"}));
}

// A layer that takes itself out of its manager while it is drawn.
class LeavingLayer : public RenderLayer {
public:
    LayerManager* manager = nullptr;
    int renders = 0;
    void Render() override
    {
        ++renders;
        manager->Remove(this);
    }
};

TEST_F(LayerManagerTest, RenderEndsAtALayerThatLeftWhileDrawn)
{
    LeavingLayer leaving;
    leaving.manager = &manager;
    manager.Add(&leaving);
    manager.Add(&Make("after", 1));
    manager.Render();
    EXPECT_EQ(leaving.renders, 1);
    EXPECT_TRUE(log.empty()) << "the walk does not follow a freed node";
    manager.Render();
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

// Five pictures, each a sprite of its own, drawn through a manager as a scene's layers
// are: by depth, a manager of two of them in its place among the others; one hidden, one
// made draw-once (drawn once), the hidden one shown again at a new depth and the list
// sorted, then the inner manager taken out.
TEST(LayerManagerCourse, DrawsItsLayersByDepth)
{
    RecordingShaderManager shaders;
    shaders.CreateVertexBuffers(1, 0, spriteVertexFormat, 1024, 1);
    ResourceLoader loader;
    Sprite layers[5];
    const float depths[5] = {2, 1, 0, 1, 3};
    LayerManager manager, inner;
    inner.SetDepth(1.5f);
    for (int i = 0; i < 5; ++i) {
        layers[i].vertexKey = 1;
        const std::string picture = "test.layer" + std::to_string(i);
        layers[i].SetImageRect(AddFakeGrid(loader, picture.c_str(), 64, 32), 0, 0, 64, 32);
        layers[i].SetPosition(static_cast<float>(100 + 80 * i), 200, 0);
        layers[i].SetDepth(depths[i]);
        (i == 2 || i == 3 ? inner : manager).Add(&layers[i]);
    }
    manager.Add(&inner);
    DrawCourse course(shaders, "Engine/records/layermanager.draws", "LayerManager");
    constexpr float frame = 1.0f / 60;
    for (int i = 0; i < 36; ++i) {
        if (i == 6) {
            course.Note("the layer at 100 hidden");
            layers[0].SetVisible(false);
        } else if (i == 12) {
            course.Note("the layer at 420 made draw-once");
            layers[4].SetDrawOnce(true);
        } else if (i == 18) {
            course.Note("the layer at 100 shown at depth 0.5, the list sorted");
            layers[0].SetVisible(true);
            layers[0].SetDepth(0.5f);
            manager.Sort(true);
        } else if (i == 24) {
            course.Note("the inner manager taken out");
            manager.Remove(&inner);
        }
        for (Sprite& layer : layers)
            layer.Commit();
        manager.Render();
        course.Frame(shaders.draws, frame);
        shaders.Flush();
    }
    course.Check();
}

} // namespace
