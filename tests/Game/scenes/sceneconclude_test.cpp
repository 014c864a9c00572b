/*
 * Drives the conclusion scene frame by frame and checks which ending it shows, how its text
 * scrolls, how the lion and the end follow, and how it leaves for the title. The fixture supplies
 * the fonts, pictures, sounds, voice sets and event scenes, and its helpers enter the scene from a
 * chosen folder, let time pass and work the Continue button. Tests read the conclusion's fields
 * directly, and some set them to reach a case at once. The scene references, the voice queue, the
 * ambience and the requested scene outlive a single entry, so tests that enter or ask more than
 * once clear what would spoil the next check. The last test compares a whole course of drawing
 * with a record.
 */
#include "Game/scenes/sceneconclude.h"

#include "Engine/spritevertex.h"
#include "Game/core/ambientsound.h"
#include "Game/core/startupconfig.h"
#include "Game/core/voices.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/fontfixture.h"
#include "scenefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A point on the Continue button in each layout tested. 840 is the middle of the column, 560 + 560
// / 2, and 720 lies within both a 96-pixel ribbon from y 672 and a 64-pixel one from y 704.
constexpr int continueX = 840, continueY = 720;

// The conclusion entered from a location, with 10-pixel fonts, its pictures, two voice
// sets and the two endings' ambience, at 60 frames a second.
class SceneConcludeTest : public SceneFixture {
protected:
    SceneConclude scene;
    Conclusion& conclusion = scene.conclusion;

    SceneConcludeTest()
    {
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, 1 << 16, 1);
        const GlyphFileContents glyphs = FontContents(PrintableGlyphs());
        // release() gives up the smart pointer's hold on the font as it is handed to the loader.
        for (const char* font : {"font_subtitle", "font_subtitle2", "font_titlebutton"})
            host.loader.AddResource(LoadFont(glyphs, font).release());
        for (const char* picture : {"panel1", "panel2", "lion1", "lion2"})
            AddTexture(picture, 1280, 768);
        AddTexture("gameover", 400, 300);
        AddTexture("petals", 256, 128);
        AddTexture("ribbon", 256, 96);
        AddSound("sfx.buttonover");
        AddSound("sfx.buttonclick");
        DefineStringVar(u"Conclusion_Standard", u"The end.");
        DefineStringVar(u"Conclusion_Bonus", u"The bonus ends.");
        DefineStringVar(u"Button_Continue", u"Continue");
        DefineStringVar(u"ExtrasUnlocked", u"Extras unlocked");
        // Each ending has one looping ambience under its own element. The ending test looks it up
        // as the element's name with the loop's index after it, such as GameEndAmbience0.
        GetSettingsXml().Parse(u"<Settings><sound>"
                               u"<GameEndAmbience><ambient loop=\"true\"><sound name=\"amb.game\"/></ambient>"
                               u"</GameEndAmbience>"
                               u"<BonusEndAmbience><ambient loop=\"true\"><sound name=\"amb.bonus\"/></ambient>"
                               u"</BonusEndAmbience></sound></Settings>");
        // The single line of a set has the set's own name as its text. QueuedVoiceSet later reads
        // the name back to tell which ending spoke.
        for (const char16_t* set : {u"VO_GameEnd", u"VO_BonusEnd"}) {
            VoiceSet& voices = *Voices::Instance()->sets.Add();
            voices.name.Assign(set);
            voices.lines.AddCopy(WideString(set));
        }
        // Declares the two event interactions whose flags Shown asks for, besides the Throne
        // scene.
        LoadScenes("<Throne type=\"nav\" path=\"Game/Nav/Throne\"/>"
                   "<Ends type=\"action\">"
                   "<interaction name=\"Game\" type=\"event\" event=\"GameConclusionShown\"/>"
                   "<interaction name=\"Bonus\" type=\"event\" event=\"BonusConclusionShown\"/></Ends>");
    }

    // The conclusion entered from the scene of that resource folder.
    void EnterFrom(const char16_t* folder)
    {
        // The order matters: the first shift puts the folder's scene in place, the second puts the
        // conclusion after it, which makes the folder the scene before. SceneEnter must come last,
        // since the ending is chosen from that history.
        ShiftSceneRefs(SceneRef(sceneNavigation, folder));
        ShiftSceneRefs(SceneRefConclude);
        scene.SceneEnter();
    }

    void Run(float seconds)
    {
        // Counts down in frames and stops at half a frame, so rounding errors left by the repeated
        // subtraction do not add a frame. At 60 frames a second, Run(1) gives 60 frames.
        for (float left = seconds; left > frameSeconds / 2; left -= frameSeconds)
            RunFrame(scene);
    }

    // Pressed in one frame, released in the next.
    void ClickContinue()
    {
        // Two frames pass here, and the click takes effect in the second. Tests that measure time
        // after a click count that frame as the first of the new stage.
        Frame(scene, continueX, continueY, true);
        Frame(scene, continueX, continueY);
    }

    // Pressed, held down for the seconds, let go.
    void HoldContinue(float seconds)
    {
        Frame(scene, continueX, continueY, true);
        // Set by hand so that the frames of Run see a button that was already down, not a fresh
        // press in each.
        mouse.previousButtons[MouseDevice::buttonLeft] = 1; // held from the next frame on
        Run(seconds);
        Frame(scene, continueX, continueY);
    }

    // Takes a resource out of the loader by name. Tests call it before entering the scene, so that
    // the entry finds the picture missing.
    void Remove(const char* name) { host.loader.Release(host.loader.Find(name)); }

    bool Shown(const char16_t* flag) const { return state.IsEventSet(WideString(flag)); }

    // Gives the name of the set at the head of the queue, or an empty string when nothing waits.
    // Entries behind the head are not looked at, so the queue should be cleared before an entry is
    // tested.
    static std::u16string QueuedVoiceSet()
    {
        const Voices& voices = *Voices::Instance();
        if (voices.queue.IsEmpty())
            return u"";
        const VoiceQueueEntry& entry = voices.queue[voices.queue.head];
        // An additional check made on each call with a queued voice: the conclusion's entry must
        // be marked as forced.
        EXPECT_TRUE(entry.force);
        return Text(voices.sets[entry.set].name);
    }

    // Counts the active petals, which includes those whose timer is still below zero and which
    // have not yet begun to move.
    std::int32_t FallingPetals()
    {
        std::int32_t falling = 0;
        for (std::int32_t i = 0; i < conclusion.petals.count; ++i)
            falling += conclusion.petals[i].IsActive() ? 1 : 0;
        return falling;
    }

    // The alpha sits in the top eight bits of the vertex colour, so a colour of 0x7F000000 gives
    // 127.
    static std::uint8_t AlphaByte(const Sprite& sprite, std::int32_t corner)
    {
        SpriteVertex vertex;
        sprite.GetVertex(0, corner, &vertex);
        return static_cast<std::uint8_t>(vertex.colour >> 24);
    }
};

TEST_F(SceneConcludeTest, TheSceneBeforeChoosesTheEnding)
{
    // The Guardian row shows that the Bonus folder alone does not choose the bonus ending: entered
    // from there, the main ending is shown.
    const struct Case {
        const char16_t* previous;
        const char* panel;
        const char* lion;
        const char16_t* ambience; // its first loop
        const char16_t* voices;
        const char16_t* flag;
        const char16_t* extrasText;
    } cases[] = {
        {u"Resources/Bonus/Nav/Rooftop", "panel2", "lion2", u"BonusEndAmbience0", u"VO_BonusEnd",
         u"BonusConclusionShown", u""},
        {u"Resources/Game/Nav/Throne", "panel1", "lion1", u"GameEndAmbience0", u"VO_GameEnd", u"GameConclusionShown",
         u"Extras unlocked"},
        {u"Resources/Bonus/Nav/Guardian", "panel1", "lion1", u"GameEndAmbience0", u"VO_GameEnd",
         u"GameConclusionShown", u"Extras unlocked"},
    };
    for (const Case& c : cases) {
        // The trace prints the path's length, which differs between the cases: 27 for Rooftop, 25
        // for Throne and 28 for Guardian.
        SCOPED_TRACE(Text(WideString(c.previous)).size());
        // The same scene object is entered again for each case. A voice left from the case before
        // would still be at the head and be read as this case's.
        Voices::Instance()->queue.Clear();
        EnterFrom(c.previous);
        EXPECT_EQ(conclusion.stage, Conclusion::stageText);
        EXPECT_EQ(conclusion.panel.image.texture, host.loader.Find(c.panel));
        EXPECT_EQ(conclusion.lion.image.texture, host.loader.Find(c.lion));
        EXPECT_TRUE(AmbienceActive(c.ambience));
        EXPECT_EQ(QueuedVoiceSet(), c.voices);
        EXPECT_EQ(Text(conclusion.flag), c.flag);
        EXPECT_EQ(Text(conclusion.extrasText.GetText()), c.extrasText);
        // The last two cases expect the same loop. Without the stop, the third could pass on the
        // loop the second had started.
        AmbientSound::Instance()->Stop();
    }
}

// Walks through text, lion, end and done with one click for each step, and checks between clicks
// that time alone does not move the last steps on.
TEST_F(SceneConcludeTest, ContinueMovesThroughTheStagesAndLeavesForTheTitleOnce)
{
    EnterFrom(u"Resources/Game/Nav/Throne");
    Run(1);
    ASSERT_EQ(conclusion.stage, Conclusion::stageText);
    // The one-line text starts at 92 and loses 16 in the first second, so about 76 remain. The
    // jump made by the click is therefore visible in the next check.
    ASSERT_GT(conclusion.scrollOffset, 50);

    ClickContinue();
    EXPECT_EQ(conclusion.stage, Conclusion::stageLion);
    EXPECT_NEAR(conclusion.scrollOffset, Conclusion::skipOffset, Conclusion::skipOffset * frameSeconds)
        << "one frame of the scroll after the jump";
    Run(5);
    EXPECT_EQ(conclusion.stage, Conclusion::stageLion) << "only a click leaves the lion";
    // The flag belongs to the end stage. Seeing the lion is not enough to record the conclusion as
    // shown.
    EXPECT_FALSE(Shown(u"GameConclusionShown"));

    ClickContinue();
    EXPECT_EQ(conclusion.stage, Conclusion::stageEnd);
    EXPECT_TRUE(Shown(u"GameConclusionShown"));
    EXPECT_FALSE(Shown(u"BonusConclusionShown"));
    Run(2);
    EXPECT_EQ(conclusion.stage, Conclusion::stageEnd);
    EXPECT_FLOAT_EQ(conclusion.endFade, 1);
    EXPECT_FLOAT_EQ(conclusion.textAlpha, 0);
    // Reaching the end stage must not ask for the title yet; that waits for the third click.
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);

    ClickContinue();
    EXPECT_EQ(conclusion.stage, Conclusion::stageDone);
    EXPECT_EQ(scene.state, SceneConclude::stateLeaving);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
    EXPECT_EQ(Text(GetRequestedSceneRef().path), u"Resources/Title");
    // Clearing the request is what lets the last check notice a second one, as the old request
    // would otherwise look the same.
    PostSceneRequest(SceneRef()); // the director takes it
    ClickContinue();
    Run(1);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone) << "asked for the title twice";
}

// Half a minute is far more than the scroll needs, so the offset has come to rest and the fades
// are complete. The scene still waits at the lion, because no click was made.
TEST_F(SceneConcludeTest, TheScrollAloneReachesTheLionAndLeavingThenRecordsNothing)
{
    EnterFrom(u"Resources/Bonus/Nav/Rooftop");
    Run(30);
    EXPECT_EQ(conclusion.stage, Conclusion::stageLion);
    EXPECT_FLOAT_EQ(conclusion.scrollOffset, 0);
    EXPECT_FLOAT_EQ(conclusion.lionFade, 1);
    EXPECT_FLOAT_EQ(conclusion.textAlpha, 1);
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneNone);
    // Leaving from the lion skips the end stage, so neither flag may be set by the exit itself.
    scene.SceneExit();
    EXPECT_FALSE(Shown(u"BonusConclusionShown"));
    EXPECT_FALSE(Shown(u"GameConclusionShown"));
}

// Both tops put the middle of the block at 352: 338 + 28 / 2 for one line and 310 + 84 / 2 for
// three. That is 32 pixels above the middle of the 768-pixel screen.
TEST_F(SceneConcludeTest, TheTextBlockSitsAboveTheMiddleAndScrollsUpIntoIt)
{
    const struct Case {
        const char16_t* text;
        std::int32_t lines;
        float top;
    } cases[] = {
        {u"The end.", 1, 338},
        // 130 characters of 10 pixels: three lines of the 560-pixel column.
        {u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
         u"incididunt ut labore et dolore magna aliqua. Ut enim.",
         3, 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Defined before the entry, because the lines are laid out when the conclusion is entered.
        DefineStringVar(u"Conclusion_Standard", c.text);
        EnterFrom(u"Resources/Game/Nav/Throne");
        ASSERT_EQ(conclusion.lines.count, c.lines);
        const float height = 28.0f * static_cast<float>(c.lines);
        EXPECT_FLOAT_EQ(conclusion.blockHeight, height);
        EXPECT_FLOAT_EQ(conclusion.blockTop, c.top);
        EXPECT_FLOAT_EQ(conclusion.blockBottom, c.top + height - 1);
        EXPECT_FLOAT_EQ(conclusion.scrollOffset, height + 64);

        RunFrame(scene);
        const TextBox8& first = conclusion.lines[0];
        EXPECT_FLOAT_EQ(first.GetX(), 560);
        // Uses the current offset, since the frame has already scrolled by about 0.27. The line is
        // then at 429.73, which is 64.73 below the block's bottom at 365, so it is still fully
        // transparent.
        EXPECT_FLOAT_EQ(first.GetY(), c.top + conclusion.scrollOffset);
        EXPECT_FLOAT_EQ(first.GetAlpha(), 0) << "more than 64 pixels below the block";

        Run(30);
        for (std::int32_t i = 0; i < c.lines; ++i) {
            // With the offset at zero the lines stand 28 pixels apart from the top: 310, 338 and
            // 366 for the long text.
            EXPECT_FLOAT_EQ(conclusion.lines[i].GetY(), c.top + 28.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(conclusion.lines[i].GetAlpha(), 1);
        }
    }
}

// The speed equals the remaining offset, held between 8 and 16 pixels a second, and the result
// does not go below zero.
TEST_F(SceneConcludeTest, TheScrollSlowsToEightPixelsASecondAndStopsAtZero)
{
    const struct {
        float offset;
        float after; // one second later
    } cases[] = {{92, 76}, {16.5f, 16.5f - 16}, {12, 12 - 12}, {5, 0}, {0, 0}};
    EnterFrom(u"Resources/Game/Nav/Throne");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        conclusion.scrollOffset = c.offset;
        conclusion.Update(frameSeconds);
        // An offset of 92 moves at 16, one of 12 at 12 and one of 5 at 8.
        const float speed = std::min(std::max(c.offset, 8.0f), 16.0f);
        EXPECT_FLOAT_EQ(conclusion.scrollOffset, std::max(0.0f, c.offset - speed * frameSeconds));
        // Restored because the short step above has already moved it.
        conclusion.scrollOffset = c.offset;
        // One step of a whole second keeps the speed it began with: 12 - 12 gives 0, and 5 - 8 is
        // cut off at 0. Sixty short steps from 12 would slow down on the way and end elsewhere.
        conclusion.Update(1);
        EXPECT_FLOAT_EQ(conclusion.scrollOffset, c.after);
    }
}

TEST_F(SceneConcludeTest, TheDarkeningsLeftCornersFollowTheLionFade)
{
    EnterFrom(u"Resources/Game/Nav/Throne");
    ClickContinue();
    // One frame less, because the releasing frame of ClickContinue already belongs to the lion
    // stage. At 1.5 of 3 seconds the lion is half visible, while the one-second darkening is
    // complete.
    Run(1.5f - frameSeconds);
    ASSERT_NEAR(conclusion.lionFade, 0.5f, 0.01f);
    // Cut down to a whole number, not rounded: a fade of 0.5 gives 127.5 and so 127.
    const auto lionByte = static_cast<std::uint8_t>(static_cast<std::int32_t>(conclusion.lionFade * 255));
    // Corners 0 and 2 are the left ones and carry the lion's fade; 1 and 3, checked below, carry
    // the darkening's own.
    for (const std::int32_t corner : {0, 2}) {
        EXPECT_EQ(AlphaByte(conclusion.darkening, corner), lionByte) << corner;
        SpriteVertex vertex;
        conclusion.darkening.GetVertex(0, corner, &vertex);
        // The mask drops the alpha and leaves the three colour bytes, which must be zero.
        EXPECT_EQ(vertex.colour & 0xFFFFFF, 0u) << "black";
    }
    for (const std::int32_t corner : {1, 3})
        EXPECT_EQ(AlphaByte(conclusion.darkening, corner), 255) << "the darkening is whole after 1 s";
    EXPECT_FLOAT_EQ(conclusion.lion.GetAlpha(0), conclusion.lionFade);
}

// The button's y is the screen height less the ribbon's: 768 - 96 = 672 and 768 - 64 = 704.
// Without a ribbon it stands where the 96-pixel one would put it.
TEST_F(SceneConcludeTest, ContinueStandsOnItsRibbonAtTheFootOfTheColumn)
{
    const struct Case {
        std::int32_t ribbonWidth, ribbonHeight; // 0: no ribbon
        float y;
    } cases[] = {{256, 96, 672}, {200, 64, 704}, {0, 0, 672}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ribbonHeight);
        // Takes out the ribbon of the fixture or of the previous case, so that a single picture of
        // that name is there, or none in the last case.
        Remove("ribbon");
        if (c.ribbonWidth > 0)
            AddTexture("ribbon", c.ribbonWidth, c.ribbonHeight);
        EnterFrom(u"Resources/Game/Nav/Throne");
        EXPECT_FLOAT_EQ(conclusion.button.GetOffsetX(), 840);
        EXPECT_FLOAT_EQ(conclusion.button.GetOffsetY(), c.y);
        EXPECT_TRUE(conclusion.button.IsEnabled());
        Frame(scene, 100, 100);
        EXPECT_FLOAT_EQ(conclusion.button.GetAlpha(), 0.5f) << "never below a half";
        Run(0.2f);
        Frame(scene, continueX, continueY);
        Run(0.3f);
        EXPECT_FLOAT_EQ(conclusion.button.GetAlpha(), 1);
        ClickContinue();
        EXPECT_EQ(conclusion.stage, Conclusion::stageLion) << "the button takes clicks";
        Frame(scene, 100, 100);
        // The frame that moved the pointer away is the first of the 0.1 seconds. A quarter of 0.4
        // seconds takes a quarter off the alpha, from 1 to 0.75.
        Run(0.1f - frameSeconds);
        EXPECT_NEAR(conclusion.button.GetAlpha(), 0.75f, 0.01f) << "it dims over 0.4 s";
    }
}

TEST_F(SceneConcludeTest, APetalStartsAboutEveryTwoSecondsFromAboveTheLeftHalf)
{
    EnterFrom(u"Resources/Game/Nav/Throne");
    // Remembers the previous frame's state for each petal, so that a start is counted when a petal
    // turns active and not in each frame it falls.
    std::vector<bool> wasFalling(Conclusion::petalCount, false);
    int starts = 0;
    // Sixty seconds of 60 frames, so a start every two seconds makes about 30.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        RunFrame(scene);
        for (std::int32_t i = 0; i < conclusion.petals.count; ++i) {
            Petal& petal = conclusion.petals[i];
            if (petal.IsActive() && !wasFalling[i]) {
                ++starts;
                EXPECT_GE(petal.startX, 0);
                EXPECT_LT(petal.startX, 640);
                EXPECT_FLOAT_EQ(petal.startY, -128);
                EXPECT_GE(petal.endX - petal.startX, -32);
                EXPECT_LT(petal.endX - petal.startX, 256);
                EXPECT_FLOAT_EQ(petal.endY, 768 + 128);
                // The delay is a timer that begins below zero; a petal with a timer of -1 waits
                // one second before it moves.
                EXPECT_LE(petal.timer, 0) << "it waits up to 1.5 s";
                EXPECT_GT(petal.timer, -1.5f);
            }
            wasFalling[i] = petal.IsActive();
        }
    }
    EXPECT_NEAR(starts, 30, 1);
    EXPECT_GT(FallingPetals(), 0);
    // With a minute gone the pool must not be used up, since petals that have landed become free
    // again.
    EXPECT_LT(FallingPetals(), Conclusion::petalCount);
}

TEST_F(SceneConcludeTest, NoPetalStartsWhileAllThirtyTwoFall)
{
    EnterFrom(u"Resources/Game/Nav/Throne");
    // Each whole unit in the accumulator starts a petal. Forty is more than the pool holds, so one
    // update fills it, and the rest is dropped, not saved for later.
    conclusion.petalAccumulator = 40;
    conclusion.Update(frameSeconds);
    EXPECT_EQ(FallingPetals(), Conclusion::petalCount);
    EXPECT_LT(conclusion.petalAccumulator, 1);

    // The draw count shows whether random numbers were used up. Draws made for a petal that cannot
    // start would shift later random results.
    const std::uint32_t draws = globalRng.GetDrawCount();
    const float firstStart = conclusion.petals[0].startX;
    conclusion.petalAccumulator = 5;
    conclusion.Update(frameSeconds);
    EXPECT_EQ(globalRng.GetDrawCount(), draws) << "nothing drawn for a petal that cannot start";
    EXPECT_FLOAT_EQ(conclusion.petals[0].startX, firstStart);

    // Frees one slot in the middle. The next start must find that one, as the others are still in
    // use.
    conclusion.petals[7].Stop();
    conclusion.petalAccumulator = 1;
    conclusion.Update(frameSeconds);
    EXPECT_TRUE(conclusion.petals[7].IsActive()) << "the first idle petal starts";
    EXPECT_EQ(FallingPetals(), Conclusion::petalCount);
}

TEST_F(SceneConcludeTest, WithoutThePetalsPictureNoPetalFalls)
{
    // Removed before the entry, so the conclusion starts without the picture. In ten seconds about
    // five petals would otherwise have started.
    Remove("petals");
    EnterFrom(u"Resources/Game/Nav/Throne");
    Run(10);
    EXPECT_EQ(FallingPetals(), 0);
}

// The main ending, three lines long: the text scrolling up at 16 pixels a second and
// fading in over 0.5 s, a petal about every two seconds, Continue dim at a half until the
// pointer comes over it; Continue, pressed and held, then let go, skips to the lion (the
// screen darkens in 1 s, the lion
// shows within 3 s), again to the end (the text fades out in 0.5 s, the game-over picture
// and the extras text fade in over 1.2 s) and again to leave. Then the bonus ending, whose
// shorter text reaches the lion by its scroll alone, with no extras text.
TEST_F(SceneConcludeTest, DrawsItsCourse)
{
    DefineStringVar(u"Conclusion_Standard",
                    u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                    u"incididunt ut labore et dolore magna aliqua. Ut enim.");
    DrawCourse draws(shader, "Game/scenes/records/sceneconclude.draws", "SceneConclude Conclusion Petal", 0.25f);
    // The fixture keeps a pointer to this local object, so it must be set back to null before the
    // function ends.
    course = &draws;
    // Keeps the pointer off the button from the first frame on, so that the record begins with
    // Continue dim.
    Point(100, 100);
    EnterFrom(u"Resources/Game/Nav/Throne");
    draws.Note("the main ending");
    Run(3);
    draws.Note("the pointer over Continue");
    Frame(scene, continueX, continueY);
    Run(0.5f);
    draws.Note("Continue pressed and held");
    HoldContinue(0.5f);
    draws.Note("let go: the lion");
    Run(3);
    draws.Note("Continue: the end");
    ClickContinue();
    Run(1.5f);
    draws.Note("Continue: leaving");
    ClickContinue();
    EXPECT_EQ(GetRequestedSceneRef().scene, sceneTitle);
    Run(0.5f);

    // Clears the title request of the first ending, so that the second ending starts with none
    // pending.
    PostSceneRequest(SceneRef());
    Point(100, 100);
    EnterFrom(u"Resources/Bonus/Nav/Rooftop");
    draws.Note("the bonus ending");
    Run(6);
    EXPECT_EQ(conclusion.stage, Conclusion::stageLion) << "by the scroll alone";
    draws.Note("Continue: the end");
    ClickContinue();
    Run(1.5f);
    draws.Note("Continue: leaving");
    ClickContinue();
    Run(0.25f);
    // Detached before the check, so nothing more is recorded and no pointer to the local object
    // remains.
    course = nullptr;
    draws.Check();
}

} // namespace
