/*
 * Joins the instructions overlay to a puzzle's frame: one function advances it and holds back the
 * puzzle's time, the other offers it input before the puzzle.
 */
#include "Game/director/puzzleinfostep.h"

#include "Game/director/actioninscene.h"
#include "Game/gameui/puzzleinfo.h"
#include "Game/gameui/uipanel.h"
#include "Strevan/Common/stringvar.h"

float StepPuzzleInfo(Action_InScene& action, PuzzleInfo& info, bool wanted, const char16_t* textVar,
                     float seconds)
{
    if (wanted && !info.IsActive()) {
        WideString text;
        ExpandStringVar(textVar, text);
        info.Setup(text);
    }
    // Taken before Update, because the overlay may close inside it and only that change triggers
    // HandleInput.
    const bool wasOpen = info.IsOpen();
    info.Update(seconds);
    if (wasOpen && !info.IsOpen())
        action.HandleInput();
    return info.IsOpen() ? 0 : seconds;
}

bool PuzzleInfoTakesInput(PuzzleInfo& info, UIPanel* owner, bool mayOpen)
{
    info.HandleInput();
    if (info.IsBusy() || info.IsOpen())
        return true;
    if (mayOpen && owner && owner->WasButtonClicked(UIPanel::mirrorButton)) {
        info.Open();
        return true;
    }
    return false;
}
