/*
 * Plays the puzzle of five heads hung in the wrong slots: clicks pick heads by their masks, two
 * picks swap them, and the right order completes an interaction that raises a flag. The helpers
 * find a head by its slot, because the heads array keeps its order while the slot numbers change.
 * Two flags steer the piece: BearHeadRestored makes it playable and AnimalHeadsArranged marks it
 * solved. The course tests let the driver read the pointer each frame, while the others call
 * HandleInput themselves.
 */
#include "Game/setpieces/animalheads.h"

#include "Engine/Input/mousedevice.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Five heads on 100 x 200 pictures, each with a 20 x 20 opaque mask at the picture's
// centre, and the interaction the right order completes.
class AnimalHeadsTest : public SetPieceFixture {
protected:
    AnimalHeads piece;

    AnimalHeadsTest()
    {
        // The mask is far smaller than the picture, so a click has to land within about 10 pixels
        // of the centre to pick a head.
        for (const char* name : {"wolf", "bear", "moose", "lion", "fox"}) {
            AddTexture(("nav." + std::string(name)).c_str(), 100, 200);
            AddMask(("nav.mask." + std::string(name)).c_str(), 20, 20, std::vector<std::uint8_t>(400, 255));
        }
        AddTexture("nav.plaque", 100, 200);
        AddSound("sfx.headdrop");
        AddSound("sfx.headslide");
        // Completing Lock is what raises AnimalHeadsArranged.
        LoadWithFlags("<blunderbuss type=\"action\"><interaction name=\"Lock\" type=\"custom\">"
                      "<award event=\"AnimalHeadsArranged\"/></interaction></blunderbuss>",
                      {"BearHeadRestored"});
    }

    // The centre of the head's picture, where its mask lies.
    static Vector2 Centre(const AnimalHeads::Head& head)
    {
        // The position is where the pivot sits, so position less pivot is the picture's top left
        // corner, and half of 100 x 200 leads to its centre.
        return {head.position.x - head.pivot.x + 50, head.position.y - head.pivot.y + 100};
    }

    void ClickAt(float x, float y)
    {
        // The press is up for one HandleInput and one step, then the pointer stays in place
        // unpressed, so later frames see no second click.
        Point(static_cast<int>(x), static_cast<int>(y), true);
        piece.HandleInput();
        Step(piece);
        Point(static_cast<int>(x), static_cast<int>(y));
    }
    void ClickHeadInSlot(std::int32_t slot)
    {
        for (const AnimalHeads::Head& head : piece.heads)
            if (head.slot == slot) {
                // The centre is taken before the click, and the loop is left right after it, since
                // a click can set heads moving.
                const Vector2 at = Centre(head);
                ClickAt(at.x, at.y);
                return;
            }
        FAIL() << "no head in slot " << slot;
    }
    // Exchanges the heads of two slots and waits 90 frames, 1.5 s, which outlasts the 1.4 s of the
    // slide so that both can be clicked again.
    void Swap(std::int32_t a, std::int32_t b)
    {
        ClickHeadInSlot(a);
        ClickHeadInSlot(b);
        Steps(piece, 90);
    }
    // The state is checked after a step rather than straight after Setup. A failed assertion
    // leaves only this helper, and the calling test goes on.
    void SetUpPlayable()
    {
        SetFlag(u"BearHeadRestored");
        piece.Setup();
        Step(piece);
        ASSERT_EQ(piece.state, AnimalHeads::statePlayable);
    }
};

TEST_F(AnimalHeadsTest, ClicksSelectDeselectAndSwapBothHeadsOverOnePointFourSeconds)
{
    SetUpPlayable();
    ClickHeadInSlot(0);
    // The number selected is the head's index, not its slot: slot 0 starts with head 2.
    EXPECT_EQ(piece.selected, 2);
    ClickHeadInSlot(0);
    EXPECT_EQ(piece.selected, -1) << "the selected head again";
    ClickHeadInSlot(0);
    ClickAt(20, 700);
    EXPECT_EQ(piece.selected, -1) << "nothing under the pointer";

    ClickHeadInSlot(0);
    ClickHeadInSlot(2);
    EXPECT_TRUE(Playing("sfx.headslide"));
    EXPECT_EQ(piece.heads[2].mode, AnimalHeads::Head::moving);
    EXPECT_EQ(piece.heads[4].mode, AnimalHeads::Head::moving);
    // The centre is worked out anew because the head has already left its slot.
    ClickAt(Centre(piece.heads[2]).x, Centre(piece.heads[2]).y);
    EXPECT_EQ(piece.selected, -1) << "a moving head cannot be picked";

    // The click frame ran 1/60 s of the swap; 1.4 s in all.
    Steps(piece, 82, 1.0f / 60);
    // The click frame and these 82 make 83 / 60 = 1.383 s, just short of the end; two more make
    // 1.417 s.
    EXPECT_EQ(piece.heads[2].mode, AnimalHeads::Head::moving);
    Step(piece, 1.0f / 60);
    Step(piece, 1.0f / 60);
    for (const std::int32_t head : {2, 4}) {
        SCOPED_TRACE(head);
        EXPECT_EQ(piece.heads[static_cast<std::size_t>(head)].mode, AnimalHeads::Head::resting);
    }
    EXPECT_EQ(piece.heads[2].slot, 2);
    // Compared exactly: a head must end on its slot's own coordinates, not merely close to them.
    EXPECT_EQ(piece.heads[2].position.x, 575);
    EXPECT_EQ(piece.heads[2].position.y, 284);
    EXPECT_EQ(piece.heads[4].slot, 0);
    EXPECT_EQ(piece.heads[4].position.x, 395);
}

TEST_F(AnimalHeadsTest, TheRightOrderCompletesTheLockOnce)
{
    SetUpPlayable();
    // Head i belongs in slot i, and slots 0 to 4 start with heads 2, 3, 4, 1, 0. The first swap
    // gives 4, 3, 2, 1, 0, the second 0, 3, 2, 1, 4, and the third puts 1 and 3 right.
    Swap(0, 2);
    Swap(0, 4);
    EXPECT_EQ(piece.state, AnimalHeads::statePlayable);
    Swap(1, 3);
    EXPECT_EQ(piece.state, AnimalHeads::stateArranged);
    EXPECT_TRUE(IsFlagSet(u"AnimalHeadsArranged"));
    ClickHeadInSlot(0);
    EXPECT_EQ(piece.selected, -1) << "arranged heads take no clicks";
}

TEST_F(AnimalHeadsTest, WithoutTheBearNothingIsClickedAndThePlaqueShows)
{
    SetFlag(u"BearHeadRestored", false);
    piece.Setup();
    Step(piece);
    ClickHeadInSlot(0);
    EXPECT_EQ(piece.selected, -1);
    EXPECT_EQ(piece.state, AnimalHeads::stateBearMissing);
    EXPECT_EQ(piece.plaque.GetAlpha(0), 1);
    SetFlag(u"BearHeadRestored");
    // Half the alpha is gone after 0.075 s, so the whole fade takes 0.15 s.
    Step(piece, 0.075f);
    EXPECT_NEAR(piece.plaque.GetAlpha(0), 0.5f, 1e-5f) << "fades as the bear fades in";
}

TEST_F(AnimalHeadsTest, ArrangedAtEntryHangsEveryHeadInItsOwnSlot)
{
    // Only this flag is set, without the bear's, so it alone must be enough to hang the heads in
    // order.
    SetFlag(u"AnimalHeadsArranged");
    piece.Setup();
    Step(piece);
    for (std::int32_t i = 0; i < AnimalHeads::headCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(piece.heads[static_cast<std::size_t>(i)].slot, i);
        EXPECT_EQ(piece.heads[static_cast<std::size_t>(i)].position.x, piece.slots[static_cast<std::size_t>(i)].x);
    }
    ClickHeadInSlot(0);
    EXPECT_EQ(piece.selected, -1);
}

// The bear hung in place of the plaque, then the three swaps that put every head in its
// own slot, each click noted; the pointer is read every frame, as the scene does.
TEST_F(AnimalHeadsTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/animalheads.draws", "AnimalHeads", 0.25f);
    driver.course = &course;
    // The driver now handles input within each step, so the clicks below only point and step.
    // ClickAt would handle the same press twice, and the second could undo the first.
    driver.input = [&] { piece.HandleInput(); };
    piece.Setup();
    Step(piece);
    course.Note("set BearHeadRestored");
    SetFlag(u"BearHeadRestored");
    Steps(piece, 30);
    ASSERT_EQ(piece.state, AnimalHeads::statePlayable);
    const auto clickSlot = [&](std::int32_t slot) {
        for (const AnimalHeads::Head& head : piece.heads)
            if (head.slot == slot) {
                const Vector2 at = Centre(head);
                course.Note("click " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
                Point(static_cast<int>(at.x), static_cast<int>(at.y), true);
                Step(piece);
                Point(static_cast<int>(at.x), static_cast<int>(at.y));
                return;
            }
        FAIL() << "no head in slot " << slot;
    };
    // The swaps are those of the lock test, in the same order.
    for (const auto& [a, b] : {std::pair{0, 2}, {0, 4}, {1, 3}}) {
        clickSlot(a);
        Steps(piece, 20); // the selected head outlined
        clickSlot(b);
        Steps(piece, 90);
    }
    ASSERT_EQ(piece.state, AnimalHeads::stateArranged);
    course.Check();
}

// The pointer over a head brightens it, a click selects it, and a click on an empty spot
// or on the selected head again lets it go; entered again with the heads arranged, they
// hang in their own slots.
TEST_F(AnimalHeadsTest, DrawsHoverAndSelectionsLetGo)
{
    DrawCourse course(shader, "Game/setpieces/records/animalheadshover.draws", "AnimalHeads", 0.25f);
    driver.course = &course;
    driver.input = [&] { piece.HandleInput(); };
    SetUpPlayable();
    const auto headIn = [&](std::int32_t slot) {
        for (const AnimalHeads::Head& head : piece.heads)
            if (head.slot == slot)
                return Centre(head);
        // FAIL returns from its function without a value and cannot be used in a lambda that
        // returns a vector, so the failure is added and an empty point returned.
        ADD_FAILURE() << "no head in slot " << slot;
        return Vector2{};
    };
    // The press lasts a single frame, and the 20 frames after it record how the heads settle.
    const auto pointAt = [&](const char* what, Vector2 at, bool press) {
        course.Note(std::string(press ? "click" : "pointer") + " at " + std::to_string(int(at.x)) + "," +
                    std::to_string(int(at.y)) + ": " + what);
        Point(static_cast<int>(at.x), static_cast<int>(at.y), press);
        Step(piece);
        Point(static_cast<int>(at.x), static_cast<int>(at.y));
        Steps(piece, 20);
    };
    Steps(piece, 10);
    pointAt("over the head in slot 0", headIn(0), false);
    pointAt("selects it", headIn(0), true);
    const Vector2 empty{640, 720};
    // The pointer leaves first without a click, so the record shows the selection outlasting the
    // hover before the next click lets it go.
    pointAt("away", empty, false);
    pointAt("an empty spot lets it go", empty, true);
    pointAt("selects the head in slot 1", headIn(1), true);
    pointAt("the same head lets it go", headIn(1), true);
    EXPECT_EQ(piece.selected, -1);

    course.Note("entered again with the heads arranged");
    // Raised before Setup, which is where the arranged order is taken up; here the flag stands in
    // for playing the swaps.
    SetFlag(u"AnimalHeadsArranged");
    piece.Setup();
    Steps(piece, 20);
    course.Check();
}

} // namespace
