/*
 * Follows a release from its shard flag to the end of its ghost: the shard shows, the view shakes
 * while bolts strike, the shard bursts and the ghost rises. Arm hands one row of flags to the
 * release, and the clock stands at zero when the shard flag is set, so the times in the checks
 * count from that flag. The release also acts on the panel, the music, the voice queue and the
 * input block, which the fixture prepares and the tests read back.
 */
#include "Game/setpieces/varrokexplode.h"

#include "Game/core/inputblock.h"
#include "Game/core/soundeffects.h"
#include "Game/core/voices.h"
#include "Game/gameui/uipanel.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The flags of one release: it waits for the shard flag and later sets the freed flag itself. A
// row's place in the table is the index given to Setup.
struct Row {
    const char16_t* shard;
    const char16_t* freed;
    const char16_t* released;
};
constexpr Row rows[] = {{u"CanopyVarrokShard", u"CanopyVarrokFreed", u""},
                        {u"CaveVarrokShard", u"CaveVarrokFreed", u""},
                        {u"CourtyardVarrokShard", u"CourtyardVarrokFreed", u""},
                        {u"ThroneVarrokShard", u"ThroneVarrokFreed", u"ThroneVarrokReleased"}};

class VarrokExplodeTest : public SetPieceFixture {
protected:
    // Stands before the release, which is given its address: members are destroyed in reverse
    // order, so the panel outlives it.
    UIPanel panel;
    VarrokExplode release;
    int music = -1;
    float clock = 0; // seconds since the shard flag

    VarrokExplodeTest()
    {
        for (const char* image : {"nav.soulshard", "nav.varrokchunks", "cloud4", "snow", "fire7", "lightningorb", "fog", "flare7"})
            AddTexture(image, 64, 64);
        AddGrid("nav.varrokghost", 256, 512);
        AddGrid("lightning3", 64, 64);
        AddSound("sfx.soulsharddrop", 1);
        AddSound("music.throne", 20);
        VoiceSet thanks;
        thanks.name.Assign(u"VO_VarrokFree");
        for (const char16_t* line : {u"vo.a", u"vo.b", u"vo.c"})
            thanks.lines.AddCopy(WideString(line));
        Voices::Instance()->sets.AddCopy(thanks);
        LoadWithFlags("", {"CanopyVarrokShard", "CanopyVarrokFreed", "CaveVarrokShard", "CaveVarrokFreed",
                           "CourtyardVarrokShard", "CourtyardVarrokFreed", "ThroneVarrokShard", "ThroneVarrokFreed",
                           "ThroneVarrokReleased"});
        PlayMusic();
        panel.SetupInventory();
        panel.SetShown(true);
    }
    // The music goes while its sound system is still there.
    void TearDown() override { host.loader.Release(host.loader.Find("music.throne")); }

    // Starts the music anew at full volume, first stopping the channel of an earlier pass; -1
    // means there is none yet.
    void PlayMusic()
    {
        if (music >= 0)
            sound.sound.StopChannel(music);
        music = PlaySoundOnGroup("music.throne", soundGroupMusic, 1, centrePan, 0);
        sound.sound.SetChannelVolume(music, 1, 0);
        currentMusicChannel = music;
    }
    void Arm(std::int32_t index)
    {
        const Row& row = rows[index];
        release.Setup(&panel, index, WideString(row.shard), WideString(row.freed), WideString(row.released));
    }
    void Frame()
    {
        // Uses up the block left by the frame before, so a block found after this frame was asked
        // for by this very step.
        while (IsInputBlocked())
            CountDownInputBlock();
        Step(release);
        clock += EffectDriver::frameSeconds;
    }
    void RunTo(float seconds)
    {
        // The clock is a sum of rounded floats; without the small allowance it could end just
        // short of the time and play one frame too many.
        while (clock < seconds - 1e-4f)
            Frame();
    }
    std::int32_t ActiveBolts() const
    {
        std::int32_t active = 0;
        for (std::int32_t i = 0; i < release.bolts.elements.count; ++i)
            active += release.bolts.elements[i]->IsActive() ? 1 : 0;
        return active;
    }
    // The lines queued so far as (line, delay), the queue then emptied.
    std::vector<std::pair<std::int32_t, float>> TakeLines()
    {
        Voices& voices = *Voices::Instance();
        std::vector<std::pair<std::int32_t, float>> lines;
        for (std::int32_t i = voices.queue.head; i != -1; i = voices.queue.node(i).next)
            lines.emplace_back(voices.queue.node(i).value.line, voices.queue.node(i).value.delay);
        voices.queue.Clear();
        return lines;
    }
    float MusicVolume() { return sound.sound.GetChannelVolume(music); }
};

TEST_F(VarrokExplodeTest, AFreedSpiritLeavesTheReleaseIdle)
{
    // Both flags stand before Setup, and the freed one wins: neither Setup nor the frame after it
    // starts anything.
    SetFlag(u"CaveVarrokFreed");
    SetFlag(u"CaveVarrokShard");
    Arm(1);
    EXPECT_FALSE(release.IsActive());
    Frame();
    EXPECT_FALSE(IsInputBlocked());
    EXPECT_FALSE(Playing("sfx.soulsharddrop"));
}

TEST_F(VarrokExplodeTest, WaitsUnseenForTheShardFlag)
{
    Arm(0);
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(release.state, VarrokExplode::stateWaiting);
    EXPECT_FALSE(IsInputBlocked());
    EXPECT_EQ(release.shardSprite.GetAlpha(0), 0);
    EXPECT_TRUE(panel.IsVisible());
}

TEST_F(VarrokExplodeTest, TheShardShowsShakesBurstsAndTheGhostRises)
{
    for (std::int32_t index : {0, 3}) { // a spirit freed, then the throne's released
        SCOPED_TRACE(index);
        const Row& row = rows[index];
        // A freed flag already set when Arm runs would leave the release idle, so the row's flags
        // are cleared first.
        SetFlag(row.shard, false);
        SetFlag(row.freed, false);
        SetFlag(u"ThroneVarrokReleased", false);
        PlayMusic();
        Arm(index);
        Frame();
        SetFlag(row.shard);
        clock = 0;
        Frame();
        EXPECT_EQ(release.state, VarrokExplode::stateShowing);
        EXPECT_TRUE(Playing("sfx.soulsharddrop"));
        EXPECT_FALSE(panel.IsVisible());

        RunTo(0.3f);
        EXPECT_NEAR(release.shardSprite.GetAlpha(0), 0.8f, 0.05f);
        // Pairs of checks close in on each change: the freed flag is clear at 2.25 s and set at
        // 2.35 s, and the burst is held the same way between 10.25 and 10.35 s.
        RunTo(2.25f);
        EXPECT_FALSE(IsFlagSet(row.freed)) << "2 s after the shard";
        EXPECT_LT(MusicVolume(), 0.01f);
        EXPECT_EQ(ActiveBolts(), 0) << "no bolts in the hold";
        RunTo(2.35f);
        EXPECT_TRUE(IsFlagSet(row.freed));

        std::int32_t mostBolts = 0;
        // Goes frame by frame instead of by RunTo, as the input must be blocked after each frame,
        // and bolts come and go, so a running maximum is kept to show that some struck.
        while (clock < 10.25f) {
            Frame();
            ASSERT_TRUE(IsInputBlocked()) << clock;
            mostBolts = std::max(mostBolts, ActiveBolts());
        }
        EXPECT_GT(mostBolts, 0);
        EXPECT_EQ(release.state, VarrokExplode::stateShaking);
        EXPECT_FALSE(IsFlagSet(u"ThroneVarrokReleased"));
        RunTo(10.35f);
        EXPECT_EQ(release.state, VarrokExplode::stateBurst);
        EXPECT_EQ(ActiveBolts(), 0);
        EXPECT_EQ(IsFlagSet(u"ThroneVarrokReleased"), index == 3) << "the throne's row alone releases";
        // Drops whatever was queued up to here, so the lines taken below come from the 0.2 s up to
        // 10.55 s.
        TakeLines();

        RunTo(10.55f);
        EXPECT_EQ(release.state, VarrokExplode::stateRising);
        EXPECT_TRUE(panel.IsVisible());
        const auto lines = TakeLines();
        const std::vector<std::pair<std::int32_t, float>> expected =
            index == 3 ? std::vector<std::pair<std::int32_t, float>>{{2, 0}}
                       : std::vector<std::pair<std::int32_t, float>>{{0, 0}, {1, 2}};
        EXPECT_EQ(lines, expected);
        RunTo(11.6f);
        EXPECT_GT(MusicVolume(), 0.99f);
        CountDownInputBlock();
        EXPECT_FALSE(IsInputBlocked()) << "free while the ghost rises";

        RunTo(16.4f);
        EXPECT_TRUE(release.IsActive());
        RunTo(16.6f);
        EXPECT_FALSE(release.IsActive());
        const Matrix4& screen = shader.GetTransform(2);
        EXPECT_NEAR(screen.m11, 1, 1e-5f) << "the view is back";
        EXPECT_NEAR(screen.m41, 0, 1e-4f);
    }
}

TEST_F(VarrokExplodeTest, NoMoreThanSixteenBoltsStrikeAtOnce)
{
    Arm(2);
    SetFlag(u"CourtyardVarrokShard");
    // No frame has run since Arm, so the clock is still zero at the flag; 2.5 s is past the hold,
    // in which no bolts strike.
    RunTo(2.5f);
    ASSERT_EQ(release.state, VarrokExplode::stateShaking);
    release.boltRate = 1000;
    Frame();
    EXPECT_EQ(ActiveBolts(), 16);
}

// The canopy's shard: shown, the shake and its bolts, the burst and the ghost rising.
TEST_F(VarrokExplodeTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/varrokexplode.draws", "VarrokExplode", 1);
    driver.course = &course;
    Arm(0);
    Frame();
    course.Note("shard flag");
    SetFlag(rows[0].shard);
    clock = 0;
    RunTo(16.6f);
    ASSERT_FALSE(release.IsActive());
    course.Check();
}

// The canopy's 46 whirling pieces alone: unseen while they wait, whirling in towards the
// shard from 2 s after it shows, and flung out and fading at the burst.
TEST_F(VarrokExplodeTest, ThePiecesDrawTheirCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/varrokexplodeitem.draws", "VarrokExplodeItem", 0.4f);
    const auto isPiece = [](const RecordingShaderManager::Draw& draw) {
        // strcmp needs a string, so a draw without a texture is given one that is none of the
        // names below.
        const char* name = draw.texture ? draw.texture->GetName() : "";
        for (const char* piece : {"nav.varrokchunks", "cloud4", "snow"})
            if (std::strcmp(name, piece) == 0)
                return true;
        return false;
    };
    Arm(0);
    Frame();
    course.Note("shard flag");
    SetFlag(rows[0].shard);
    clock = 0;
    std::int32_t noted = release.state;
    while (clock < 16.6f - 1e-4f) {
        Frame();
        if (release.state != noted && release.state == VarrokExplode::stateShaking)
            course.Note("pieces set whirling, from 2 s on");
        if (release.state != noted && release.state == VarrokExplode::stateBurst)
            course.Note("burst: pieces fly out");
        noted = release.state;
        std::vector<RecordingShaderManager::Draw> pieces;
        std::copy_if(driver.draws.begin(), driver.draws.end(), std::back_inserter(pieces), isPiece);
        // The driver's own course is left unset in this test; the filtered draws are handed over
        // here instead, after the notes, so a note comes ahead of the frame in which the state
        // changed.
        course.Frame(pieces, EffectDriver::frameSeconds);
    }
    course.Check();
}

} // namespace
