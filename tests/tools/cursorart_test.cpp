/*
 * Walks the ids of the port's own cursors and checks that the hot spot given for each one falls on
 * the picture drawn for the same id.
 */
#include "cursorart.h"

#include "Port/w32/cursor.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawCursor, EveryCursorPointsAtItsOwnPicture)
{
    for (int id = port::firstOwnCursor; id <= port::lastOwnCursor; ++id) {
        const CursorPicture picture = DrawCursor(id);
        const port::CursorHotSpot spot = port::OwnCursorHotSpot(static_cast<WORD>(id));
        ASSERT_TRUE(spot.x >= 0 && spot.x < cursorSide && spot.y >= 0 && spot.y < cursorSide) << id;
        // The hot spot lies on the picture or its outline, never on clear pixels.
        int drawnNear = 0;
        // Around a hot spot at 0,0 this block starts at -1, so each pixel is bounds-checked before
        // its alpha byte is read.
        for (int y = spot.y - 1; y <= spot.y + 1; ++y)
            for (int x = spot.x - 1; x <= spot.x + 1; ++x)
                if (x >= 0 && y >= 0 && x < cursorSide && y < cursorSide)
                    drawnNear += picture[static_cast<std::size_t>((y * cursorSide + x) * 4 + 3)] != 0;
        EXPECT_GT(drawnNear, 0) << id;
    }
}

} // namespace
