/*
 * Checks the UIMirror, the glass that shows whether a hint is ready, against the hint timer of the
 * player's profile. SetUp stores the seconds left and sets the mirror up from them; Run then adds
 * play time, which lowers the timer, before each frame's input, update and render. The tests read
 * the mirror's sprites, fades and particle counts directly, and count sounds by how many more
 * channels play after a frame than before it. Two recorded courses at the end cover the looks of
 * the ready and the recharging mirror.
 */
#include "Game/gameui/uimirror.h"

#include "Game/core/closeup.h"
#include "Game/core/players.h"

#include "support/uitestbed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

class UIMirrorTest : public UITestBed {
protected:
    UIMirror mirror;
    // The test and the mirror work on the same current profile, so changing the timer or the hints
    // used here is all it takes to drive the mirror.
    PlayerProfile& profile = *GetCurrentProfile();
    TextureGrid* art;
    TextureGrid* object;
    TextureGrid* glowArt;
    int hintShards = 0; // "sfx.hintshard" started so far
    int hintRestored = 0;

    UIMirrorTest()
    {
        art = AddGrid("ui_inventory", 1024, 1024);
        object = AddGrid("test.object", 128, 64);
        glowArt = AddGrid("fire7", 32, 32);
        AddSounds({"sfx.hintshard", "sfx.hintrestored", "sfx.mouseover"});
        profile.SetHintTimer(0);
    }

    // Set up with that many seconds of the recharge left (0: ready).
    void SetUp(float left)
    {
        // The timer goes first because set-up takes its starting state from it: shards already
        // back then make no sound. With its parameter this method does not override the SetUp of
        // gtest, so it runs only where a test calls it.
        profile.SetHintTimer(left);
        mirror.Setup();
    }

    // Frames in which the recharge runs on as play time does; counts the sounds started.
    void Run(int frames, float seconds = frameSeconds)
    {
        for (int i = 0; i < frames; ++i) {
            const int shards = Playing("sfx.hintshard");
            const int restored = Playing("sfx.hintrestored");
            // Play time is added before the frame, so the update already sees the lowered timer.
            // Only a rise in the number of playing channels counts as a start; a sound that ends
            // makes the difference negative, and std::max turns that into 0.
            profile.AddPlayTime(seconds);
            Frame({{[this] { mirror.HandleInput(); }, [this](float dt) { mirror.Update(dt); }, &mirror}}, seconds);
            hintShards += std::max(0, Playing("sfx.hintshard") - shards);
            hintRestored += std::max(0, Playing("sfx.hintrestored") - restored);
        }
    }

    // The picture requested before every frame.
    void RunShowing(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // A request holds for one frame. Without a new one the next update begins to fade the
            // picture out.
            mirror.ShowPicture(object, 0, 0, 128, 64);
            Run(1);
        }
    }

    // The sparks' pictures, so that a record shows them.
    void AddSparkArt()
    {
        AddGrid("flare5", 32, 32);
        AddGrid("dust2", 32, 32);
        AddGrid("lightray", 64, 8);
    }

    float ShardAlpha(int i) const { return mirror.shards[i].sprite.GetAlpha(0); }

    // Draws from the picture.
    std::ptrdiff_t CountDraws(const TextureGrid* picture) const
    {
        return std::count_if(draws.begin(), draws.end(),
                             [&](const auto& d) { return d.texture == picture->slices[0].texture; });
    }

    static std::uint32_t Corner(const Sprite& sprite, int corner)
    {
        // Reads the colour from the first quad of the sprite, with the alpha in the top byte.
        SpriteVertex vertex;
        sprite.GetVertex(0, corner, &vertex);
        return vertex.colour;
    }
};

TEST_F(UIMirrorTest, ShardsComeBackOneByOneDuringTheRecharge)
{
    struct Row {
        float left;
        int shown;
    };
    // Shard i is fully back at 50 - 10i seconds left: at 30 that makes shards 0, 1 and 2, and at
    // 9.5 the first five. At 59 not even the first has begun its flight, which takes the last two
    // seconds before it is due.
    for (const Row& row : {Row{59, 0}, Row{50, 1}, Row{30, 3}, Row{9.5f, 5}}) {
        SCOPED_TRACE(row.left);
        SetUp(row.left);
        Run(1);
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(ShardAlpha(i), i < row.shown ? 1.0f : 0.0f) << "shard " << i;
    }
    // Shards already back at set-up do not chime.
    EXPECT_EQ(hintShards, 0);
}

TEST_F(UIMirrorTest, TheFourthShardFliesInBetween22And20SecondsLeftWithOneChime)
{
    SetUp(23);
    float lastAlpha = 0;
    int chimeFrame = -1;
    // 240 frames are 4 s, so the timer goes from 23 to 19 and passes the whole flight.
    for (int frame = 0; frame < 240; ++frame) {
        const float before = ShardAlpha(3);
        const int chimes = hintShards;
        Run(1);
        const float left = profile.GetHintTimer();
        const float alpha = ShardAlpha(3);
        const float scale = mirror.shards[3].sprite.scaleX;
        if (left > 22) {
            EXPECT_FLOAT_EQ(alpha, 0) << left;
        } else if (left < 19.99f) {
            EXPECT_FLOAT_EQ(alpha, 1) << left;
            EXPECT_FLOAT_EQ(scale, 1);
        } else if (left < 20) {
            EXPECT_GE(alpha, lastAlpha) << left;
            EXPECT_GE(scale, 1);
            EXPECT_LE(scale, 2);
        }
        if (hintShards > chimes) {
            chimeFrame = frame;
            // The chime belongs to the frame in which the alpha crosses 0.75, so it lies below
            // that before the frame and at or above it after.
            EXPECT_LT(before, 0.75f);
            EXPECT_GE(alpha, 0.75f);
        }
        lastAlpha = alpha;
    }
    EXPECT_EQ(hintShards, 1);
    EXPECT_GE(chimeFrame, 0);
    // The next shard is due at 10 s left and must not have been touched by this flight.
    EXPECT_FLOAT_EQ(ShardAlpha(4), 0);
}

TEST_F(UIMirrorTest, TheRestoredSoundPlaysOnceWhenTheTimerRunsOutNeverAtSetUp)
{
    SetUp(0);
    Run(120);
    EXPECT_EQ(hintRestored, 0);

    // The timer reaches zero after about 30 of the 120 frames; the rest leaves time for the glass
    // to fade in and the shards to go.
    SetUp(0.5f);
    Run(120);
    EXPECT_EQ(hintRestored, 1);
    EXPECT_TRUE(mirror.ready);
    // The whole glass fades in over the shards.
    EXPECT_FLOAT_EQ(mirror.glass.GetAlpha(0), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(ShardAlpha(i), 0);
}

TEST_F(UIMirrorTest, HintsUsedRisingShattersTheGlassOnceHoweverLongTheGap)
{
    struct Row {
        int used;
        float gap;
    };
    // The gap is the length of the one frame in which the mirror notices the hint. Neither a frame
    // of 1.5 s nor two hints used within one frame may add a second burst to the 50 particles in
    // each group.
    for (const Row& row : {Row{1, frameSeconds}, Row{1, 1.5f}, Row{2, 1.5f}}) {
        SCOPED_TRACE(row.used);
        SCOPED_TRACE(row.gap);
        SetUp(0);
        for (int i = 0; i < row.used; ++i)
            profile.UseHint();
        Run(1, row.gap);
        EXPECT_EQ(mirror.shatter.GetGroupParticleCount(0), 50);
        EXPECT_EQ(mirror.shatter.GetGroupParticleCount(1), 50);
        // The mirror remembers the count it last saw and shatters when the profile's is higher; if
        // it did not catch up here, the next frame would shatter the glass again.
        EXPECT_EQ(mirror.hintsUsed, profile.GetStats()->gameHintsUsed);
        EXPECT_FLOAT_EQ(mirror.glass.GetAlpha(0), 0);
        Run(30);
        EXPECT_LE(mirror.shatter.GetParticleCount(), 100);
    }
}

TEST_F(UIMirrorTest, ThePictureShowsWhileRequestedAndFadesWithinSixTenthsOfASecond)
{
    SetUp(0);
    Run(1);
    EXPECT_FALSE(mirror.picture.IsVisible());
    RunShowing(1);
    EXPECT_EQ(CountDraws(object), 1);
    RunShowing(19); // 0.3 s and more
    EXPECT_FLOAT_EQ(mirror.pictureAlpha, 1);
    EXPECT_EQ(mirror.picture.image.texture, object);
    // The longer side is fitted to 58 pixels, so a picture 128 wide is scaled by 58 / 128.
    EXPECT_FLOAT_EQ(mirror.picture.scaleX, 58.0f / 128);
    EXPECT_EQ(Corner(mirror.picture, 0), 0xFFFF9155u);
    EXPECT_EQ(Corner(mirror.picture, 3), 0xFF6C4EF0u);
    EXPECT_EQ(Corner(mirror.backing, 1), 0xFF292B3Bu);
    EXPECT_EQ(Corner(mirror.backing, 2), 0xFF161323u);

    // The fade out takes 36 frames, so 18 leave the picture at 0.5, and 0.5 x 255 is cut to 127 in
    // the vertex colour. The backing lags behind at 0.75, so it still covers while the picture
    // thins.
    Run(18); // half way out
    EXPECT_NEAR(mirror.pictureAlpha, 0.5f, 1e-3f);
    EXPECT_NEAR(mirror.backing.GetAlpha(0), 0.75f, 1e-3f);
    EXPECT_EQ(Corner(mirror.picture, 0) >> 24, 127u);
    EXPECT_TRUE(mirror.picture.IsVisible());
    Run(18);
    // Adding up float steps can leave a tiny rest after 36 frames; one more frame brings the alpha
    // to exactly 0, and only then is the picture hidden.
    EXPECT_LT(mirror.pictureAlpha, 1e-5f);
    Run(1);
    EXPECT_FLOAT_EQ(mirror.pictureAlpha, 0);
    EXPECT_FALSE(mirror.picture.IsVisible());
    EXPECT_EQ(CountDraws(object), 0);
}

TEST_F(UIMirrorTest, APictureScalesToFitTheGlassAndBadRequestsAreIgnored)
{
    struct Row {
        float width, height, scale;
    };
    SetUp(0);
    // The scale is 58 divided by the longer side, but at most 1.2: a width of 40 would give 1.45
    // and is held at 1.2, while 116 gives 0.5 as a width or as a height.
    for (const Row& row : {Row{40, 20, 1.2f}, Row{116, 58, 0.5f}, Row{29, 116, 0.5f}}) {
        mirror.ShowPicture(object, 0, 0, row.width, row.height);
        EXPECT_FLOAT_EQ(mirror.picture.scaleX, row.scale) << row.width << " x " << row.height;
    }
    // Lets the last accepted request fade out, so that anything visible afterwards would come from
    // the bad ones.
    Run(60);
    for (const Row& row : {Row{0, 20, 0}, Row{40, 0, 0}}) {
        mirror.ShowPicture(object, 0, 0, row.width, row.height);
        EXPECT_FALSE(mirror.pictureRequested);
    }
    mirror.ShowPicture(nullptr, 0, 0, 40, 20);
    Run(1);
    EXPECT_FALSE(mirror.picture.IsVisible());
}

TEST_F(UIMirrorTest, TheLockFadesInAndOutInFifteenHundredthsOfASecond)
{
    SetUp(30);
    Run(1);
    EXPECT_FLOAT_EQ(mirror.lock.GetAlpha(0), 0);
    SetCloseUpOpen(true);
    // The fade lasts 9 frames, 0.15 s, so after 4 of them the lock stands at 4/9.
    Run(4);
    EXPECT_NEAR(mirror.lock.GetAlpha(0), 4 / 9.0f, 1e-4f);
    Run(5);
    EXPECT_FLOAT_EQ(mirror.lock.GetAlpha(0), 1);
    SetCloseUpOpen(false);
    Run(9);
    EXPECT_NEAR(mirror.lock.GetAlpha(0), 0, 1e-6f);
    Run(1);
    EXPECT_FLOAT_EQ(mirror.lock.GetAlpha(0), 0);
}

TEST_F(UIMirrorTest, AClickIsAPressAndReleaseOnTheGlass)
{
    SetUp(0);
    MoveTo(400, 400);
    Run(1);
    MoveTo(197, 691);
    Run(1);
    EXPECT_TRUE(mirror.IsHovered());
    EXPECT_EQ(mouse.RequestedCursor(), ButtonView::hoverCursor);
    EXPECT_EQ(Playing("sfx.mouseover"), 1);
    Press();
    Run(1);
    EXPECT_TRUE(mirror.IsPressed());
    EXPECT_FALSE(mirror.WasClicked());
    Release();
    // The input step is called by itself because the update inside Run ends the click, and
    // WasClicked would already be false after a whole frame.
    mirror.HandleInput();
    EXPECT_TRUE(mirror.WasClicked());
    Run(1); // the update ends the click's frame
    EXPECT_FALSE(mirror.WasClicked());
    EXPECT_FALSE(mirror.IsPressed());

    // Pressed just off the glass's left edge and released on it: no click.
    MoveTo(164, 691);
    Press();
    Run(1);
    EXPECT_FALSE(mirror.IsHovered());
    // The glass starts at x 165, so one pixel decides. The release lands on it, but the press did
    // not, and a click needs both.
    MoveTo(165, 691);
    Release();
    mirror.HandleInput();
    EXPECT_TRUE(mirror.IsHovered());
    EXPECT_FALSE(mirror.WasClicked());
    EXPECT_EQ(Playing("sfx.mouseover"), 1); // within 0.3 s of the last one
}

TEST_F(UIMirrorTest, TheFrameTurnsSlowlyWhileCalmAndFasterUnderThePointer)
{
    SetUp(0);
    MoveTo(400, 400);
    Run(60);
    // A calm second turns the frame by a hundredth of a full turn, 2 pi / 100; the second under
    // the pointer adds eight hundredths. The angle runs negative.
    EXPECT_NEAR(mirror.frameAngle, -0.06283186f, 1e-4f);
    EXPECT_FLOAT_EQ(mirror.frame.rotation, mirror.frameAngle);
    MoveTo(197, 691);
    Run(60);
    EXPECT_NEAR(mirror.frameAngle, -0.06283186f - 0.50265485f, 1e-3f);
    EXPECT_FLOAT_EQ(mirror.hoverFade, 1);
    EXPECT_FLOAT_EQ(mirror.calmFade, 0);
    // The mirror's gears turn with the activity, full while ready.
    EXPECT_FLOAT_EQ(mirror.gears.speedFactor, 1);
    // Both seconds count for the gears, calm or hovered: 2 s at pi / 2 a second make pi.
    EXPECT_NEAR(mirror.gears.gears[0].angle, 2 * pi / 2, 1e-3f);
}

TEST_F(UIMirrorTest, WhileRechargingSparksBurstAndTheirActivityDecays)
{
    SetUp(40);
    Run(1);
    int live = 0;
    // Counts the spark groups that have live particles, not the particles: the first frame of a
    // recharge sets off exactly one.
    for (int i = 0; i < mirror.sparks.count; ++i)
        live += mirror.sparks[i].GetLiveCount() > 0 ? 1 : 0;
    EXPECT_EQ(live, 1);
    EXPECT_GE(mirror.sparkCountdown, 0.9f);
    EXPECT_LE(mirror.sparkCountdown, 5);
    // 54 frames are 0.9 s, the shortest wait allowed before the next burst, so the activity has
    // died down without being raised again.
    Run(54);
    EXPECT_LT(mirror.activity, 0.02f);
    EXPECT_EQ(mirror.glow.GetSourceCount(), 0);
    EXPECT_FLOAT_EQ(mirror.glass.GetAlpha(0), 0);
}

TEST_F(UIMirrorTest, ItDrawsInOrderOnlyWhileOn)
{
    SetUp(0);
    mirror.ShowPicture(object, 0, 0, 128, 64);
    Run(1);
    // Indices of the first and the last draw of the texture.
    auto first = [&](const TextureGrid* grid) {
        // Gives the number of draws when the texture was not drawn, which is why both asserts come
        // before the comparisons. The frame and the lock share one texture, so its first and last
        // draws enclose the picture's.
        return std::find_if(draws.begin(), draws.end(),
                            [&](const auto& d) { return d.texture == grid->slices[0].texture; }) -
               draws.begin();
    };
    auto last = [&](const TextureGrid* grid) {
        return draws.rend() -
               std::find_if(draws.rbegin(), draws.rend(),
                            [&](const auto& d) { return d.texture == grid->slices[0].texture; }) -
               1;
    };
    ASSERT_LT(first(glowArt), static_cast<std::ptrdiff_t>(draws.size()));
    ASSERT_LT(first(object), static_cast<std::ptrdiff_t>(draws.size()));
    EXPECT_LT(first(glowArt), first(art)); // the glow under everything
    EXPECT_LT(first(art), first(object));  // the frame and glass under the picture
    EXPECT_LT(first(object), last(art));   // the lock and front over it

    mirror.Stop();
    EXPECT_FALSE(mirror.IsActive());
    Run(1);
    EXPECT_TRUE(draws.empty());
}

// Ready and calm, hovered, a clue's picture shown and fading, locked by a close-up,
// clicked, and the glass shattering as the hint is used.
TEST_F(UIMirrorTest, TheReadyLooksAsDrawn)
{
    AddSparkArt();
    DrawCourse record(shader, "Game/gameui/records/uimirror.draws", "UIMirror PanelGears");
    course = &record;
    MoveTo(400, 400);
    record.Note("set up with the hint ready");
    SetUp(0);
    Run(60);
    record.Note("pointer on the glass at 197,691");
    MoveTo(197, 691);
    Run(30);
    record.Note("a clue's picture asked for 128 x 64");
    RunShowing(30);
    record.Note("no picture asked for");
    // 42 frames, 0.7 s, outlast the picture's fade of 0.6 s, and the 18 frames after each change
    // of the close-up are twice the lock's fade.
    Run(42);
    record.Note("close-up open");
    SetCloseUpOpen(true);
    Run(18);
    record.Note("close-up closed");
    SetCloseUpOpen(false);
    Run(18);
    record.Note("click");
    Press();
    Run(1);
    Release();
    Run(1);
    record.Note("hint used");
    // The test uses the hint itself after the click; the mirror shatters because it sees the count
    // rise.
    profile.UseHint();
    MoveTo(400, 400);
    Run(90);
    record.Check();
}

// Recharging: sparks bursting, the first shard flying in, the last one, the glass returning.
TEST_F(UIMirrorTest, TheRechargeAsDrawn)
{
    AddSparkArt();
    DrawCourse record(shader, "Game/gameui/records/uimirror_recharge.draws", "UIMirror PanelGears");
    course = &record;
    MoveTo(400, 400);
    record.Note("set up with 52 s of the recharge left: the first shard flies in");
    SetUp(52);
    // 150 frames take the timer from 52 to 49.5, past the landing of the first shard at 50.
    Run(150);
    record.Note("2 s left: the last shard flies in, then the glass returns");
    // The timer jumps without a new set-up, so the mirror meets the change while running. The 210
    // frames are 3.5 s: two for the last shard's flight and the rest for the glass.
    profile.SetHintTimer(2);
    Run(210);
    record.Check();
}

} // namespace
