/*
 * Loads small scenes written as XML into an Action_InScene and checks what pointer, held items and
 * time do to it. Load builds acts and images from the named scene; HandleInput serves hovers and
 * clicks, CanUseItem and UseItem serve drops, and Update moves the fades and highlights.
 * Completion is kept with the scene's interactions, outside the action, so a test can complete one
 * through state and see a loaded action follow. The course tests at the end record drawn frames
 * and check them.
 */
#include "Game/director/actioninscene.h"

#include "Game/gameui/uipanel.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/fontfixture.h"
#include "actionfixture.h"
#include "support/drawcourse.h"
#include "support/fakegrid.h"
#include "support/faketexture.h"
#include "support/narrowtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Zone(int x, int y, int width, int height)
{
    return "<zone x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width)
        + "\" height=\"" + std::to_string(height) + "\"/>";
}

// Five acts over each other: done, locked, a click, a hover and a text.
std::string RoomScene()
{
    // The order counts, because the first playable act under the pointer wins. Done and Locked
    // come first and cover 0 to 100, so they have to be passed over. (20, 20) is then over Lever
    // and Glow, (70, 70) over Glow alone, since Lever ends at 50, and (320, 20) over Sign. No test
    // here sets the event Never, so Locked stays locked.
    return "<Room type=\"action\">"
           "<interaction name=\"Done\" type=\"click\">" + Zone(0, 0, 100, 100) + "</interaction>"
           "<interaction name=\"Locked\" type=\"click\"><requires event=\"Never\" lock=\"true\"/>"
           + Zone(0, 0, 100, 100) + "</interaction>"
           "<interaction name=\"Lever\" type=\"click\" cursor=\"interact\" focusEvent=\"LeverFocus\">"
           + Zone(10, 10, 40, 40) + "</interaction>"
           "<interaction name=\"Glow\" type=\"hover\" cursor=\"hover\">" + Zone(10, 10, 80, 80) + "</interaction>"
           "<interaction name=\"Sign\" type=\"none\" cursor=\"quest\">" + Zone(300, 0, 50, 50)
           + "<string help=\"Help_Sign\"/></interaction>"
           "</Room>";
}

class IActionTest : public ActionFixture {
protected:
    Action_InScene action;

    void SetUp() override
    {
        DefineStringVar(u"Help_Sign", u"An old sign.");
        DefineStringVar(u"Reject_KeyLock", u"Not enough keys.");
        DefineStringVar(u"Reject_Knob", u"The knob is stuck.");
        // Chest has a drop that needs three keys, a drop that leaves the item in hand, a click act
        // with a reject text and a drop for an item the tests do not hold. Gallery has images that
        // fade at once, after a delay, from a locked alpha and for an act that does not exist, and
        // one with values to be clamped. Hall has no interaction of its own, just a nested scene
        // with one.
        LoadScenes(RoomScene() +
                   "<Chest type=\"action\">"
                   "<interaction name=\"Lock\" type=\"drop\" item=\"key\" count=\"3\">" + Zone(0, 0, 100, 100)
                   + "<string reject=\"Reject_KeyLock\" drop=\"key\"/></interaction>"
                   "<interaction name=\"Slot\" type=\"drop\" item=\"gem\" release=\"false\">" + Zone(200, 0, 100, 100)
                   + "</interaction>"
                   "<interaction name=\"Knob\" type=\"click\">" + Zone(400, 0, 100, 100)
                   + "<string reject=\"Reject_Knob\"/></interaction>"
                   "<interaction name=\"Box\" type=\"drop\" item=\"coin\">" + Zone(600, 0, 100, 100) + "</interaction>"
                   "</Chest>"
                   "<Gallery type=\"action\">"
                   "<interaction name=\"Pull\" type=\"click\">" + Zone(0, 0, 10, 10) + "</interaction>"
                   "<interaction name=\"Shut\" type=\"click\"><requires event=\"Never\" lock=\"true\"/>"
                   + Zone(20, 0, 10, 10) + "</interaction>"
                   "<data>"
                   "<image name=\"pic\" act=\"Pull\" fadeParams=\"0.2\"/>"
                   "<image name=\"pic\" act=\"Pull\" fadeParams=\"0.2\" fadeDelay=\"1\"/>"
                   "<image name=\"pic\" act=\"Shut\" fadeParams=\"0.5,1\" fadeLocked=\"0.1\"/>"
                   "<image name=\"pic\" act=\"Nobody\" fadeParams=\"0.3,0.9\"/>"
                   "<image name=\"pic\" x=\"5\" y=\"6\" z=\"7\" width=\"50\" height=\"25\" fadeParams=\" 1.5 , -2 \" fadeTime=\"0\"/>"
                   "</data>"
                   "</Gallery>"
                   "<Hall type=\"action\">"
                   "<Alcove type=\"action\"><interaction name=\"Bell\" type=\"click\">" + Zone(0, 0, 10, 10)
                   + "</interaction></Alcove>"
                   "</Hall>");
    }
};

TEST_F(IActionTest, HoverAndClickGoToTheFirstPlayableActUnderThePointer)
{
    struct Case {
        const char* what;
        int x, y;
        bool press;
        bool panelBusy;
        std::int32_t cursor;
        std::int32_t busy;
        std::vector<const char16_t*> done; // besides "Done"
        bool focusSet;
        const char* helpText;
    };
    // In the first case Glow lies under the pointer too, and a hover would complete it, but Lever
    // comes before it and takes the pointer. Sign has type none, so a click on it shows its text
    // and completes nothing.
    const Case cases[] = {
        {"hover over two acts: the first takes the cursor, no click", 20, 20, false, false, cursorInteract, -1, {}, false, ""},
        {"click over two acts: the first completes", 20, 20, true, false, cursorInteract, IAction::busyClick, {u"Lever"}, true, ""},
        {"a hover act completes without a click", 70, 70, false, false, cursorHover, -1, {u"Glow"}, false, ""},
        {"a click shows the act's help text", 320, 20, true, false, cursorQuest, IAction::busyText, {}, false, "An old sign."},
        {"nothing under the pointer", 500, 500, true, false, cursorDefault, -1, {}, false, ""},
        {"no input while the panel is busy", 20, 20, true, true, cursorDefault, -1, {}, false, ""},
    };
    for (const Case& c : cases) {
        // Loading the scenes again drops the completions and events of the case before; otherwise
        // Lever would still be done in the cases after its click.
        LoadScenes(RoomScene());
        state.InteractionComplete(WideString(u"Room"), WideString(u"Done"));
        ASSERT_TRUE(Interaction(u"Room", u"Locked").locked);
        UIPanel panel;
        // The panel is enabled in all cases, so being enabled does not hold back the input by
        // itself; a captured mouse does.
        panel.SetEnabled(true);
        if (c.panelBusy)
            panel.capture = UIPanel::capturePanel; // a press on the open panel holds the mouse
        action.Load(WideString(u"Room"), &panel);
        // Done and locked acts are listed too, and a repeated Load replaces the former acts, so
        // the count does not grow from case to case.
        ASSERT_EQ(action.acts.count, 5);
        Point(c.x, c.y, c.press);
        action.HandleInput();
        EXPECT_EQ(mouse.cursorType, c.cursor) << c.what;
        EXPECT_EQ(action.busyState, c.busy) << c.what;
        for (const char16_t* name : {u"Lever", u"Glow", u"Sign"}) {
            bool expected = false;
            for (const char16_t* done : c.done)
                expected = expected || WideString(done).Equals(name);
            EXPECT_EQ(Interaction(u"Room", name).done, expected) << c.what << ": " << Narrow(WideString(name));
        }
        EXPECT_EQ(state.IsEventSet(WideString(u"LeverFocus")), c.focusSet) << c.what;
        EXPECT_EQ(action.helpText.IsActive(), c.helpText[0] != 0) << c.what;
        if (action.helpText.IsActive()) {
            EXPECT_EQ(Narrow(action.helpText.GetText()), c.helpText) << c.what;
        }
    }
}

TEST_F(IActionTest, HelpTextStaysWhileThePointerIsOverTheZone)
{
    action.Load(WideString(u"Room"), nullptr);
    Point(320, 20, true);
    action.HandleInput();
    ASSERT_TRUE(action.helpText.IsActive());
    // (340, 40) is still inside the zone, which runs from 300 to 350 and from 0 to 50. Opening the
    // text took a press; keeping it open takes just the pointer.
    Point(340, 40);
    action.HandleInput();
    EXPECT_TRUE(action.helpText.IsActive());
    EXPECT_EQ(action.busyState, IAction::busyText);
    Point(600, 600);
    action.HandleInput();
    EXPECT_FALSE(action.helpText.IsActive()) << "the pointer left the zone";
    EXPECT_EQ(action.busyState, IAction::idle);
}

TEST_F(IActionTest, EveryActHasTheDefaultRejectsBeforeItsOwn)
{
    action.Load(WideString(u"Chest"), nullptr);
    ASSERT_EQ(action.acts.count, 4);
    for (std::int32_t i = 0; i < action.acts.count; ++i) {
        const InteractionHelper& act = action.acts[i];
        const bool knob = act.interaction->name.Equals(u"Knob");
        // Two texts come from the defaults, and Knob's own follows as the third. Lock has a reject
        // as well, but its drop attribute ties it to an item, so it is kept out of this list and
        // found by PickItemReject.
        ASSERT_EQ(act.rejectTexts.count, knob ? 3 : 2) << Narrow(act.interaction->name);
        EXPECT_EQ(Narrow(act.rejectTexts[0]), "Not there.");
        EXPECT_EQ(Narrow(act.rejectTexts[1]), "That does not fit.");
        if (knob) {
            EXPECT_EQ(Narrow(act.rejectTexts[2]), "The knob is stuck.");
        }
    }
    const InteractionHelper& lock = action.acts[0];
    const WideString* keyReject = lock.PickItemReject(WideString(u"key"));
    ASSERT_NE(keyReject, nullptr);
    EXPECT_EQ(Narrow(*keyReject), "Not enough keys.");
    // For an item without a reject of its own the result is null, not one of the general texts, so
    // callers must test it.
    EXPECT_EQ(lock.PickItemReject(WideString(u"gem")), nullptr);
}

TEST_F(IActionTest, DropOnZones)
{
    struct Case {
        const char* what;
        const char16_t* item;
        std::vector<const char16_t*> bought;
        int x, y;
        std::int32_t result;
        const char16_t* completed; // null: none
        std::vector<std::string> texts; // the text shown is one of these
    };
    // Keys counts for two and Key for one, so both together reach the 3 that Lock asks for. A drop
    // act that wants another item answers with one of its general texts, and either is accepted
    // here. Knob, a click act without a reject for the key, leaves the drop alone and shows
    // nothing, although it has a general reject text.
    const Case cases[] = {
        {"enough keys", u"key", {u"Keys", u"Key"}, 50, 50, dropAccepted, u"Lock", {}},
        {"two keys where three are needed: the item's own reject", u"key", {u"Keys"}, 50, 50, dropRejected, nullptr,
         {"Not enough keys."}},
        {"kept in hand when the interaction does not release it", u"gem", {u"Gem"}, 250, 50, dropKeptInHand, u"Slot", {}},
        {"a click act without a reject for the item", u"key", {u"Keys"}, 450, 50, dropNotTaken, nullptr, {}},
        {"a drop act for another item: a general reject", u"key", {u"Keys"}, 650, 50, dropRejected, nullptr,
         {"Not there.", "That does not fit."}},
        {"no zone", u"key", {u"Keys"}, 900, 500, dropNotTaken, nullptr, {}},
    };
    for (const Case& c : cases) {
        // This is the Chest of SetUp again, loaded afresh so that no completion is left from the
        // case before. A change to one copy has to be made in both.
        LoadScenes("<Chest type=\"action\">"
                   "<interaction name=\"Lock\" type=\"drop\" item=\"key\" count=\"3\">" + Zone(0, 0, 100, 100)
                   + "<string reject=\"Reject_KeyLock\" drop=\"key\"/></interaction>"
                   "<interaction name=\"Slot\" type=\"drop\" item=\"gem\" release=\"false\">" + Zone(200, 0, 100, 100)
                   + "</interaction>"
                   "<interaction name=\"Knob\" type=\"click\">" + Zone(400, 0, 100, 100)
                   + "<string reject=\"Reject_Knob\"/></interaction>"
                   "<interaction name=\"Box\" type=\"drop\" item=\"coin\">" + Zone(600, 0, 100, 100) + "</interaction>"
                   "</Chest>");
        for (const char16_t* interaction : c.bought)
            Buy(interaction);
        action.Load(WideString(u"Chest"), nullptr);
        // The mask has 8 x 8 = 64 values of 255, so no part of the item is clear. The item holds a
        // plain pointer to it, so the mask has to outlive the item.
        const std::unique_ptr<MaskResource> itemMask(MakeMask("inv", 8, 8, std::vector<std::uint8_t>(64, 255)));
        HeldItem item;
        item.name.Assign(c.item);
        item.mask = itemMask.get();
        item.x = static_cast<float>(c.x);
        item.y = static_cast<float>(c.y);
        Point(c.x, c.y);
        // CanUseItem is asked first, because UseItem completes the interaction. It has to answer
        // without completing anything itself. A drop that is answered with a reject text counts as
        // not usable.
        const bool usable = action.CanUseItem(item);
        EXPECT_EQ(usable, c.result == dropAccepted || c.result == dropKeptInHand) << c.what;
        EXPECT_EQ(action.UseItem(item), c.result) << c.what;
        for (const char16_t* name : {u"Lock", u"Slot", u"Knob", u"Box"})
            EXPECT_EQ(Interaction(u"Chest", name).done, c.completed && WideString(c.completed).Equals(name))
                << c.what << ": " << Narrow(WideString(name));
        EXPECT_EQ(action.busyState, c.result == dropRejected ? IAction::busyText : IAction::idle) << c.what;
        EXPECT_EQ(action.helpText.IsActive(), !c.texts.empty()) << c.what;
        if (!c.texts.empty()) {
            const std::string shown = Narrow(action.helpText.GetText());
            EXPECT_NE(std::find(c.texts.begin(), c.texts.end(), shown), c.texts.end()) << c.what << ": " << shown;
        }
    }
}

TEST_F(IActionTest, ImagesFadeWhenTheirActIsDone)
{
    host.loader.AddResource(new FakeTexture("pic", 100, 100));
    action.Load(WideString(u"Gallery"), nullptr);
    ASSERT_EQ(action.images.count, 5);
    ActionImage& fade = action.images[0];
    ActionImage& delayed = action.images[1];
    ActionImage& locked = action.images[2];
    ActionImage& orphan = action.images[3];
    ActionImage& sized = action.images[4];

    EXPECT_EQ(sized.imageX, 5);
    EXPECT_EQ(sized.imageY, 6);
    EXPECT_EQ(sized.imageZ, 7);
    // The picture is 100 x 100, so a width of 50 scales by 0.5 and a height of 25 by 0.25.
    EXPECT_FLOAT_EQ(sized.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(sized.scaleY, 0.25f);
    EXPECT_EQ(sized.startAlpha, 1) << "clamped, trimmed";
    EXPECT_EQ(sized.targetAlpha, 0);
    // The scene gives a fade time of 0, which is replaced by the default.
    EXPECT_FLOAT_EQ(sized.fadeTime, ActionImage::defaultFadeTime);
    EXPECT_EQ(sized.lockedAlpha, 1) << "the start alpha";
    // No interaction is called Nobody, so the index is -1 and the image keeps its start alpha.
    EXPECT_EQ(orphan.act, -1);
    // With a single fade parameter the target is its complement: 1 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(fade.targetAlpha, 0.8f);

    action.Update(0.05f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(0), 0.2f);
    EXPECT_FLOAT_EQ(locked.GetAlpha(0), 0.1f) << "the locked alpha";
    EXPECT_FLOAT_EQ(orphan.GetAlpha(0), 0.3f);

    state.InteractionComplete(WideString(u"Gallery"), WideString(u"Pull"));
    action.Update(0.1f);
    // From 0.2 to 0.8 is 0.6, so 0.5 means that half the fade was done in 0.1 s. The three updates
    // that follow run past its end, and the alpha must stop at the target.
    EXPECT_NEAR(fade.GetAlpha(0), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(delayed.GetAlpha(0), 0.2f);
    for (int i = 0; i < 3; ++i)
        action.Update(0.1f);
    EXPECT_FLOAT_EQ(fade.GetAlpha(0), 0.8f);
    EXPECT_EQ(fade.fadeState, ActionImage::fadeSettled);
    for (int i = 0; i < 5; ++i)
        action.Update(0.1f); // 0.9 s after done
    EXPECT_FLOAT_EQ(delayed.GetAlpha(0), 0.2f) << "still waiting";
    // This brings the time since completion to 1.05 s, past the delay of 1 s, so the fade has
    // begun. Its exact alpha is left open here; the next 0.3 s take it to the end.
    action.Update(0.15f);
    EXPECT_GT(delayed.GetAlpha(0), 0.2f);
    for (int i = 0; i < 3; ++i)
        action.Update(0.1f);
    EXPECT_FLOAT_EQ(delayed.GetAlpha(0), 0.8f);
    EXPECT_FLOAT_EQ(orphan.GetAlpha(0), 0.3f) << "an image of no act never fades";

    // An action loaded after the completion finds Pull done in the shared state and must not play
    // the fade a second time.
    Action_InScene again;
    again.Load(WideString(u"Gallery"), nullptr);
    again.Update(0.01f);
    EXPECT_FLOAT_EQ(again.images[0].GetAlpha(0), 0.8f) << "done before loading: the target at once";
}

TEST_F(IActionTest, ActsOfALinkedSceneCompleteInTheirOwnScene)
{
    action.Load(WideString(u"Hall"), nullptr);
    // Hall has no interaction itself, so the one act comes from the nested Alcove. Its completion
    // has to be stored under Alcove, where Bell is looked up below, not under the scene that was
    // loaded.
    ASSERT_EQ(action.acts.count, 1);
    Point(5, 5, true);
    action.HandleInput();
    EXPECT_TRUE(Interaction(u"Alcove", u"Bell").done);
}

} // namespace

namespace {

TEST_F(IActionTest, HighlightsPlayableActsWithTheQuickSparkleOnceTheObjectiveIsSeen)
{
    for (const bool seen : {false, true}) {
        // Rope names no glint level and is treated as level 1, which is why it gets the idle
        // sparkle.
        LoadScenes("<Yard type=\"action\" obj=\"Goal\">"
                   "<interaction name=\"Rope\" type=\"click\">" + Zone(0, 0, 10, 10) + "</interaction>"
                   "<interaction name=\"Dim\" type=\"click\" glintLevel=\"0\">" + Zone(0, 0, 10, 10) + "</interaction>"
                   "<interaction name=\"Bright\" type=\"click\" glintLevel=\"2\">" + Zone(0, 0, 10, 10) + "</interaction>"
                   "</Yard>");
        PlayerProfile& profile = *GetCurrentProfile();
        // The current profile is shared, so it is cleared before the mark is set and again at the
        // end of the round, to keep the seen objective from reaching other tests.
        profile.Clear();
        if (seen)
            profile.MarkStateSeen(0);
        action.Load(WideString(u"Yard"), nullptr);
        action.Update(0.01f);
        ActionHL& rope = action.acts[0].highlight;
        EXPECT_TRUE(rope.IsActive());
        EXPECT_EQ(rope.mode, ActionHL::modeIdleSparkle);
        EXPECT_EQ(rope.waitMin, seen ? 3 : 5) << "the quick wait once the objective is seen";
        EXPECT_FALSE(action.acts[1].highlight.IsActive()) << "glint level 0";
        EXPECT_TRUE(action.acts[2].highlight.IsActive());
        EXPECT_EQ(action.acts[2].highlight.mode, ActionHL::modeZone) << "the idle sparkle is for glint level 1";

        state.InteractionComplete(WideString(u"Yard"), WideString(u"Rope"));
        action.Update(0.01f);
        EXPECT_FALSE(rope.IsActive()) << "done";
        profile.Clear();
    }
}

} // namespace

namespace {

TEST_F(IActionTest, AMaskedActsSparklesHelpBoxAndHitTestShareItsPixels)
{
    // Two opaque pixels of a 4 x 4 mask laid at the zone's corner, seen through an origin.
    host.loader.AddResource(MakeMask("spot", 4, 4, OpaqueAt(4, 4, {{1, 2}, {3, 0}})));
    DefineStringVar(u"Help_Spot", u"A spot.");
    LoadScenes("<Spot type=\"action\"><interaction name=\"Mark\" type=\"drop\" item=\"key\">"
               "<zone x=\"200\" y=\"100\" width=\"4\" height=\"4\" mask=\"spot\"/><string help=\"Help_Spot\"/>"
               "</interaction></Spot>");
    action.Load(WideString(u"Spot"), nullptr);
    ASSERT_EQ(action.acts.count, 1);
    // The origin is set after Load and still counts, so the act's position has to be worked out
    // from the interaction when it is used, not fixed while loading.
    Interaction(u"Spot", u"Mark").origin[0] = 30;
    Interaction(u"Spot", u"Mark").origin[1] = 40;
    InteractionHelper& act = action.acts[0];
    // Zone corner plus origin plus mask pixel: (200 + 30 + 1, 100 + 40 + 2) = (231, 142) and (200
    // + 30 + 3, 100 + 40 + 0) = (233, 140). The values are whole numbers, so they can be compared
    // exactly as floats.
    const float opaque[2][2] = {{231, 142}, {233, 140}};
    const auto isOpaquePixel = [&](float x, float y) {
        for (const auto& pixel : opaque)
            if (x == pixel[0] && y == pixel[1])
                return true;
        return false;
    };

    // The frame counts belong to the class, not to one highlight, so they are reset to free this
    // test from what ran before.
    ActionHL::ResetFrameCounts();
    std::int32_t sparkles = 0;
    // 240 frames of 0.05 s make 12 s. A sparkle that lives for several frames is counted in each
    // of them; the count serves to show that the checks inside the loop ran at all.
    for (int frame = 0; frame < 240; ++frame) {
        shader.LockVertexBuffers();
        action.Update(0.05f);
        shader.UnlockVertexBuffers();
        const EffectManager& running = act.highlight.sparkleManager;
        for (std::int32_t i = 0; i < running.effects.count; ++i) {
            const Vector3& at = static_cast<ActionSparkle*>(running.effects[i])->starShader.centre;
            EXPECT_TRUE(isOpaquePixel(at.x, at.y)) << at.x << ", " << at.y;
            EXPECT_TRUE(act.HitTest(at.x + 0.5f, at.y + 0.5f));
            ++sparkles;
        }
    }
    EXPECT_GT(sparkles, 0);

    Point(231, 142, true);
    action.HandleInput();
    ASSERT_TRUE(action.helpText.IsActive());
    Point(233, 140);
    action.HandleInput();
    EXPECT_TRUE(action.helpText.IsActive()) << "the other opaque pixel";
    // Less the zone's corner and the origin, this is mask pixel (2, 2), which is clear although it
    // lies within the zone's rectangle.
    Point(232, 142);
    EXPECT_FALSE(act.HitTest(232, 142));
    action.HandleInput();
    EXPECT_FALSE(action.helpText.IsActive()) << "a clear pixel between them";
}

} // namespace

namespace {

class InSceneCourseTest : public IActionTest {
protected:
    // The constructor runs before SetUp, so the course is set up before IActionTest loads its
    // scenes.
    InSceneCourseTest() { SetUpCourse(); }
};

// A lamp to click, glinting (level 2): its sparkles begin 0.3 s after the scene is shown
// and end the moment it is clicked; its picture, at 0.3 while the lamp waits, fades to
// full 0.5 s after the click over 0.4 s. A second picture belongs to no act and stays.
TEST_F(InSceneCourseTest, ImagesAndHighlightsDrawTheirCourse)
{
    AddFakeGrid(host.loader, "test.lamp", 80, 60);
    AddFakeGrid(host.loader, "test.shade", 100, 40);
    LoadScenes("<Study type=\"action\">"
               "<interaction name=\"Lamp\" type=\"click\" glintLevel=\"2\">" + Zone(400, 300, 80, 60) + "</interaction>"
               "<data>"
               "<image name=\"test.lamp\" act=\"Lamp\" x=\"400\" y=\"300\" fadeParams=\"0.3,1\" fadeDelay=\"0.5\" fadeTime=\"0.4\"/>"
               "<image name=\"test.shade\" x=\"390\" y=\"280\" z=\"-1\" fadeParams=\"0.6,1\"/>"
               "</data></Study>");
    action.Load(WideString(u"Study"), nullptr);
    DrawCourse course(shader, "Game/director/records/actionimage.draws", "ActionImage InteractionHelper");
    Frames(action, course, 90, 0, 0);
    course.Note("the lamp clicked");
    // (440, 330) is the middle of the zone, which runs from 400 to 480 and from 300 to 360. One
    // pressed frame makes the click; before and after it the pointer rests outside the zone.
    Frames(action, course, 1, 440, 330, true);
    Frames(action, course, 77, 0, 0);
    EXPECT_TRUE(Interaction(u"Study", u"Lamp").done);
    course.Check();
}

// A pantry's jar at half its alpha, laid before the shelf it stands on but drawn in front
// of it (a greater depth); the shelf to click, glinting (level 2: its sparkles begin after
// 0.3 s); a sign whose help text a click shows beside it; then the action stopped,
// drawing nothing.
TEST_F(InSceneCourseTest, PicturesHighlightsAndHelpTextDrawTheirCourse)
{
    host.loader.AddResource(LoadFont(FontContents(PrintableGlyphs()), "font_talking").release());
    AddFakeGrid(host.loader, "hint_edge1", 64, 8);
    AddFakeGrid(host.loader, "hint_border1", 64, 64);
    AddFakeGrid(host.loader, "test.shelf", 200, 40);
    AddFakeGrid(host.loader, "test.jar", 40, 60);
    LoadScenes("<Pantry type=\"action\">"
               "<interaction name=\"Sign\" type=\"none\">" + Zone(600, 200, 60, 40)
               + "<string help=\"Help_Sign\"/></interaction>"
               "<interaction name=\"Shelf\" type=\"click\" glintLevel=\"2\">" + Zone(400, 300, 200, 40) + "</interaction>"
               "<data>"
               "<image name=\"test.jar\" x=\"420\" y=\"240\" z=\"2\" fadeParams=\"0.5,1\"/>"
               "<image name=\"test.shelf\" act=\"Shelf\" x=\"400\" y=\"300\" z=\"1\" fadeParams=\"1\"/>"
               "</data></Pantry>");
    action.Load(WideString(u"Pantry"), nullptr);
    DrawCourse course(shader, "Game/director/records/actioninscene.draws", "Action_InScene");
    // (630, 220) is the middle of the sign's zone. The pointer stays there through the whole
    // course, since leaving the zone would close the help text. Shelf is not clicked, so its
    // picture does not fade.
    Frames(action, course, 24, 630, 220);
    course.Note("the sign clicked");
    Frames(action, course, 30, 630, 220, true);
    course.Note("stopped");
    action.Stop();
    // The frames go on with the pointer still on the sign, so the course would show it if a
    // stopped action kept drawing.
    Frames(action, course, 12, 630, 220);
    course.Check();
}

} // namespace
