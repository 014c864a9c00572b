/*
 * Plays the phoenix battle in fixed frames and checks its timeline, its answers to dropped items,
 * its drawing order and its fades. Flags and finished interactions go into the game state first,
 * then Load picks the starting state from them, and Frame updates, draws and steps the sound
 * together. Tests either let the fireballs fly or put them at a chosen screen point and depth with
 * Place, then drop a crystal there through UseItem. A won fight runs on through the bursts, the
 * pause, the shattering and the falling feather, which the helpers follow by waiting or by polling
 * a condition.
 */
#include "Game/battles/phoenixdragon.h"

#include "Game/battles/support/screenview.h"
#include "Game/effects/support/particletravel.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"
#include "Strevan/Common/mathutil.h"
#include "support/drawnpictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The measure for depths in these tests: a fireball nearer than 0.6 of it (24000) can be picked,
// and one beyond 1.2 of it (48000) counts as behind the dragon.
constexpr float dragonDepth = 40000;

// The guardian clearing's phoenix battle: the fight on the crystal's drop area, the
// feather to pick up, and the flags it reads and sets made known.
class PhoenixDragonTest : public SetPieceFixture {
protected:
    PhoenixDragon battle;
    // Every pixel of this 8 by 8 mask is set. The held items made by Item all point to it,
    // whatever their name.
    MaskResource* crystalMask = nullptr;
    // Twenty frames a second. Many tolerances below are one or two of these steps, so a longer
    // step would loosen them.
    float step = 0.05f;
    Draws drawn; // of the last frame

    // Pictures, sounds and flags are made known before any test loads the battle. The battle zone
    // runs from x 330 to 930 and y 0 to 480, so drops at (630, 360) and (400, 460) lie inside it
    // and one at (630, 600) does not. The location is entered here because the interactions belong
    // to it.
    PhoenixDragonTest()
    {
        AddGrid("nav.phoenixdragon", 1024, 1024);
        AddGrid("nav.featherfall", 96, 128);
        AddGrid("nav.feather", 96, 128);
        AddGrid("nav.firewall", 256, 64);
        for (const char* name : {"fire8", "nav.frost8", "spark", "cloud4"})
            AddGrid(name, 64, 64);
        AddGrid("splatter", 1024, 512);
        AddGrid("nav.glassshards", 512, 256);
        AddSound("sfx.phoenixappear", 2);
        for (const char* name : {"sfx.fireballice", "sfx.phoenixhit", "sfx.phoenixexplode"})
            AddSound(name, 0.2);
        crystalMask = AddMask("inv_icecrystal", 8, 8, std::vector<std::uint8_t>(64, 255));
        LoadWithFlags("<guardian type=\"nav\" path=\"Bonus/Nav/Guardian\">"
                      "<guardian_phoenix type=\"action\" class=\"Action_PhoenixDragon\">"
                      "<interaction name=\"Battle\" type=\"custom\">"
                      "<zone x=\"330\" y=\"0\" width=\"600\" height=\"480\"/></interaction>"
                      "<interaction name=\"TakeFeather\" type=\"click\">"
                      "<requires lock=\"true\" event=\"PhoenixFeatherFallen\"/>"
                      "<zone x=\"579\" y=\"521\" width=\"100\" height=\"100\"/><award inventory=\"gem\"/></interaction>"
                      "<interaction name=\"Defeated\" type=\"event\" event=\"PhoenixDefeated\"/>"
                      "</guardian_phoenix></guardian>",
                      {"DeathOrbReleased", "PhoenixDefeated", "BogTentaclesRemoved"});
        state.NextLocation(WideString(u"guardian"));
        state.CommitNavigation();
    }

    // Flags must be set before this call to resume a fight: with DeathOrbReleased already set the
    // battle loads as stateResumed, otherwise it waits and plays the whole appearance once the
    // flag comes.
    void Load() { battle.Load(WideString(u"guardian_phoenix"), nullptr); }

    void Frame(float seconds)
    {
        // The buffers are locked for Update alone and unlocked again before anything is drawn.
        shader.LockVertexBuffers();
        battle.Update(seconds);
        shader.UnlockVertexBuffers();
        if (battle.IsActive()) {
            RenderKeepingTransforms(shader, battle);
            battle.RenderOverlay();
            battle.RenderHelpText();
        }
        // Copied before Flush, so a test can still read the frame's draws after Frame has
        // returned.
        drawn = shader.draws;
        shader.Flush();
        sound.Step(seconds);
    }
    void Wait(float seconds)
    {
        // Half a step is taken off the limit so that rounding in the sum cannot add or lose a
        // frame: 0.4 s stops at 0.375, after the frames at 0 to 0.35, which are eight.
        for (float t = 0; t < seconds - step / 2; t += step)
            Frame(step);
    }

    HeldItem Item(const char16_t* name, float x, float y) const { return HeldItem{WideString(name), crystalMask, x, y}; }
    HeldItem Crystal(float x, float y) const { return Item(u"inv_icecrystal", x, y); }

    Vector3 World(float x, float y, float depth) const
    {
        // The inverse of ProjectToScreen: it finds the point that the camera shows at this pixel
        // and depth, so it holds for the camera as it stands now.
        Vector3 p{x, y, depth};
        battle.camera.UnprojectToWorld(p);
        return p;
    }

    // The fireball flies in front of the dragon at (x, y) on the screen, at that depth.
    void Place(std::int32_t i, float x, float y, float depth)
    {
        // The state is forced, whatever the fireball was doing, since a drop does not hit one that
        // is still dormant or armed.
        battle.targets[i].targetState = PhoenixDragonItem::orbiting;
        battle.targets[i].position = World(x, y, depth);
    }

    // Each fireball in turn but the last spared set before the dragon and hit there; the last answer.
    std::int32_t HitAll(std::int32_t spared = 0)
    {
        std::int32_t result = 0;
        for (std::int32_t i = 0; i < battle.targets.count - spared; ++i) {
            // Relies on the order of the states: hit and those after it compare as not less, so a
            // fireball already struck is not put back into orbit and hit twice.
            if (battle.targets[i].targetState >= PhoenixDragonItem::hit)
                continue;
            // 0.4 of the dragon's depth is 16000, well in front of the picking line at 24000, and
            // the crystal lands on the same pixel.
            Place(i, 630, 360, 0.4f * dragonDepth);
            result = battle.UseItem(Crystal(630, 360));
        }
        // Stays 0 when no fireball was left to hit.
        return result;
    }

    bool Shaking()
    {
        // The plain view has scale 1 and shift 0; a difference in either counts as shaking.
        const Matrix4& screen = shader.GetTransform(2);
        return screen.m11 != 1 || screen.m41 != 0;
    }
    // A frame after the plain view is put back, as the frame loop does.
    void FrameLooking(float seconds)
    {
        // Without this, a transform left by an earlier frame would still read as shaking after the
        // shake had ended.
        shader.SetScreenTransform(0, 0, 1, 1);
        Frame(seconds);
    }
    // Frames of the step until the condition holds; false when it does not within the limit.
    template <class Done> bool FramesUntil(Done done, float limit = 20, bool looking = false)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is asked once more for the result, which tells success from a spent limit, so it must
        // not change anything.
        for (float t = 0; t < limit && !done(); t += step)
            looking ? FrameLooking(step) : Frame(step);
        return done();
    }
    bool FirstBurst() const { return battle.targets[0].targetState == PhoenixDragonItem::burst; }
};

// Pins down the limits of picking. The depth must be strictly less than 24000: at the line nothing
// is picked, one unit nearer is. The reach ends between 95 and 97 pixels. A pointer at 640 is 10
// pixels from both 630 and 650, so there the depth decides and 10000 beats 12000; at equal depths
// the lower index wins.
TEST_F(PhoenixDragonTest, PicksTheNearestOrbitingFireballInReachInFront)
{
    const float near = 0.6f * dragonDepth;
    const struct {
        const char* name;
        std::vector<Vector3> fireballs; // screen x, y and depth
        float x;                        // of the pointer, y 360
        std::int32_t picked;
    } cases[] = {
        {"at the line", {{630, 360, near}}, 630, -1},
        {"just in front", {{630, 360, near - 1}}, 630, 0},
        {"95 px off", {{630, 360, 10000}}, 725, 0},
        {"97 px off", {{630, 360, 10000}}, 727, -1},
        {"two in reach", {{630, 360, 12000}, {650, 360, 10000}}, 640, 1},
        {"two as near", {{630, 360, 10000}, {650, 360, 10000}}, 640, 0},
    };
    SetFlag(u"DeathOrbReleased");
    Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the fireballs placed by the previous case out of orbit, so that they cannot be
        // picked in this one.
        for (std::int32_t i = 0; i < battle.targets.count; ++i)
            battle.targets[i].targetState = PhoenixDragonItem::armed;
        for (std::size_t i = 0; i < c.fireballs.size(); ++i)
            Place(static_cast<std::int32_t>(i), c.fireballs[i].x, c.fireballs[i].y, c.fireballs[i].z);
        EXPECT_EQ(battle.PickTarget(c.x, 360), c.picked);
        // The cursor's answer must agree with the picker, or it would promise a drop that does
        // nothing.
        EXPECT_EQ(battle.CanUseItem(Crystal(c.x, 360)), c.picked >= 0);
    }
}

// Four answers are told apart: a wrong item is rejected, a crystal outside the zone is not taken,
// one inside it is kept in hand while the fight goes on, and the hit that wins the fight accepts
// it.
TEST_F(PhoenixDragonTest, AnswersEachDrop)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    Frame(step); // the fight
    ASSERT_EQ(battle.state, PhoenixDragon::stateFight);
    // Stops the fireballs from orbiting, so the one placed next is the only one a drop can reach.
    for (std::int32_t i = 0; i < battle.targets.count; ++i)
        battle.targets[i].targetState = PhoenixDragonItem::armed;
    Place(0, 630, 360, 10000);
    EXPECT_EQ(battle.UseItem(Item(u"gem", 630, 360)), dropRejected);
    EXPECT_EQ(battle.UseItem(Crystal(630, 600)), dropNotTaken) << "below the zone";
    // Inside the zone, but 230 pixels to the side of the fireball at x 630, far beyond the reach.
    EXPECT_EQ(battle.UseItem(Crystal(400, 460)), dropKeptInHand) << "nothing in reach";
    EXPECT_EQ(battle.targets[0].targetState, PhoenixDragonItem::orbiting);
    EXPECT_EQ(battle.UseItem(Crystal(630, 360)), dropKeptInHand);
    EXPECT_EQ(battle.targets[0].targetState, PhoenixDragonItem::hit);
    EXPECT_TRUE(Playing("sfx.fireballice"));
    // Fireball 0 is already hit and the last is spared, so this strikes 1 to 6 and makes seven in
    // all.
    EXPECT_EQ(HitAll(1), dropKeptInHand) << "the seventh";
    EXPECT_FALSE(Interaction(u"guardian_phoenix", u"Battle").done);
    EXPECT_EQ(HitAll(), dropAccepted) << "the eighth";
    EXPECT_TRUE(Interaction(u"guardian_phoenix", u"Battle").done);
    // With the fight won, a crystal in the zone is accepted even where there is no fireball to
    // hit.
    EXPECT_EQ(battle.UseItem(Crystal(400, 460)), dropAccepted);
    EXPECT_TRUE(Interaction(u"guardian_phoenix", u"Battle").done);
}

// Being in the right place is not enough to be hit. The last fireball is put under the crystal
// twice, once dormant, before any frame, and once armed, after the first; both times the crystal
// stays in hand and the state is unchanged.
TEST_F(PhoenixDragonTest, ADropBeforeTheFireballsOrbitChangesNothing)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    ASSERT_EQ(battle.state, PhoenixDragon::stateResumed);
    const std::int32_t last = PhoenixDragon::targetCount - 1; // launched 6 s after arming
    battle.targets[last].position = World(630, 360, 10000);
    EXPECT_EQ(battle.UseItem(Crystal(630, 360)), dropKeptInHand);
    EXPECT_EQ(battle.targets[last].targetState, PhoenixDragonItem::dormant);
    Frame(step);
    // Placed again because a frame has run, so the test does not depend on where that frame left
    // it.
    battle.targets[last].position = World(630, 360, 10000);
    EXPECT_EQ(battle.UseItem(Crystal(630, 360)), dropKeptInHand);
    EXPECT_EQ(battle.targets[last].targetState, PhoenixDragonItem::armed);
}

// From the orb's release: the cry, the tremor, the dragon, the launches and the fight.
TEST_F(PhoenixDragonTest, AppearsOnItsTimeline)
{
    Load();
    FrameLooking(step);
    EXPECT_EQ(battle.state, PhoenixDragon::stateWaiting);
    // Set beforehand so that the clearing can be seen: the cases expect it still set at 1.4 s and
    // gone at 1.6 s.
    SetFlag(u"PhoenixDefeated");
    SetFlag(u"DeathOrbReleased");
    FrameLooking(step);
    ASSERT_EQ(battle.state, PhoenixDragon::stateAppearing);
    // A negative start is a sound still to come. The cry is due a second after the flag is seen,
    // and Frame has already stepped the sound by 0.05 s, which leaves 0.95.
    EXPECT_NEAR(StartTime("sfx.phoenixappear"), -(1 - step), 0.01f) << "a frame has passed";
    const struct {
        float at; // seconds after the flag was seen
        bool shaking;
        float bodyAlpha;
        std::int32_t launched;
        std::int32_t state;
    } cases[] = {
        {1.4f, false, 0, 0, PhoenixDragon::stateAppearing},
        {1.6f, true, 0, 0, PhoenixDragon::stateAppearing},
        {4.4f, true, 0, 0, PhoenixDragon::stateAppearing},
        {5.0f, true, 0.5f, 0, PhoenixDragon::stateAppearing},
        {5.6f, true, 1, 1, PhoenixDragon::stateAppearing},
        {7.4f, true, 1, 3, PhoenixDragon::stateAppearing},
        {7.6f, true, 1, 3, PhoenixDragon::stateFight},
        {8.4f, true, 1, 4, PhoenixDragon::stateFight},
        {8.6f, false, 1, 4, PhoenixDragon::stateFight},
        {11.4f, false, 1, 7, PhoenixDragon::stateFight},
        {11.6f, false, 1, 8, PhoenixDragon::stateFight},
    };
    // Counted from the end of the frame that saw the flag. The cases sit about 0.1 s on either
    // side of a change, so an event that comes two or three frames off is caught.
    float t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        while (t < c.at - step / 2) {
            FrameLooking(step);
            t += step;
        }
        EXPECT_EQ(Shaking(), c.shaking);
        // The body fades in over about a second, 0.05 a frame, so 0.06 allows for one frame of
        // difference.
        EXPECT_NEAR(battle.body.GetAlpha(0), c.bodyAlpha, 0.06f);
        std::int32_t launched = 0;
        for (std::int32_t i = 0; i < battle.targets.count; ++i)
            launched += battle.targets[i].targetState == PhoenixDragonItem::orbiting ? 1 : 0;
        EXPECT_EQ(launched, c.launched);
        EXPECT_EQ(battle.state, c.state);
        EXPECT_EQ(IsFlagSet(u"PhoenixDefeated"), c.at < 1.5f) << "cleared while it appears";
    }
}

// Each hit fireball bursts about 2 s later; 2 s after the last the dragon shatters, and
// the feather lands 4.3 s after that.
TEST_F(PhoenixDragonTest, ShattersAndDropsTheFeather)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    Frame(step);
    ASSERT_EQ(HitAll(), dropAccepted);
    // Shared by the three waits below: until returns the time since the hits, not the length of
    // one wait, and the 20 s limit covers them together. Differences give the gaps.
    float t = 0;
    const auto until = [&](auto done) {
        while (!done() && t < 20) {
            Frame(step);
            t += step;
        }
        return t;
    };
    // All eight were hit between the same two frames, so the last stands for the rest.
    const float burst = until([&] { return battle.targets[7].targetState == PhoenixDragonItem::burst; });
    EXPECT_NEAR(burst, 2, 2 * step);
    EXPECT_TRUE(Playing("sfx.phoenixhit"));
    const float shattered = until([&] { return IsFlagSet(u"PhoenixDefeated"); });
    EXPECT_NEAR(shattered - burst, 2, 2 * step);
    EXPECT_TRUE(Playing("sfx.phoenixexplode"));
    EXPECT_EQ(battle.state, PhoenixDragon::stateFeather);
    // 0.3 s pass before the feather appears and its fall takes 4 s, which makes 4.3.
    EXPECT_NEAR(until([&] { return IsFlagSet(u"PhoenixFeatherFallen"); }) - shattered, 4.3f, 2 * step);
    EXPECT_EQ(battle.state, PhoenixDragon::stateOver);
    Vector3 landed;
    battle.feather.GetPosition(&landed);
    battle.camera.ProjectToScreen(landed);
    // The middle of the TakeFeather zone: 579 + 100 / 2 is 629 and 521 + 100 / 2 is 571, so the
    // player can click the feather where it lies.
    EXPECT_NEAR(landed.x, 629, 0.5f);
    EXPECT_NEAR(landed.y, 571, 0.5f);
}

// Loading a saved game must not replay what has been seen. An unfinished fight resumes with the
// dragon fully shown, a won one comes back as over with the dragon hidden, and a completed scene
// stays idle.
TEST_F(PhoenixDragonTest, ResumesFromTheGameState)
{
    const struct {
        const char* name;
        bool released;
        std::vector<const char16_t*> done; // interactions
        std::int32_t loaded;               // state after Load
        bool activeAfterAFrame;
    } cases[] = {
        {"orb released", true, {}, PhoenixDragon::stateResumed, true},
        {"fight won", true, {u"Battle"}, PhoenixDragon::stateOver, true},
        {"feather taken", true, {u"Battle", u"TakeFeather"}, PhoenixDragon::stateOver, false},
        {"scene complete", true, {u"Battle", u"TakeFeather", u"Defeated"}, PhoenixDragon::stateIdle, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the interactions finished by the previous case; the location is then entered
        // again, as in the constructor.
        state.Reset();
        state.NextLocation(WideString(u"guardian"));
        state.CommitNavigation();
        SetFlag(u"DeathOrbReleased", c.released);
        SetFlag(u"PhoenixFeatherFallen");
        for (const char16_t* name : c.done)
            state.InteractionComplete(WideString(u"guardian_phoenix"), WideString(name));
        Load();
        EXPECT_EQ(battle.state, c.loaded);
        if (c.loaded >= 0) {
            EXPECT_EQ(battle.body.GetAlpha(0), c.loaded == PhoenixDragon::stateResumed ? 1 : 0);
        }
        Frame(step);
        // The won fight stays active because its feather is still to be picked up; once that is
        // taken, the first frame ends the battle.
        EXPECT_EQ(battle.IsActive(), c.activeAfterAFrame);
        EXPECT_FALSE(Playing("sfx.phoenixappear"));
        EXPECT_FALSE(Shaking());
        EXPECT_EQ(battle.wallHead, 0) << "no wall";
    }
}

TEST_F(PhoenixDragonTest, AnOpenOverlayFreezesTheBattle)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    // Gives the battle time to launch fireballs and fill its effects, so there is something that
    // could wrongly move.
    Wait(3);
    Place(0, 630, 360, 10000);
    ASSERT_EQ(battle.UseItem(Crystal(630, 360)), dropKeptInHand);
    // Well short of the 2 s a hit fireball takes to burst, so the overlay opens in the middle of
    // its flight.
    Wait(0.5f);
    battle.info.Open();
    // One frame with the overlay open before the values are taken. The 20 frames after it, a full
    // second, must then leave them exactly equal, hence no tolerance.
    Frame(step);
    const float timer = battle.timer;
    const Vector3 fireball = battle.targets[0].position;
    const float path = battle.targets[0].pathPosition;
    const std::int32_t particles = battle.effects.GetParticleCount();
    for (int i = 0; i < 20; ++i)
        Frame(step);
    EXPECT_EQ(battle.timer, timer);
    EXPECT_EQ(battle.targets[0].pathPosition, path);
    EXPECT_EQ(battle.targets[0].position.x, fireball.x);
    EXPECT_EQ(battle.effects.GetParticleCount(), particles);
}

TEST_F(PhoenixDragonTest, EachBurstFlashesTheIceThenItSettles)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    Frame(step);
    Place(0, 630, 360, 10000);
    ASSERT_EQ(battle.UseItem(Crystal(630, 360)), dropKeptInHand);
    ASSERT_TRUE(FramesUntil([&] { return FirstBurst(); }));
    EXPECT_GT(battle.iceLevel, 5.5f) << "six, less a frame's settling";
    Wait(10);
    EXPECT_NEAR(battle.iceLevel, 1, 0.01f);
    // Settled ice is faint, not gone: 1/64 is about 0.016.
    EXPECT_NEAR(battle.ice.GetAlpha(0), 1.0f / 64, 1e-3f);
    // A frame of no length. A speed worked out as distance over elapsed time would be 0 / 0 here,
    // which is NaN, and NaN would spread through later sums.
    Frame(0);
    EXPECT_FALSE(std::isnan(battle.iceLevel));
    for (std::int32_t i = 0; i < battle.targets.count; ++i)
        EXPECT_FALSE(std::isnan(battle.targets[i].fireTrail.speed.min)) << "no trail speed from a still frame";
}

// Back to front: the fireballs behind the dragon, its aura, the dragon, the fireballs in
// front; once it shatters, the landed feather, the falling one, then the glass.
TEST_F(PhoenixDragonTest, DrawsBackToFront)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    bool behind = false;
    bool before = false;
    for (float t = 0; t < 20 && !(behind && before); t += step) {
        Frame(step);
        // Both must hold in the same frame, since drawn keeps the last one alone. Behind means
        // deeper than 48000 and in front nearer than 32000, which leaves out fireballs level with
        // the dragon.
        behind = before = false;
        for (std::int32_t i = 0; i < battle.targets.count; ++i) {
            const PhoenixDragonItem& target = battle.targets[i];
            // A fireball with fewer than five particles may show too little to be found among the
            // draws.
            if (target.targetState != PhoenixDragonItem::orbiting || target.emitter.GetParticleCount() < 5)
                continue;
            behind = behind || target.position.z > 1.2f * dragonDepth;
            before = before || target.position.z < 0.8f * dragonDepth;
        }
    }
    ASSERT_TRUE(behind && before);
    // The fireballs' picture is listed twice, once on each side of the aura and the dragon.
    const std::vector<std::string> fight = {"cloud4", "fire8", "nav.phoenixdragon", "cloud4"};
    EXPECT_EQ(DrawnPictures(drawn, fight), fight);

    ASSERT_EQ(HitAll(), dropAccepted);
    ASSERT_TRUE(FramesUntil([&] { return IsFlagSet(u"PhoenixDefeated"); }));
    Wait(0.4f); // the 0.3 s before the feather, and a frame into it
    const std::vector<std::string> shattered = {"nav.phoenixdragon", "nav.feather", "nav.featherfall",
                                                "nav.glassshards"};
    EXPECT_EQ(DrawnPictures(drawn, shattered), shattered);
}

// The dragon vanishes in 0.2 s as the falling feather shows; the landed feather shows as
// the square of its fall; over, both fade within a second.
TEST_F(PhoenixDragonTest, TheFeatherTakesTheDragonsPlace)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    Frame(step);
    ASSERT_EQ(HitAll(), dropAccepted);
    ASSERT_TRUE(FramesUntil([&] { return IsFlagSet(u"PhoenixDefeated"); }));
    // Holds drawn by reference, so each call answers for the latest frame.
    const auto alpha = [&](const char* picture) { return FirstAlpha(shader, drawn, picture); };
    Wait(0.4f); // 0.1 s into the fall
    // 0.1 s into a change of 0.2 s: the dragon is half gone and the feather half there.
    EXPECT_NEAR(alpha("nav.phoenixdragon"), 0.5f, 0.01f);
    EXPECT_NEAR(alpha("nav.featherfall"), 0.5f, 0.01f);
    Wait(0.2f);
    EXPECT_EQ(alpha("nav.phoenixdragon"), 0);
    EXPECT_NEAR(alpha("nav.featherfall"), 1, 0.01f);
    Vector3 high;
    battle.feather.GetPosition(&high);
    battle.camera.ProjectToScreen(high);
    // 0.1, 0.2 and 1.7 make 2 s of the 4 s fall, and the square of one half is the 0.25 expected
    // next.
    Wait(1.7f); // halfway
    EXPECT_NEAR(alpha("nav.feather"), 0.25f, 0.01f);
    Vector3 low;
    battle.feather.GetPosition(&low);
    battle.camera.ProjectToScreen(low);
    EXPECT_GT(low.y, high.y + 50) << "it drops";
    ASSERT_TRUE(FramesUntil([&] { return IsFlagSet(u"PhoenixFeatherFallen"); }));
    // The landing frame counts for 0.05 s, so half of the one-second fade is over. The falling
    // feather is at 0.5 and the landed one at its square, 0.25.
    Wait(0.45f); // half a second since the landing frame
    EXPECT_NEAR(alpha("nav.featherfall"), 0.5f, 0.03f);
    EXPECT_NEAR(alpha("nav.feather"), 0.25f, 0.03f);
    Wait(0.5f);
    EXPECT_EQ(alpha("nav.featherfall"), 0);
    EXPECT_EQ(alpha("nav.feather"), 0);
}

// The aura's fire rises; a burst shakes the screen for 1.5 s and the shatter for 3 s, the
// plain view back after each.
TEST_F(PhoenixDragonTest, TheAuraRisesAndBurstsShake)
{
    SetFlag(u"DeathOrbReleased");
    Load();
    Frame(step);
    // Screen y grows downwards, so rising fire travels by a negative y.
    EXPECT_LT(ParticleTravel(battle.aura, 0, [&] { Wait(1); }).y, -1) << "the aura's fire";
    Place(0, 630, 360, 10000);
    ASSERT_EQ(battle.UseItem(Crystal(630, 360)), dropKeptInHand);
    ASSERT_TRUE(FramesUntil([&] { return FirstBurst(); }, 20, true));
    // Starts at one step because the frame in which the burst came has already run.
    for (float t = step; t < 1.4f; t += step)
        FrameLooking(step);
    EXPECT_TRUE(Shaking()) << "1.4 s after the burst";
    FrameLooking(step);
    FrameLooking(step);
    EXPECT_FALSE(Shaking()) << "1.55 s after the burst";

    // Fireball 0 has burst, so HitAll passes over it and strikes the other seven.
    ASSERT_EQ(HitAll(), dropAccepted);
    ASSERT_TRUE(FramesUntil([&] { return IsFlagSet(u"PhoenixDefeated"); }, 20, true));
    for (float t = step; t < 2.9f; t += step)
        FrameLooking(step);
    EXPECT_TRUE(Shaking()) << "2.9 s after the shatter";
    FrameLooking(step);
    FrameLooking(step);
    FrameLooking(step);
    EXPECT_FALSE(Shaking()) << "3.05 s after the shatter";
}

TEST_F(PhoenixDragonTest, IsBusyFromItsAppearanceToTheLandedFeather)
{
    Load();
    Frame(step);
    EXPECT_FALSE(battle.IsBusy()) << "waiting";
    SetFlag(u"DeathOrbReleased");
    Frame(step);
    std::vector<std::int32_t> states;
    for (int frames = 0; battle.state != PhoenixDragon::stateOver; ++frames) {
        // 600 frames of 0.05 s are 30 s, so a battle that gets stuck fails here and does not loop
        // for ever.
        ASSERT_LT(frames, 600) << "over within 30 s";
        // Waits until the last fireball orbits, then hits them all at once. They leave orbit by
        // it, so this does not happen again.
        if (battle.state == PhoenixDragon::stateFight && battle.targets[7].targetState == PhoenixDragonItem::orbiting)
            HitAll();
        // Notes a state when it changes, so the list gives the order of the states and not their
        // lengths.
        if (states.empty() || states.back() != battle.state)
            states.push_back(battle.state);
        ASSERT_TRUE(battle.IsBusy()) << "state " << battle.state;
        Frame(step);
    }
    EXPECT_EQ(states, (std::vector<std::int32_t>{PhoenixDragon::stateAppearing, PhoenixDragon::stateFight,
                                                 PhoenixDragon::statePause, PhoenixDragon::stateFeather}));
    EXPECT_FALSE(battle.IsBusy()) << "over";
}

// Each fireball orbits at its own speed, 0.045 to 0.06 of its path a second, crawling past
// the front of the dragon and racing round its back up to four times as fast: a lap takes
// 4.2 to 22.2 s. Played, without drawing, from the release until 12 s after the last launch.
TEST_F(PhoenixDragonTest, FireballsOrbitAtTheirOwnSpeedsCrawlingInFrontAndRacingBehind)
{
    const auto advance = [&](float seconds) {
        // Update still needs the vertex buffers locked although nothing is drawn.
        shader.LockVertexBuffers();
        battle.Update(seconds);
        shader.UnlockVertexBuffers();
        shader.Flush();
    };
    const auto allOrbiting = [&] {
        for (std::int32_t k = 0; k < battle.targets.count; ++k)
            if (battle.targets[k].targetState != PhoenixDragonItem::orbiting)
                return false;
        return true;
    };
    SetFlag(u"DeathOrbReleased");
    Load();
    for (float t = 0; t < 10 && !allOrbiting(); t += 0.1f)
        advance(0.1f);
    ASSERT_TRUE(allOrbiting()) << "all launched";
    const auto count = static_cast<std::size_t>(battle.targets.count);
    constexpr float frame = 0.2f;
    for (float t = 0; t < 12; t += frame) {
        std::vector<float> before(count);
        for (std::size_t k = 0; k < count; ++k)
            before[k] = battle.targets[static_cast<std::int32_t>(k)].pathPosition;
        advance(frame);
        for (std::size_t k = 0; k < count; ++k) {
            const PhoenixDragonItem& target = battle.targets[static_cast<std::int32_t>(k)];
            SCOPED_TRACE("fireball " + std::to_string(k) + " at " + std::to_string(t) + " s");
            // These limits give the lap times: 1 / 0.045 is 22.2 s at the slowest, and 1 / (4 *
            // 0.06) is 4.2 s at the fastest.
            ASSERT_GE(target.speed, 0.045f);
            ASSERT_LT(target.speed, 0.06f);
            // The path runs from 0 to 1 and starts over, so a smaller position means a new lap:
            // from 0.98 to 0.01 is 0.01 - 0.98 + 1 = 0.03. This works while a frame covers less
            // than a lap, and the most it can cover is 4 * 0.06 * 0.2 = 0.048.
            const float moved = target.pathPosition - before[k] + (target.pathPosition < before[k] ? 1 : 0);
            // At a speed of 0.05 a frame of 0.2 s must move the fireball by 0.01 to 0.04; the
            // small margin is for rounding.
            EXPECT_GE(moved, target.speed * frame - 1e-5f);
            EXPECT_LE(moved, 4 * target.speed * frame + 1e-5f);
        }
    }
}

// Waiting, then from the released orb to the landed feather: a drop that reaches no fireball
// first, the fireballs left orbiting for 24 s, past the longest lap of any (22.2 s), then the
// crystal dropped on each fireball as soon as it orbits in reach, where the cursor would show
// it can be used.
TEST_F(PhoenixDragonTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/battles/records/phoenixdragon.draws", "PhoenixDragon", 1);
    Load();
    const auto frame = [&] {
        Frame(step);
        course.Frame(drawn, step);
    };
    frame();
    course.Note("the death orb released");
    SetFlag(u"DeathOrbReleased");
    bool missed = false;
    float fought = 0;
    // 1800 frames are 90 s, enough for the appearance, the 24 s of waiting and the hits; the
    // assertion after the loop catches a battle that does not end.
    for (int i = 0; i < 1800 && !IsFlagSet(u"PhoenixFeatherFallen"); ++i) {
        const HeldItem beside = Crystal(400, 460);
        // Waits for a frame in which no fireball is in reach of this point, so that the drop
        // really misses, and does it once.
        if (!missed && battle.state == PhoenixDragon::stateFight && !battle.CanUseItem(beside)) {
            course.Note("the fight begins; the crystal dropped at 400,460 beside every fireball: nothing happens");
            ASSERT_EQ(battle.UseItem(beside), dropKeptInHand);
            missed = true;
            course.PassUnseen(20, 1);
        }
        fought += battle.state == PhoenixDragon::stateFight ? step : 0;
        // The state is checked again for each fireball, so that a drop which ends the fight also
        // ends the loop.
        for (std::int32_t k = 0; k < battle.targets.count && battle.state == PhoenixDragon::stateFight && fought > 24;
             ++k) {
            // A copy, because projecting overwrites the point and the fireball must keep its place
            // in the world.
            Vector3 at = battle.targets[k].position;
            battle.camera.ProjectToScreen(at);
            const HeldItem crystal = Crystal(std::round(at.x), std::round(at.y));
            // A fireball behind the dragon or outside the zone is passed over and tried again in a
            // later frame, when its orbit has brought it round.
            if (battle.targets[k].targetState == PhoenixDragonItem::orbiting && battle.CanUseItem(crystal)) {
                course.Note("the crystal dropped at " + ScreenText(at));
                battle.UseItem(crystal);
            }
        }
        frame();
    }
    ASSERT_TRUE(IsFlagSet(u"PhoenixFeatherFallen"));
    // Another 1.5 s, so the record takes in the whole one-second fade of both feathers.
    for (int i = 0; i < 30; ++i)
        frame();
    course.Check();
}

} // namespace
