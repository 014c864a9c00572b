/*
 * Drives a ParticleEmitter with hand-picked time steps and compares its counts, ages, draw list
 * and sprite with values worked out beforehand. A stub shader takes the place of the real one in
 * most tests: it gives new particles a scripted life, depth and child emitters, and counts the
 * calls the emitter makes to it. A test sets shaders first, then adds particles or sources, then
 * calls Update, which steps the groups, rebuilds the draw list and prepares the sprite; Render
 * then puts draws into the recording shader manager. The last test runs two real shaders together
 * and compares the draws with a recorded course.
 */
#include "Engine/particleemitter.h"
#include "Engine/particleseeds.h"
#include "Engine/particleshader.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/raisefilter.h"
#include "support/recordingshadermanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The numbers in the tests rest on a step of 1/60 s: a source of 30 per second owes half a
// particle per step, one of 60 a whole particle, one of 120 two.
constexpr float step = ParticleEmitter::stepSeconds;

// Particles of a fixed life at given depths, with the same child emitters each; ages and
// runs the child timers as the shader contract asks, and counts its calls.
class StubShader : public IParticleShader {
public:
    // Has no grid until a test sets one; counting, ageing and sorting do not need a picture.
    ImageInfo image{};
    // Far longer than the time the tests run for, so particles die only where a test sets a
    // shorter life.
    float life = 100;
    // Handed out in turn to new particles and started over at the end; when empty, the depth is
    // left as it was.
    std::vector<float> depths;
    std::size_t nextDepth = 0;
    std::vector<ChildEmitterState> children;
    // Preset of the second pass; 0 means that no glow vertices are made.
    std::int32_t glowBlend = 0;
    std::function<void(Particle&)> onInit; // dresses every new particle
    int inits = 0;
    int updates = 0;
    int verticesSeen = 0;
    // No step has this length, so a shader that was not updated can be told from one updated with
    // a step of 0.
    float lastDt = -1;

    const ImageInfo* GetImage() override { return &image; }
    std::int32_t GetBlend(std::int32_t pass) override { return pass == 0 ? 3 : glowBlend; }
    // The child is set up like any new particle, so it also counts in inits and takes the next
    // depth; the parent's drawn position is then added on top.
    void InitChild(const Particle* parent, Particle* child) override
    {
        InitParticle(child);
        // InitParticle has just copied the child emitters in. Left there, a child born into its
        // parent's own group would spawn children in turn and upset the expected counts.
        child->childCount = 0; // children spawn nothing
        child->position += parent->DrawnPosition();
    }
    void InitParticle(Particle* p) override
    {
        ++inits;
        p->life = life;
        if (!depths.empty())
            p->position.z = depths[nextDepth++ % depths.size()];
        // The copy does not check for room, so a test must list no more children than p->children
        // can hold.
        p->childCount = static_cast<std::int32_t>(children.size());
        std::copy(children.begin(), children.end(), p->children);
        if (onInit)
            onInit(*p);
    }
    void UpdateParticle(Particle* p, float dt) override
    {
        ++updates;
        lastDt = dt;
        // Capped, so the last step ends exactly at life however long it is.
        p->age = std::min(p->age + dt, p->life);
        // Timers stand still while a delayed particle waits and also on a step that ends at age 0.
        // They take the whole step once the age is above 0.
        if (p->age > 0)
            for (std::int32_t k = 0; k < p->childCount; ++k)
                p->children[k].timer += dt;
    }
    void GetRenderParams(const Particle* p, ParticleRenderParams* out) override { p->FillRenderParams(out); }
    void OnVertices(Particle*, Sprite*) override { ++verticesSeen; }
};

// A grid laid out for the picture size, without textures.
struct Grid : TextureGrid {
    Grid(std::int32_t pictureWidth, std::int32_t pictureHeight)
    {
        BuildSlices(pictureWidth, pictureHeight);
        width = pictureWidth;
        height = pictureHeight;
    }
};

// Each test gets a new emitter, stub and recorder, so counters and draws start from zero.
class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitterTest()
    {
        // The members below are built before this body runs, so the fixture's own emitter exists
        // before the seed is fixed. A test that depends on particular random draws therefore makes
        // its own emitter or shaders.
        ParticleSeedHook::Fix(5);
        // The sprite's vertices go into the buffer under this key, and the drawing tests read them
        // back from it, so it must exist before the first Update.
        shaders.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 16384, 4);
    }

    // Reads the depths in drawing order. It asks for the drawn position, which includes the
    // offsets a shader keeps beside the plain position.
    static std::vector<float> DrawnDepths(const ParticleEmitter& emitter)
    {
        std::vector<float> depths;
        for (std::int32_t i = 0; i < emitter.drawList.count; ++i)
            depths.push_back(emitter.drawList[i]->DrawnPosition().z);
        return depths;
    }

    RecordingShaderManager shaders; // before the emitter, whose sprite draws through it
    // Members are destroyed in reverse order, so the emitter goes before the shader it points to.
    StubShader shader;
    ParticleEmitter emitter;
};

// The part of a particle still owed must carry over between steps: the first step owes 0.5 and
// makes none, the second reaches 1 and makes one, and 60 steps make 30. Dropping the fraction
// would emit nothing at all.
TEST_F(ParticleEmitterTest, SourceOf30PerSecondEmits30In60Steps)
{
    emitter.SetShader(0, &shader);
    // The two components are the ends of the range a rate is drawn from; equal ends fix it.
    const Vector2 rate{30, 30};
    const Vector2 noDelay{0, 0};
    emitter.AddSource(0, &rate, &noDelay);
    std::vector<std::int32_t> counts;
    for (int i = 0; i < 60; ++i) {
        emitter.Update(step);
        counts.push_back(emitter.GetParticleCount());
    }
    EXPECT_EQ(counts.back(), 30);
    EXPECT_EQ(counts[0], 0) << "half a particle is carried";
    EXPECT_EQ(counts[1], 1);
}

// One particle lives through all the cases, so the stub's update count equals the number of steps
// taken.
TEST_F(ParticleEmitterTest, StepsTakenByUpdateAndAdvance)
{
    emitter.SetShader(0, &shader);
    emitter.AddParticle(0, 0);
    struct Case {
        const char* name;
        std::function<void()> run;
        int steps;
        // Compared exactly with the last dt the shader received.
        float stepLength;
        float remainder;
    };
    // Three steps of 1/60 s come to slightly more than 0.05f in float, so the second case takes
    // two steps and keeps almost a whole one. Four steps of 0.022 s use 0.088 s of the 0.1 s and
    // leave 0.012 s.
    const Case cases[] = {
        {"less than a step: one step of 0", [&] { emitter.Update(0.01f); }, 1, 0, 0.01f},
        {"0.05 s: two steps and the rest", [&] { emitter.Update(0.05f); }, 2, step, 0.05f - 2 * step},
        {"advance 0.1 s: four steps of 0.022", [&] { emitter.Advance(0.1f); }, 4, 0.022f, 0.1f - 4 * 0.022f},
    };
    for (const Case& c : cases) {
        // The cases share one emitter. The 0.01 s left by the first would turn the second into
        // 0.06 s, which is three steps instead of two.
        emitter.timeAccumulator = 0;
        shader.updates = 0;
        c.run();
        EXPECT_EQ(shader.updates, c.steps) << c.name;
        EXPECT_EQ(shader.lastDt, c.stepLength) << c.name;
        EXPECT_NEAR(emitter.timeAccumulator, c.remainder, 1e-6f) << c.name;
        // What is left over must be less than one step. After a step of 0 the bound is the normal
        // step length, as nothing can be below 0.
        EXPECT_LT(emitter.timeAccumulator, c.stepLength > 0 ? c.stepLength : step) << c.name;
        EXPECT_TRUE(emitter.stepped) << c.name;
    }
}

// Time shorter than a step waits in the accumulator, yet a pass with dt 0 still runs and rebuilds
// the draw list. Rebuilding without emptying the list first would show the particle twice after
// the second call.
TEST_F(ParticleEmitterTest, ShortUpdateAgesNothingButListsAgain)
{
    emitter.SetShader(0, &shader);
    emitter.AddParticle(0, 0);
    emitter.Update(0.001f);
    ASSERT_EQ(emitter.drawList.count, 1);
    EXPECT_EQ(emitter.drawList[0]->age, 0);
    emitter.Update(0.001f);
    ASSERT_EQ(emitter.drawList.count, 1) << "the list is rebuilt, not added to";
    EXPECT_EQ(emitter.drawList[0]->age, 0);
    emitter.Advance(0.001f);
    EXPECT_EQ(emitter.drawList[0]->age, 0);
}

// A delay is kept as a negative age: 0.5 s starts at -0.5, and 30 steps of 1/60 s bring it to 0,
// the first age at which the particle is listed. It counts as a particle all the while.
TEST_F(ParticleEmitterTest, DelayedParticleIsNeverListedEarly)
{
    emitter.SetShader(0, &shader);
    emitter.AddParticle(0, 0.5f);
    // Stays -1 if the particle is not listed within 40 steps, which fails the last check.
    int listedAt = -1;
    for (int i = 1; i <= 40 && listedAt < 0; ++i) {
        emitter.Update(step);
        ASSERT_EQ(emitter.GetParticleCount(), 1);
        // The list is indexed by node number, not by position, so the first particle is reached
        // through head.
        const Particle& p = emitter.groups[0].particles[emitter.groups[0].particles.head];
        EXPECT_EQ(emitter.drawList.count == 1, p.age >= 0) << "step " << i << " age " << p.age;
        if (emitter.drawList.count == 1)
            listedAt = i;
    }
    EXPECT_EQ(listedAt, 30);
}

// Larger z is farther away and is drawn first; particles of equal depth keep the order in which
// they entered.
TEST_F(ParticleEmitterTest, DepthSortDrawsFarthestFirstAndKeepsTies)
{
    emitter.SetShader(0, &shader);
    shader.depths = {10, 30, 20, 30, 10};
    for (int i = 0; i < 5; ++i)
        emitter.AddParticle(0, 0);
    emitter.Update(step);
    EXPECT_EQ(DrawnDepths(emitter), (std::vector<float>{10, 30, 20, 30, 10})) << "unsorted: entry order";

    emitter.SetDepthSort(true);
    emitter.Update(step);
    EXPECT_EQ(DrawnDepths(emitter), (std::vector<float>{30, 30, 20, 10, 10}));
    // The two particles at depth 30 look the same by depth alone, so their addresses are kept to
    // show which is which after the next Update. This needs particles to stay where they are when
    // more are added.
    const Particle* firstThirty = emitter.drawList[0];
    const Particle* secondThirty = emitter.drawList[1];
    // Particles starting in the second step of an Update go into the list the first built.
    shader.depths = {25, 5};
    // Five depths were handed out before, and 5 % 2 would start the new pair at 5 instead of 25.
    shader.nextDepth = 0;
    // The age goes from -1.5 steps to -0.5 and then to 0.5, so the particle starts in the second
    // of the two steps that the Update below takes. It must then be inserted at its place in the
    // sorted list: 25 goes between 30 and 20, and 5 to the end.
    emitter.AddParticle(0, step * 1.5f);
    emitter.AddParticle(0, step * 1.5f);
    emitter.Update(step * 2.5f);
    EXPECT_EQ(DrawnDepths(emitter), (std::vector<float>{30, 30, 25, 20, 10, 10, 5}));
    EXPECT_EQ(emitter.drawList[0], firstThirty);
    EXPECT_EQ(emitter.drawList[1], secondThirty);
}

// With a burst of 5 and a rate of 0, children appear just when the parent dies. A life of 0.1 s is
// six steps of 1/60 s, and the five children are there after the same Update that removes the
// parent.
TEST_F(ParticleEmitterTest, BurstAtDeathOnly)
{
    StubShader children;
    emitter.SetShader(0, &shader);
    emitter.SetShader(1, &children);
    shader.life = 0.1f;
    // The values are group, burst, rate and timer.
    shader.children = {ChildEmitterState{1, 5, 0, 0}};
    emitter.AddParticle(0, 0);
    int died = -1;
    for (int i = 1; i <= 10; ++i) {
        emitter.Update(step);
        if (emitter.GetGroupParticleCount(0) == 0 && died < 0)
            died = i;
        EXPECT_EQ(emitter.GetGroupParticleCount(1), died < 0 ? 0 : 5) << "step " << i;
    }
    EXPECT_EQ(died, 6);
}

// Groups are walked in rising order, so a child's first step depends on where its group lies: a
// group still to come steps it in this pass, a group already walked does so in the next one. The
// parent sits in the middle group to show all three cases at once.
TEST_F(ParticleEmitterTest, ChildrenAtARateAndTheirFirstStep)
{
    StubShader lower, higher;
    emitter.SetShader(0, &lower);
    emitter.SetShader(1, &shader);
    emitter.SetShader(2, &higher);
    // 60 per second from the start: one child into each group every step.
    shader.children = {ChildEmitterState{2, 0, 60, 0}, ChildEmitterState{0, 0, 60, 0}, ChildEmitterState{1, 0, 60, 0}};
    emitter.AddParticle(1, 0);
    emitter.Update(step);
    ASSERT_EQ(emitter.GetGroupParticleCount(2), 1);
    ASSERT_EQ(emitter.GetGroupParticleCount(0), 1);
    ASSERT_EQ(emitter.GetGroupParticleCount(1), 2);
    // New particles go to the tail, so the parent stays at the head and its child follows it.
    const Particle& sameGroupChild = emitter.groups[1].particles[emitter.groups[1].particles.tail];
    EXPECT_EQ(sameGroupChild.age, step) << "reached later in the walk of its own group, with the whole step";
    const Particle& higherChild = emitter.groups[2].particles[emitter.groups[2].particles.head];
    const Particle& lowerChild = emitter.groups[0].particles[emitter.groups[0].particles.head];
    EXPECT_EQ(higherChild.age, 0) << "made at -step and stepped in the same pass";
    EXPECT_EQ(higher.updates, 1);
    EXPECT_EQ(lowerChild.age, 0) << "its group was walked already";
    EXPECT_EQ(lower.updates, 0);
    EXPECT_EQ(emitter.drawList.count, 3) << "the parent and the two stepped children";
    EXPECT_EQ(higherChild.position.z, 0);

    const Particle& parent = emitter.groups[1].particles[emitter.groups[1].particles.head];
    // The timer gained one step, and one child at 60 per second used up 1/60 s of it. Without that
    // deduction, the next step would spawn the same child again.
    EXPECT_NEAR(parent.children[0].timer, 0, 1e-6f) << "the spawned fraction leaves the timer";
}

// The three calls raise with the same function name and message, so the place at the end of the
// record is what tells them apart.
TEST_F(ParticleEmitterTest, ShaderlessGroupsRaise)
{
    struct Case {
        const char* name;
        std::function<void(ParticleEmitter&)> call;
        const char* expected;
    };
    // Setting a shader for group 1 also creates group 0 without one, so the first and third cases
    // meet a group with no shader, while group 3 does not exist at all.
    const Case cases[] = {
        {"AddParticle", [](ParticleEmitter& e) { e.AddParticle(0, 0); }, "particle:36"},
        {"AddParticleAt beyond the groups",
         [](ParticleEmitter& e) {
             const Vector3 at{1, 2, 3};
             e.AddParticleAt(3, &at, 0);
         },
         "particle:52"},
        {"SetParticlePositions", [](ParticleEmitter& e) { e.SetParticlePositions(0, 1, 2, 3); }, "particle:227"},
    };
    // EXPECT_EXIT runs the block in a child process. The exception filter is installed there,
    // prints the raised record and ends the process, and the test process keeps its own filter.
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
                ParticleEmitter e;
                e.SetShader(1, &shader);
                c.call(e);
            },
            testing::ExitedWithCode(raisedExitCode),
            std::string("raised 0xE0000001 ParticleEmitter::AddParticle > Invalid shader @ Source/Engine/") +
                c.expected)
            << c.name;
}

// One emitter is taken through its bookkeeping calls in sequence, and later checks depend on what
// earlier calls left behind.
TEST_F(ParticleEmitterTest, SourcesGroupsAndReset)
{
    // Setting group 2 creates groups 0 and 1 as well, with null shaders.
    emitter.SetShader(2, &shader);
    ASSERT_EQ(emitter.groups.count, 3);
    EXPECT_EQ(emitter.groups[0].shader, nullptr);
    const Vector2 rate{10, 20};
    const Vector2 delay{0, 0};
    const Vector3 offset{5, 6, 7};
    emitter.AddSource(2, &rate, &delay);
    emitter.AddSourceAt(1, &offset, &rate, &delay);
    emitter.AddSource(2, &rate, &delay);
    // A source is accepted for a group without a shader, and even for group -1; the group is not
    // checked when the source is added.
    emitter.AddSource(-1, &rate, &delay);
    EXPECT_EQ(emitter.GetSourceCount(), 4);
    EXPECT_EQ(emitter.CountSources(2), 2);
    for (std::int32_t i = 0; i < emitter.sources.count; ++i) {
        EXPECT_GE(emitter.sources[i].rate, 10);
        EXPECT_LE(emitter.sources[i].rate, 20);
    }
    // There are four sources, so index 7 is ignored.
    emitter.SetSourceOffset(7, &offset);
    emitter.SetSourceOffset(0, &offset);
    EXPECT_EQ(emitter.sources[0].offset.y, 6);
    // Both sources of group 2 go, and the other two close up in their old order.
    emitter.RemoveSources(2);
    ASSERT_EQ(emitter.GetSourceCount(), 2);
    EXPECT_EQ(emitter.sources[0].group, 1);
    EXPECT_EQ(emitter.sources[1].group, -1);

    emitter.AddParticleAt(2, &offset, 0);
    EXPECT_EQ(emitter.groups[2].particles[emitter.groups[2].particles.head].position.x, 5);
    emitter.SetParticlePositions(2, 1, 1, 1);
    EXPECT_EQ(emitter.groups[2].particles[emitter.groups[2].particles.head].position.x, 1);
    emitter.SetGroupAlpha(2, 0.5f);
    // Setting the alpha of a group that does not exist does nothing and creates no group; reading
    // it gives 0.
    emitter.SetGroupAlpha(9, 0.5f);
    EXPECT_EQ(emitter.GetGroupAlpha(2), 0.5f);
    EXPECT_EQ(emitter.GetGroupAlpha(9), 0);
    emitter.SetAllGroupOffsets(1, 2, 3);
    emitter.SetGroupOffset(0, 4, 4, 4);
    EXPECT_EQ(emitter.groups[2].offset.z, 3);
    EXPECT_EQ(emitter.groups[0].offset.z, 4);
    EXPECT_EQ(emitter.GetGroupParticleCount(9), 0);

    // The two sources left belong to groups that cannot make particles. At 20 per second at most
    // they owe no more than a third of a particle after one step, so neither tries to emit.
    emitter.Update(step);
    emitter.Reset();
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    EXPECT_EQ(emitter.GetSourceCount(), 0);
    EXPECT_EQ(emitter.GetGroupAlpha(2), 1);
    EXPECT_EQ(emitter.groups[2].offset.z, 0);
    EXPECT_EQ(emitter.timeAccumulator, 0);
    EXPECT_FALSE(emitter.stepped);
    // Reset clears particles, sources, alphas and offsets but keeps groups and their shaders, so a
    // particle can be added without setting the shader again.
    emitter.AddParticle(2, 0);
    EXPECT_EQ(emitter.GetGroupParticleCount(2), 1) << "the shader stayed";
    emitter.KillGroup(5);
    emitter.KillGroup(2);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}

// Two sources on the emitter's own generator seeded with 5: A at 30 per second emits
// every second step, B at 120 two particles every step. The MT19937 draws of seed 5
// as fractions are 0.2219932, 0.0551801, 0.8707323, 0.8313279, 0.2067192, 0.3637369,
// 0.9186109, 0.9794450, 0.4884112, 0.0898210. Draws 1 and 2 are the rates of A and B
// as they are added; step 1: A owes half a particle and draws nothing, B draws its
// rate (3) and two delays (4, 5); step 2: A draws its rate (6) and a delay (7), B its
// rate (8) and two delays (9, 10).
TEST_F(ParticleEmitterTest, SourcesDrawTheirRateThenOneDelayPerParticle)
{
    ParticleEmitter seeded; // made after the seed was fixed
    seeded.SetShader(0, &shader);
    const Vector2 everySecondStep{30, 30};
    const Vector2 twicePerStep{120, 120};
    // Over a range from 0 to 1, the drawn fraction is the delay itself.
    const Vector2 delay{0, 1};
    seeded.AddSource(0, &everySecondStep, &delay);
    seeded.AddSource(0, &twicePerStep, &delay);
    seeded.Update(step);
    seeded.Update(step);

    // Each particle starts at minus its delay and is stepped from the step that made it.
    const struct {
        // Taken from draws 4, 5, 7, 9 and 10, in the order the particles were made.
        float delay;
        int steps;
    } expected[] = {{0.8313279f, 2}, {0.2067192f, 2}, {0.9186109f, 1}, {0.4884112f, 1}, {0.0898210f, 1}};
    std::vector<float> ages;
    const MemObjList<Particle>& list = seeded.groups[0].particles;
    for (std::int32_t node = list.head; node != -1; node = list.node(node).next)
        ages.push_back(list[node].age);
    ASSERT_EQ(ages.size(), std::size(expected));
    // Ages grow while particles wait: the first is at -0.8313279 + 2/60 = -0.7979946.
    for (std::size_t k = 0; k < ages.size(); ++k)
        EXPECT_NEAR(ages[k], -expected[k].delay + expected[k].steps * step, 1e-6f) << "particle " << k;
    // Two draws while adding, three in the first step and five in the second. One more or one
    // fewer would shift all later random values.
    EXPECT_EQ(seeded.rng.GetDrawCount(), 10u);
}

// What one particle looks like: every field the drawing set-up passes on.
void Dress(Particle& p)
{
    p.flipX = true;
    p.colour = 0xFF204060;
    p.alpha = 0.8f;
    p.glowAlpha = 0.5f;
    p.size = 2;
    p.rotZ = 0.25f;
    p.phase = 0.5f;
}

// A group whose shader was taken away is still stepped: its particles age and die.
TEST_F(ParticleEmitterTest, GroupsWithoutAShaderStillAgeTheirParticles)
{
    StubShader other;
    other.onInit = Dress; // seen when drawn
    emitter.SetShader(0, &shader);
    emitter.SetShader(1, &other);
    // The age reaches one step, then two, and the third is capped at 2.5, where the particle dies.
    shader.life = 2.5f * step;
    emitter.AddParticle(0, 0);
    emitter.AddParticle(1, 0);
    // Taking the shader away leaves the particle in its group; from here on, the emitter has to
    // age it by itself.
    emitter.SetShader(0, nullptr);
    const Particle& orphan = emitter.groups[0].particles[emitter.groups[0].particles.head];

    emitter.Update(step);
    EXPECT_EQ(orphan.age, step);
    EXPECT_EQ(other.updates, 1);
    EXPECT_EQ(emitter.drawList.count, 2);
    // Drops the draws recorded so far, so the count below covers this Render alone.
    shaders.draws.clear();
    emitter.Render();
    EXPECT_EQ(shaders.draws.size(), 1u) << "only the particle whose group has a shader";

    emitter.Update(step);
    EXPECT_EQ(emitter.GetGroupParticleCount(0), 1);
    emitter.Update(step);
    EXPECT_EQ(emitter.GetGroupParticleCount(0), 0) << "its life was reached";
    EXPECT_EQ(emitter.GetGroupParticleCount(1), 1);
}

// Render is not called here: Update alone sets up the sprite, commits its instance and shows it to
// the shader. The particle sits at the origin, so the sprite's position is the group offset.
TEST_F(ParticleEmitterTest, DrawingSetUpPassesTheParticleAndItsGroupToTheSprite)
{
    Grid grid(64, 32);
    // Eight frames of 16 x 16 in four columns and two rows, which fill the 64 x 32 grid.
    shader.image.Set(&grid, 0, 0, 16, 16, 8, 4, 2);
    shader.onInit = Dress;
    emitter.SetShader(0, &shader);
    emitter.SetGroupOffset(0, 100, 200, 3);
    emitter.SetGroupAlpha(0, 0.5f);
    emitter.AddParticle(0, 0);
    emitter.Update(step);

    const Sprite& sprite = emitter.sprite;
    EXPECT_EQ(sprite.grid, &grid);
    EXPECT_EQ(sprite.frame, PhaseToIndex(0.5f, 8));
    EXPECT_TRUE(sprite.flipX);
    EXPECT_EQ(sprite.anchorX, 0.5f);
    EXPECT_EQ(sprite.x, 100);
    EXPECT_EQ(sprite.y, 200);
    EXPECT_EQ(sprite.z, 3);
    EXPECT_EQ(sprite.scaleX, 2);
    EXPECT_EQ(sprite.rotation, 0.25f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(0), 0.4f) << "group alpha times particle alpha";
    EXPECT_EQ(sprite.blend[1], 0);
    const SpriteInstance& instance = sprite.instances[0];
    EXPECT_EQ(instance.firstVertex1, -1) << "no glow without a second-pass preset";
    const SpriteVertex corner = shaders.VertexAt<SpriteVertex>(sharedVertexKey, instance.firstVertex0);
    // The group's 0.5 times the particle's 0.8 is 0.4, and 0.4 * 255 = 102 = 0x66. This replaces
    // the colour's own top byte, FF, while 204060 passes through.
    EXPECT_EQ(corner.colour, 0x66204060u);
    EXPECT_EQ(shader.verticesSeen, 1) << "the shader sees the committed instance";
}

TEST_F(ParticleEmitterTest, GlowPassOnlyWithASecondPreset)
{
    shader.onInit = Dress;
    shader.glowBlend = 2;
    emitter.SetShader(0, &shader);
    emitter.AddParticle(0, 0);
    emitter.Update(step);
    const Sprite& sprite = emitter.sprite;
    EXPECT_EQ(sprite.blend[1], 2) << "the preset is set before the glow alpha";
    EXPECT_EQ(sprite.GetAlpha(1), 0.5f);
    const SpriteInstance& instance = sprite.instances[0];
    ASSERT_GE(instance.firstVertex1, 0);
    // The glow's alpha byte is the glow alpha times the particle alpha: 0.5 * 0.8 * 255 = 102.
    EXPECT_EQ(shaders.VertexAt<SpriteVertex>(sharedVertexKey, instance.firstVertex1).colour >> 24,
              static_cast<std::uint32_t>(0.5f * 0.8f * 255));
}

// The recorded state is the blend preset, 3 for the first pass and 2 for the glow. By default,
// each particle draws both passes before the next one follows.
TEST_F(ParticleEmitterTest, TwoPassDrawsEveryFirstPassBeforeAnySecond)
{
    shader.glowBlend = 2;
    shader.onInit = Dress;
    emitter.SetShader(0, &shader);
    emitter.AddParticle(0, 0);
    emitter.AddParticle(0, 0);
    emitter.Update(step);
    const auto statesDrawn = [&] {
        shaders.draws.clear();
        emitter.Render();
        std::vector<std::int32_t> states;
        for (const auto& draw : shaders.draws)
            states.push_back(draw.state);
        return states;
    };
    EXPECT_EQ(statesDrawn(), (std::vector<std::int32_t>{3, 2, 3, 2}));
    // Read while rendering, so the new order shows without another Update.
    emitter.twoPass = true;
    EXPECT_EQ(statesDrawn(), (std::vector<std::int32_t>{3, 3, 2, 2}));
}

// Sparks rise from a 40 x 20 box for 0.8 s, four a second, each living 1 s: fading in
// over its first fifth and out over its last, glowing in a second pass that fades over
// its life, and showing the four cells of its sheet in turn, a quarter of its life each.
// Each spark bursts into four embers as it dies, which fly apart, fall and fade in 0.4 s.
TEST_F(ParticleEmitterTest, DrawsItsCourse)
{
    ResourceLoader loader;
    ParticleShader0 sparks, embers; // made after the seed was fixed
    ParticleEmitter fountain;
    ImageInfo sheet;
    sheet.Set(AddFakeGrid(loader, "test.sparks", 128, 32), 0, 0, 32, 32, 4, 4, 1);
    sparks.SetImageInfo(&sheet);
    sparks.SetRectangle(40, 20, true);
    sparks.SetCenter(620, 590, 0);
    sparks.SetDirectionAngle(pi / 2, pi / 2);
    sparks.SetSpeed(100, 100);
    sparks.SetColors(0xFFFFC040, 0xFFFFC040);
    for (const CurveKey key : {CurveKey{0, 0}, CurveKey{0.2f, 1}, CurveKey{0.8f, 1}, CurveKey{1, 0}})
        sparks.AddAlphaKey(key.t, key.value);
    sparks.AddGlowKey(0, 0.5f);
    sparks.AddGlowKey(1, 0);
    sparks.AddPhaseKey(0, 0);
    sparks.AddPhaseKey(1, 1);
    // Group 1, no rate and a burst of exactly four.
    sparks.SetEmitter(ChildEmitter{1, false, 0, 0, 0, 0, 4, 4});
    ImageInfo ember;
    ember.SetWholeTexture(AddFakeGrid(loader, "test.ember", 16, 16));
    embers.SetImageInfo(&ember);
    embers.SetRectangle(0, 0, true);
    embers.SetLife(0.4f, 0.4f);
    embers.SetDirectionAngle(0, 2 * pi);
    embers.SetSpeed(80, 80);
    embers.SetColors(0xFFFF6020, 0xFFFF6020);
    embers.SetAcceleration(0, 0, 200, 200);
    embers.AddAlphaKey(0, 1);
    embers.AddAlphaKey(1, 0);
    fountain.SetShader(0, &sparks);
    fountain.SetShader(1, &embers);
    const Vector2 rate{4, 4};
    const Vector2 noDelay{0, 0};
    DrawCourse course(shaders, "Engine/records/particleemitter.draws", "ParticleEmitter");
    course.Note("source of 4 sparks a second");
    fountain.AddSource(0, &rate, &noDelay);
    // At 4 per second a spark comes every 15 steps, so three exist when the source is removed
    // after 48. The last is born near step 45, lives 60 steps and leaves embers for 24 more, so
    // everything is gone by about step 129, well within the 150 frames.
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 48) {
            course.Note("source removed");
            fountain.RemoveSources(0);
        }
        fountain.Update(step);
        fountain.Render();
        course.Frame(shaders.draws, step);
        shaders.Flush();
    }
    EXPECT_EQ(fountain.GetParticleCount(), 0);
    course.Check();
}

} // namespace
