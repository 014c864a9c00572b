/*
 * Flies the zeppelin cutscene without the director: Start sets it going, and the fixture's Update
 * advances it with the vertex buffers open. The tests read the camera's place from its view
 * matrix, the spoken lines from the voice queue and the clouds from their records, layers and
 * written vertices. Each cloud record has a layer of the same index, and its age decides whether
 * that layer takes an instance of the shared cloud sprite. The last test plays seventeen seconds
 * and compares the draws with a recorded course.
 */
#include "Game/scenes/cutscenes/zeppelincutscene.h"

#include "Game/core/inputblock.h"
#include "Game/core/voices.h"
#include "Game/effects/support/effectdriver.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/support/uitestbed.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class ZeppelinCutsceneTest : public UITestBed {
protected:
    Voices& voices = *Voices::Instance();
    ZeppelinCutscene flight;

    ZeppelinCutsceneTest()
    {
        AddGrid("nav.mountain", 512, 256);
        AddGrid("nav.zeppelin2", 256, 128);
        AddGrid("clouds", 1280, 512);
        // The flight's two spoken lines; their indices in this set, 0 and 1, are what Queued
        // reports.
        VoiceSet set;
        set.name.Assign(u"VO_ZeppelinReturn");
        set.lines.AddCopy(WideString(u"VO_ZeppelinReturn0"));
        set.lines.AddCopy(WideString(u"VO_ZeppelinReturn1"));
        voices.sets.AddCopy(set);
    }
    // The picture the draws of the named grid use.
    ITexture* Slice(const char16_t* name)
    {
        return dynamic_cast<TextureGrid*>(Loader().FindByWideName(name))->slices[0].texture;
    }

    void Update(float seconds)
    {
        shader.LockVertexBuffers();
        flight.Update(seconds);
        shader.UnlockVertexBuffers();
    }
    // The camera's view matrix holds its place in the world in the fourth row; Render turns it
    // round into the view that moves the world.
    Vector3 Eye() const { return {flight.camera.view.m41, flight.camera.view.m42, flight.camera.view.m43}; }
    // Queued lines as {line, delay}, all forced.
    std::vector<std::pair<std::int32_t, float>> Queued() const
    {
        std::vector<std::pair<std::int32_t, float>> lines;
        // Follows the queue's links from the head until -1, so the lines come in queue order.
        // Nothing in these tests advances the voices, so a queued line stays until the queue is
        // cleared.
        for (std::int32_t i = voices.queue.head; i != -1; i = voices.queue.node(i).next) {
            EXPECT_TRUE(voices.queue[i].force);
            lines.emplace_back(voices.queue[i].line, voices.queue[i].delay);
        }
        return lines;
    }
};

// Exact on purpose: the same seed has to give the same bits, and a cloud placed anew must differ
// from its old place.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// One world unit of tolerance, small against path coordinates in the thousands.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1);
    EXPECT_NEAR(actual.y, expected.y, 1);
    EXPECT_NEAR(actual.z, expected.z, 1);
}

TEST_F(ZeppelinCutsceneTest, TheSameSeedGivesTheSameClouds)
{
    globalRng.Seed(77);
    flight.Start();
    ASSERT_EQ(flight.clouds.count, ZeppelinCutscene::cloudCount);
    // Copied out because the second Start fills the same records again.
    std::vector<DriftingCloud> first;
    for (std::int32_t i = 0; i < flight.clouds.count; ++i)
        first.push_back(flight.clouds[i]);
    globalRng.Seed(77);
    flight.Start();
    // Still cloudCount after a second Start: the old clouds are replaced and not added to.
    ASSERT_EQ(flight.clouds.count, ZeppelinCutscene::cloudCount);
    ASSERT_EQ(flight.cloudLayers.count, ZeppelinCutscene::cloudCount);
    for (std::int32_t i = 0; i < flight.clouds.count; ++i) {
        SCOPED_TRACE(i);
        const DriftingCloud& a = first[static_cast<std::size_t>(i)];
        const DriftingCloud& b = flight.clouds[i];
        EXPECT_TRUE(Same(a.position, b.position));
        EXPECT_TRUE(Same(a.velocity, b.velocity));
        EXPECT_EQ(a.age, b.age);
        EXPECT_EQ(a.life, b.life);
        EXPECT_EQ(a.scaleX, b.scaleX);
        EXPECT_EQ(a.scaleY, b.scaleY);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.colour, b.colour);
        EXPECT_EQ(a.mirrored, b.mirrored);
        // Between the near and the far edge of the sea, appearing at staggered times.
        EXPECT_GE(b.position.z, 14000);
        EXPECT_LE(b.position.z, 104000);
        // A negative age is a wait: a cloud at -5 appears five seconds into the flight, while one
        // at 7 is already well into its life.
        EXPECT_GE(b.age, -5);
        EXPECT_LT(b.age, 8);
        EXPECT_LT(b.frame, 6);
        EXPECT_GE(b.life, 10);
        EXPECT_LT(b.life, 16);
    }
}

TEST_F(ZeppelinCutsceneTest, TheCameraClimbsAlongThePathAndHoldsAtItsEnd)
{
    flight.Start();
    Update(1.0f / 60);
    EXPECT_GT(Eye().z, 2000) << "the first update leaves the start";
    const struct {
        float seconds;
        Vector3 eye;
    } path[] = {{8, {-15000, 6000, 32000}}, {16, {-30000, 10000, 62000}}, {20, {-30000, 10000, 62000}}};
    float clock = 1.0f / 60;
    for (const auto& point : path) {
        SCOPED_TRACE(point.seconds);
        // Jumps the rest of the way in a single update, so the eye's place has to follow from the
        // total time and not from the number of updates.
        Update(point.seconds - clock);
        clock = point.seconds;
        ExpectNear(Eye(), point.eye);
    }
    EXPECT_TRUE(flight.IsActive()) << "the flight goes on until the scene changes";
}

TEST_F(ZeppelinCutsceneTest, TwoLinesPlayAndTheFlightEndsAtFourteenSeconds)
{
    SetSubtitleAnchor(78);
    flight.Start();
    EXPECT_FLOAT_EQ(GetSubtitleAnchor(), 670);
    EXPECT_EQ(Queued(), (std::vector<std::pair<std::int32_t, float>>{{0, 2}}));
    // Emptied so that from here on the queue's size shows the second line alone.
    voices.queue.Clear();
    for (int step = 1; step <= 30; ++step) {
        // Multiples of a half are exact in a float, so the limits can be tested to the step: at 12
        // the second line is not yet queued and at 12.5 it is, while the ending already holds at
        // exactly 14.
        const float clock = static_cast<float>(step) * 0.5f;
        SCOPED_TRACE(clock);
        Update(0.5f);
        EXPECT_EQ(Queued().size(), clock > 12 ? 1u : 0u);
        EXPECT_EQ(flight.IsEnding(), clock >= 14);
    }
    EXPECT_EQ(Queued(), (std::vector<std::pair<std::int32_t, float>>{{1, 0}}));
    // The subtitles are back at the anchor they had before Start moved them to 670.
    EXPECT_FLOAT_EQ(GetSubtitleAnchor(), 78);
}

TEST_F(ZeppelinCutsceneTest, InputIsBlockedEveryUpdate)
{
    flight.Start();
    for (int i = 0; i < 3; ++i) {
        // Two countdowns use up the block of the update before, so the block seen below can only
        // come from the new update.
        CountDownInputBlock();
        CountDownInputBlock();
        ASSERT_FALSE(IsInputBlocked());
        Update(1.0f / 60);
        EXPECT_TRUE(IsInputBlocked());
    }
    // Uses up the last block, so that none is left over when the test ends.
    CountDownInputBlock();
    CountDownInputBlock();
}

TEST_F(ZeppelinCutsceneTest, StartClearsTheThroneRoomEvent)
{
    LoadDefinition("", "", "<objectives><Throne event=\"ThroneRoomUnlocked\"/></objectives>");
    const WideString event(u"ThroneRoomUnlocked");
    state.SetEvent(event, true);
    ASSERT_TRUE(state.IsEventSet(event));
    flight.Start();
    EXPECT_FALSE(state.IsEventSet(event));
}

// Waiting clouds take no instance; the drawn ones take them in record order, their upper
// corners clear and their lower ones shadowed by their alpha.
TEST_F(ZeppelinCutsceneTest, OnlyAppearedCloudsAreDrawn)
{
    flight.Start();
    // Clouds 0 and 2 are still waiting after the step of 0.01 s, and those from the fifth on wait
    // at -10. The shown clouds 1, 3 and 4 therefore take instances 0, 1 and 2 without gaps.
    const float ages[] = {-1, 1, -0.5f, 3, 1.5f};
    for (std::int32_t i = 0; i < flight.clouds.count; ++i)
        flight.clouds[i].age = i < 5 ? ages[i] : -10;
    const float step = 0.01f;
    Update(step);
    const struct {
        bool shown;
        std::int32_t instance;
    } expected[] = {{false, -1}, {true, 0}, {false, -1}, {true, 1}, {true, 2}};
    for (std::int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        SpriteLayer& layer = flight.cloudLayers[i];
        const DriftingCloud& cloud = flight.clouds[i];
        EXPECT_EQ(layer.IsVisible(), expected[i].shown);
        if (!expected[i].shown) {
            EXPECT_EQ(layer.instance, -1);
            continue;
        }
        EXPECT_EQ(layer.instance, expected[i].instance);
        EXPECT_EQ(layer.sprite, &flight.cloudSprite);
        // The depth is the negated distance, so a farther cloud has the smaller value.
        EXPECT_FLOAT_EQ(layer.GetDepth(), -cloud.position.z);
        // Far ahead of the camera: only the age's fade counts.
        const float age = ages[i] + step;
        // Two seconds of fading at either end of life. Cloud 1 at age 1.01 has alpha 0.505, which
        // gives the byte 128. Cloud 3 at 3.01 is past the first fade and, with a life of at least
        // 10, far from the last, so it is clamped to 255.
        const float alpha = age < 2 ? age * 0.5f : (cloud.life - age) * 0.5f;
        const auto alphaByte = static_cast<std::uint32_t>(std::min(alpha, 1.0f) * 255);
        const SpriteInstance& drawn = flight.cloudSprite.instances[layer.instance];
        ASSERT_GE(drawn.firstVertex0, 0);
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            const auto vertex = shader.VertexAt<SpriteVertex>(drawn.vertexKey, drawn.firstVertex0 + corner);
            // Corners 0 and 1 keep the cloud's colour with alpha 0; corners 2 and 3 have the fixed
            // shadow colour with the alpha in the top byte.
            EXPECT_EQ(vertex.colour, corner < 2 ? cloud.colour & 0x00FFFFFF : 0x00090D11 | alphaByte << 24)
                << "corner " << corner;
        }
    }
    for (std::int32_t i = 5; i < flight.clouds.count; ++i)
        EXPECT_FALSE(flight.cloudLayers[i].IsVisible());
}

TEST_F(ZeppelinCutsceneTest, ACloudAtTheEndOfItsLifeIsPlacedAnew)
{
    flight.Start();
    DriftingCloud& cloud = flight.clouds[0];
    // The update of 0.01 s carries the age 0.005 s past the life.
    cloud.age = cloud.life - 0.005f;
    const Vector3 was = cloud.position;
    Update(0.01f);
    // The new age lies between -2 and 0, so the cloud waits up to two seconds at its new place and
    // stays hidden until then.
    EXPECT_LT(cloud.age, 0);
    EXPECT_GE(cloud.age, -2);
    EXPECT_FALSE(Same(cloud.position, was));
    EXPECT_FALSE(flight.cloudLayers[0].IsVisible());
}

// The mountain first, the farthest; the camera's view and projection are put back afterwards.
TEST_F(ZeppelinCutsceneTest, RenderDrawsFarToNearThroughTheCamera)
{
    flight.Start();
    Update(8);
    shader.Flush();
    // Cleared so that only what this Render puts back is counted.
    shader.restoredTransforms.clear();
    const Matrix4 frameView = shader.GetTransform(0); // a plain move
    flight.Render();
    ASSERT_FALSE(shader.draws.empty());
    ITexture* mountain = Slice(u"nav.mountain");
    EXPECT_EQ(shader.draws.front().texture, mountain);
    // The view moves the world against the camera and the screen's centre to the middle.
    EXPECT_NEAR(shader.draws.front().view.m41, 15000 + 640 + frameView.m41, 1);
    // At 8 s the eye is at height 6000, so the world moves by -6000; 384 is half the screen's
    // height, and the frame's own view is added on top.
    EXPECT_NEAR(shader.draws.front().view.m42, -6000 + 384 + frameView.m42, 1);
    EXPECT_NEAR(shader.draws.front().view.m43, -32000 + frameView.m43, 1);
    // The projection, transform 1, goes back before the view, transform 0.
    EXPECT_EQ(shader.restoredTransforms, (std::vector<std::int32_t>{1, 0}));
}

// The whole flight: the climb along the path with the zeppelin swinging across, the clouds
// appearing, drifting and fading, the end at fourteen seconds and the hold at the path's end.
TEST_F(ZeppelinCutsceneTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/scenes/cutscenes/records/zeppelincutscene.draws", "ZeppelinCutscene", 0.5f);
    const float step = 1.0f / 60;
    flight.Start();
    // Seventeen seconds reach past the ending at 14 and the path's end at 16, leaving a second of
    // the hold.
    for (int i = 0; i < 60 * 17; ++i) {
        const bool ending = flight.IsEnding();
        Update(step);
        // Compared with the state before the update, so the note is made only in the update where
        // the ending begins.
        if (flight.IsEnding() != ending)
            course.Note("ending");
        RenderKeepingTransforms(shader, flight);
        course.Frame(shader.draws, step);
        shader.Flush();
    }
    ASSERT_TRUE(flight.IsEnding());
    course.Check();
}

} // namespace
