#include "Game/setpieces/treeflame.h"

#include "Game/setpieces/support/setpiecefixture.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

namespace {

class TreeFlameTest : public SetPieceFixture {
protected:
    TreeFlame piece;

    TreeFlameTest()
    {
        AddTexture("fire7", 128, 128);
        AddTexture("lava", 64, 64);
        AddMask("nav.mask.treeflame", 2, 2, {255, 255, 255, 0});
        LoadWithFlags("", {});
    }
};

// The tree burning on as the forest entrance shows it, for twice the longest life of its
// embers (3 s).
TEST_F(TreeFlameTest, DrawsItsCourse)
{
    DrawCourse course(shader, "Game/setpieces/records/treeflame.draws", "TreeFlame", 0.5f);
    driver.course = &course;
    piece.Setup();
    for (int i = 0; i < 7 * 60; ++i)
        Step(piece);
    course.Check();
}

} // namespace
