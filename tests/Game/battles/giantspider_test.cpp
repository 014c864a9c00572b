#include "Game/battles/giantspider.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class GiantSpiderTest : public SetPieceFixture {
protected:
    GiantSpider spider;

    GiantSpiderTest()
    {
        AddGrid("nav.giantspider", 1024, 1024);
        AddGrid("nav.spiderslash", 64, 64);
        LoadWithFlags("", {"GiantSpiderDefeated"});
    }

    // The body's drawn span: its anchor, flipped with it, sits at its position.
    static float Left(const Sprite& body) { return body.x - body.anchorX * static_cast<float>(body.image.frameWidth); }
};

TEST_F(GiantSpiderTest, EitherFacingSpansTheSameFiveHundredPixels)
{
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        spider.Setup();
        spider.mirrored = mirrored;
        Step(spider);
        EXPECT_EQ(Left(spider.bodySprite), 256);
        EXPECT_EQ(spider.bodySprite.flipX, mirrored);
        Vector3 body;
        spider.GetBodyPosition(&body);
        EXPECT_EQ(body.x, 256);
        EXPECT_EQ(body.y, 288);
        // The head's pivot lies the same distance in from the facing side.
        EXPECT_NEAR(spider.headPart.sprite.x, mirrored ? 768 - 280 : 256 + 280, 1e-3f);
    }
}

TEST_F(GiantSpiderTest, TheGroundShadowFadesAsTheSpiderRises)
{
    const struct {
        float rise;
        float alpha;
    } cases[] = {{0, 1}, {-48, 0.25f}, {-96, 0}, {-320, 0}, {48, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rise);
        spider.Setup();
        spider.offset.Set(0, c.rise, 0);
        Step(spider);
        EXPECT_NEAR(spider.groundShadow.GetAlpha(0), c.alpha, 1e-5f);
        EXPECT_EQ(spider.groundShadow.y, 288) << "it stays on the floor";
        EXPECT_EQ(spider.bodySprite.y, 288 + c.rise);
    }
}

TEST_F(GiantSpiderTest, RearingShutsTheEyesFreezesTheLimbsAndLeansTheFigureBack)
{
    GiantSpider calm;
    calm.Setup();
    spider.Setup();
    spider.lunge = 1;
    for (int i = 0; i < 2; ++i) {
        Step(calm);
        Step(spider);
    }
    const float legTimer = spider.legs[3].timer;
    const float wavePhase = spider.legs[1].phase;
    const float fangTimer = spider.fangs[0].timer;
    for (int i = 0; i < 90; ++i) { // past every blink
        Step(calm);
        Step(spider);
        for (std::int32_t lid = 0; lid < spider.eyelids.count; ++lid)
            ASSERT_EQ(spider.eyelids[lid].sprite.GetAlpha(0), 1) << "frame " << i;
    }
    EXPECT_EQ(spider.legs[3].timer, legTimer);
    EXPECT_EQ(spider.legs[1].phase, wavePhase);
    EXPECT_EQ(spider.fangs[0].timer, fangTimer);
    EXPECT_NEAR(spider.headPart.angle - calm.headPart.angle, DegToRad(-30), 1e-5f);

    // A point 100 pixels above the feet comes out 80 pixels from them, 9 degrees off.
    const Vector3 feet{spider.bodySprite.x + 358, spider.bodySprite.y + 302, 0};
    for (const GiantSpider* figure : {&calm, &spider}) {
        Step(*const_cast<GiantSpider*>(figure));
        ASSERT_FALSE(driver.draws.empty());
        const Matrix4& view = driver.draws.front().view;
        Vector3 a = feet;
        Vector3 b = feet + Vector3{0, -100, 0};
        view.TransformPoint(a);
        view.TransformPoint(b);
        Vector3 frameA = feet;
        shader.GetTransform(0).TransformPoint(frameA);
        EXPECT_NEAR(a.x, frameA.x, 1e-3f) << "the feet stay";
        EXPECT_NEAR(a.y, frameA.y, 1e-3f);
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const float lean = std::fabs(std::atan2(b.x - a.x, std::fabs(b.y - a.y)));
        const bool rearing = figure == &spider;
        EXPECT_NEAR(length, rearing ? 80 : 100, 0.05f);
        EXPECT_NEAR(lean, rearing ? DegToRad(9) : 0, 1e-4f);
    }
}

TEST_F(GiantSpiderTest, DefeatFadesEveryPieceInAThirdOfASecond)
{
    SetFlag(u"GiantSpiderDefeated");
    spider.Setup();
    Step(spider);
    EXPECT_EQ(spider.bodySprite.GetAlpha(0), 0) << "invisible from the start";
    EXPECT_EQ(spider.headPart.sprite.GetAlpha(0), 0);

    SetFlag(u"GiantSpiderDefeated", false);
    spider.Setup();
    for (int i = 0; i < 6; ++i)
        spider.OpenWound();
    for (int i = 0; i < 30; ++i)
        Step(spider);
    EXPECT_NEAR(spider.wounds[0].sprite.GetAlpha(0), 0.85f, 1e-5f);
    // Wounds five to eight share one place: a sixth shows nothing new.
    EXPECT_EQ(spider.wounds[4].sprite.x, spider.wounds[5].sprite.x);
    EXPECT_EQ(spider.wounds[4].sprite.y, spider.wounds[5].sprite.y);

    SetFlag(u"GiantSpiderDefeated");
    int frames = 0;
    while (spider.bodySprite.GetAlpha(0) > 0 && frames < 60) {
        Step(spider);
        ++frames;
        EXPECT_LE(spider.wounds[0].sprite.GetAlpha(0), 0.85f * spider.bodySprite.GetAlpha(0) + 1e-6f);
        EXPECT_EQ(spider.legs[2].sprite.GetAlpha(0), spider.bodySprite.GetAlpha(0));
    }
    EXPECT_NEAR(frames, 18, 1);
}

// Back to front, each piece told by the corner and width of the picture part it shows:
// the head's wound shows all of its own picture.
TEST_F(GiantSpiderTest, DrawsItsPiecesBackToFront)
{
    spider.Setup();
    spider.lunge = 1; // the eyes shut
    spider.OpenWound();
    for (int i = 0; i < 20; ++i)
        Step(spider);
    const struct {
        const char* name;
        float u, v, width; // in the 1024-pixel picture
    } pieces[] = {
        {"shadow", 512, 640, 512}, {"body", 0, 256, 512},     {"leg 0", 0, 0, 160},      {"leg 1", 160, 0, 160},
        {"detail", 832, 128, 128}, {"head", 512, 256, 512},   {"wound", 0, 0, 1024},     {"eyelid 0", 832, 0, 32},
        {"eyelid 1", 864, 0, 32},  {"eyelid 2", 896, 0, 32},  {"fang 0", 832, 64, 64},   {"fang 1", 896, 64, 64},
        {"leg 4", 640, 0, 160},    {"leg 3", 480, 0, 160},    {"leg 2", 320, 0, 160},
    };
    std::vector<std::string> expected;
    for (const auto& piece : pieces)
        expected.push_back(piece.name);
    std::vector<std::string> order;
    for (const RecordingShaderManager::Draw& draw : driver.draws) {
        float u = 1, v = 1, right = 0;
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            const auto vertex = shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex + corner);
            u = std::min(u, vertex.u);
            v = std::min(v, vertex.v);
            right = std::max(right, vertex.u);
        }
        std::string name = "?";
        for (const auto& piece : pieces)
            if (std::fabs(u * 1024 - piece.u) < 0.5f && std::fabs(v * 1024 - piece.v) < 0.5f
                && std::fabs((right - u) * 1024 - piece.width) < 0.5f)
                name = piece.name;
        if (order.empty() || order.back() != name)
            order.push_back(name);
    }
    EXPECT_EQ(order, expected);
}

// Left alone, the spider lives on by chance: each eye blinks again 1 to 4 s after its last
// blink, the fangs snap again at once (one time in five) or 2 to 4 s later, the waving
// legs flurry again 3 to 6 s later at a new rate of 0.8 pi to 1.2 pi a second, and the
// other legs twitch again 2 to 8 s later. Played for 60 s under three seeds.
TEST_F(GiantSpiderTest, ItsBlinksSnapsFlurriesAndTwitchesComeAgainAfterTheirTimes)
{
    constexpr float frame = 1.0f / 30;
    const auto inRange = [](float value, float low, float high) { return value >= low - 1e-4f && value < high + 1e-4f; };
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        globalRng.Seed(seed);
        spider.Setup();
        std::int32_t blinks = 0, snaps = 0, flurries = 0, twitches = 0;
        for (float t = 0; t < 60; t += frame) {
            const float eyelid = spider.eyelids[0].timer, fang = spider.fangs[0].timer;
            float legTimers[GiantSpider::legCount];
            for (std::int32_t i = 0; i < GiantSpider::legCount; ++i)
                legTimers[i] = spider.legs[i].timer;
            Step(spider, frame);
            if (spider.eyelids[0].timer > eyelid) {
                ++blinks;
                EXPECT_TRUE(inRange(spider.eyelids[0].timer, 1, 4)) << spider.eyelids[0].timer << " at " << t << " s";
            }
            if (spider.fangs[0].timer < fang) {
                ++snaps;
                EXPECT_TRUE(spider.fangs[0].timer == 0 || inRange(spider.fangs[0].timer, -4, -2))
                    << spider.fangs[0].timer << " at " << t << " s";
            }
            for (std::int32_t i = 0; i < GiantSpider::legCount; ++i) {
                const GiantSpiderPart& leg = spider.legs[i];
                if (leg.timer >= legTimers[i])
                    continue;
                SCOPED_TRACE("leg " + std::to_string(i) + " at " + std::to_string(t) + " s");
                if (i == 1 || i == 2) {
                    ++flurries;
                    EXPECT_TRUE(inRange(leg.timer, -6, -3)) << leg.timer;
                    EXPECT_TRUE(inRange(leg.rate, 0.8f * pi, 1.2f * pi)) << leg.rate;
                } else {
                    ++twitches;
                    EXPECT_TRUE(inRange(leg.timer, -8, -2)) << leg.timer;
                }
            }
        }
        EXPECT_GE(blinks, 12);
        EXPECT_GE(snaps, 12);
        EXPECT_GE(flurries, 14);
        EXPECT_GE(twitches, 15);
    }
}

// The spider alone through its breathing, rocking, blinks, snaps, flurries and twitches,
// until every leg has twitched again (within 8.3 s); then the battle's part: a wound, a
// rear and back, the jump to the other side risen from the floor, then the defeat.
TEST_F(GiantSpiderTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/giantspider.draws", "GiantSpider");
    driver.course = &course;
    const auto run = [&](float seconds) {
        for (long i = std::lround(seconds / EffectDriver::frameSeconds); i > 0; --i)
            Step(spider);
    };
    spider.Setup();
    run(0.5f);
    course.PassUnseen(6, 0.5f);
    run(9.5f);
    course.PassUnseen(0, 0.1f);
    course.Note("wound");
    spider.OpenWound();
    run(0.5f);
    course.Note("rear");
    spider.lunge = 1;
    run(0.3f);
    course.Note("settle");
    spider.lunge = 0;
    run(0.3f);
    course.Note("mirrored, risen 48");
    spider.mirrored = true;
    spider.offset.Set(0, -48, 0);
    run(0.5f);
    course.Note("defeated");
    SetFlag(u"GiantSpiderDefeated");
    for (int i = 0; i < 60 && spider.bodySprite.GetAlpha(0) > 0; ++i)
        Step(spider);
    ASSERT_EQ(spider.bodySprite.GetAlpha(0), 0);
    run(0.2f);
    course.Check();
}

} // namespace
