/*
 * Hosts one puzzle per visit and steps it from entry to departure. SceneEnter looks up the scene's
 * path in the table and makes the puzzle; HandleInput hands the input to the instructions, the
 * panel, the puzzle and the ways out, in that order; Update advances the states and then the
 * parts. The state numbers are ordered, and comparisons with stateFinishing rely on it: from there
 * on the puzzle gets no more input. The timer is shared by all states and restarts at each change.
 */
#include "Game/scenes/puzzlescene.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/core/subtitles.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Game/gameui/panelinventory.h"
#include "Game/puzzles/birdpuzzle.h"
#include "Game/puzzles/blacksmithpuzzle.h"
#include "Game/puzzles/castledoorpuzzle.h"
#include "Game/puzzles/cauldronpuzzle.h"
#include "Game/puzzles/cellarpuzzle.h"
#include "Game/puzzles/cottagechestpuzzle.h"
#include "Game/puzzles/dartpuzzle.h"
#include "Game/puzzles/demopuzzle.h"
#include "Game/puzzles/distillerypuzzle.h"
#include "Game/puzzles/fountainpuzzle.h"
#include "Game/puzzles/icedoorpuzzle.h"
#include "Game/puzzles/matchingpuzzle.h"
#include "Game/puzzles/paintingpuzzle.h"
#include "Game/puzzles/phoenixpuzzle.h"
#include "Game/puzzles/pinocchiopuzzle.h"
#include "Game/puzzles/rabbitholepuzzle.h"
#include "Game/puzzles/robotdogpartspuzzle.h"
#include "Game/puzzles/robotdogpuzzle.h"
#include "Game/puzzles/spidercavepuzzle.h"
#include "Game/puzzles/spiderlingpuzzle.h"
#include "Game/puzzles/toymakerpuzzle.h"
#include "Game/puzzles/toyshelfpuzzle.h"
#include "Game/puzzles/wandpuzzle.h"
#include "Game/puzzles/zeppelinpuzzle.h"
#include "Game/scenes/lastpathpart.h"
#include "Game/scenes/scenesteps.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Win32/clock.h"

#include <optional>

namespace {

// Gives every puzzle class a maker of the same signature, so that the table can hold plain
// function pointers.
template <class Puzzle>
std::unique_ptr<IPuzzle> MakePuzzleOf()
{
    return std::make_unique<Puzzle>();
}

} // namespace

// The order matters beyond the lookup, because the row index is the slot under which the profile
// keeps the skip meter's charge. Inserting a row before Thread, now 16, would hand its stored
// charge to another puzzle, so new rows belong at the end. One class may serve several paths, as
// MatchingPuzzle does for Keys and Thread, each with its own slot.
const std::array<PuzzleScene::PuzzleRow, 25> PuzzleScene::puzzles = {{
    {u"Game/Puzzle/Birds", MakePuzzleOf<BirdPuzzle>},
    {u"Game/Puzzle/Blacksmith", MakePuzzleOf<BlacksmithPuzzle>},
    {u"Game/Puzzle/CastleDoor", MakePuzzleOf<CastleDoorPuzzle>},
    {u"Game/Puzzle/Cellar", MakePuzzleOf<CellarPuzzle>},
    {u"Game/Puzzle/CottageChest", MakePuzzleOf<CottageChestPuzzle>},
    {u"Game/Puzzle/Darts", MakePuzzleOf<DartPuzzle>},
    {u"Game/Puzzle/Distillery", MakePuzzleOf<DistilleryPuzzle>},
    {u"Game/Puzzle/Fountain", MakePuzzleOf<FountainPuzzle>},
    {u"Game/Puzzle/IceDoor", MakePuzzleOf<IceDoorPuzzle>},
    {u"Game/Puzzle/Keys", MakePuzzleOf<MatchingPuzzle>},
    {u"Game/Puzzle/Painting", MakePuzzleOf<PaintingPuzzle>},
    {u"Game/Puzzle/Pinocchio", MakePuzzleOf<PinocchioPuzzle>},
    {u"Game/Puzzle/Phoenix", MakePuzzleOf<PhoenixPuzzle>},
    {u"Game/Puzzle/RabbitHole", MakePuzzleOf<RabbitHolePuzzle>},
    {u"Game/Puzzle/RobotDog", MakePuzzleOf<RobotDogPuzzle>},
    {u"Game/Puzzle/RobotDogParts", MakePuzzleOf<RobotDogPartsPuzzle>},
    {u"Game/Puzzle/Thread", MakePuzzleOf<MatchingPuzzle>},
    {u"Game/Puzzle/ToyMaker", MakePuzzleOf<ToyMakerPuzzle>},
    {u"Game/Puzzle/ToyShelf", MakePuzzleOf<ToyShelfPuzzle>},
    {u"Game/Puzzle/Spiderlings", MakePuzzleOf<SpiderlingPuzzle>},
    {u"Game/Puzzle/Zeppelin", MakePuzzleOf<ZeppelinPuzzle>},
    {u"Bonus/Puzzle/Cauldron", MakePuzzleOf<CauldronPuzzle>},
    {u"Bonus/Puzzle/SpiderCave", MakePuzzleOf<SpiderCavePuzzle>},
    {u"Bonus/Puzzle/Wand", MakePuzzleOf<WandPuzzle>},
    {u"Game/Puzzle/Demo", MakePuzzleOf<DemoPuzzle>},
}};

namespace {

// The expansion of "Puzzle_" and the short name; empty when the string table lacks it.
WideString InstructionsText(const WideString& shortName)
{
    WideString name;
    // A path ending in Birds gives the variable "Puzzle_Birds".
    name.Format(u"Puzzle_%ls", shortName.data);
    WideString text;
    ExpandStringVar(name.data, text);
    return text;
}

} // namespace

PuzzleScene::PuzzleScene()
    : mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

std::int32_t PuzzleScene::FindPuzzle(const WideString& path)
{
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        if (path.Equals(puzzles[i].path))
            return static_cast<std::int32_t>(i);
    return -1;
}

// The row is not checked here, so it must be one that FindPuzzle found; SceneEnter tests for -1
// first.
std::unique_ptr<IPuzzle> PuzzleScene::MakePuzzle(std::int32_t row)
{
    return puzzles[static_cast<std::size_t>(row)].make();
}

void PuzzleScene::SceneEnter()
{
    GameState& game = *GetGameState();
    game.CommitNavigation();
    game.CountVisit(game.GetCurrentScene());
    if (game.GetCurrentScene().Equals(u"puzzle_icedoor"))
        game.CountVisit(WideString(u"caveentrance"));

    // Emptied before the old puzzle is destroyed below, as the list still refers to the layers
    // that puzzle added.
    layers.Clear();
    panel.SetupInventory();
    panel.SetVisible(true);
    panel.SetDepth(panelDepth);
    panel.SetShown(true);
    layers.Add(&panel);

    info.Stop();
    puzzle.reset();
    puzzleIndex = -1;

    SceneInfo* scene = game.GetCurrentSceneInfo();
    const WideString path = scene ? scene->path : WideString();
    const std::int32_t row = FindPuzzle(path);
    if (row >= 0)
        puzzle = MakePuzzle(row);
    // The index is set only along with a puzzle. Without one it stays -1, and SceneExit stores no
    // charge.
    if (puzzle) {
        puzzle->Create(&panel, &layers);
        puzzleIndex = row;
    }
    info.Setup(InstructionsText(LastPathPart(path)));

    timer = 0;
    state = stateEntered;
    exitHover = -1;
    // The charge is not set here, because the skip meter may not be active yet; Update does it in
    // the first frame in which it is.
    restoreCharge = true;
    if (!puzzle) {
        // Nothing to play: the scene leaves again at once.
        NarrowString narrow;
        WideToNarrow(path, narrow);
        DebugPrint("PuzzleScene::SceneEnter > no puzzle for <%s>\n", narrow.data);
        // Update has a branch of its own for this case and leaves as soon as no menu is open.
        state = stateLeaving;
        return;
    }
    // The scene cannot be null here: without one the path is empty, which matches no row, and the
    // return above was taken.
    StartAmbience(*scene);
}

// In the story the ambience is the location's the puzzle was entered from, in the
// extras the puzzle scene's own.
void PuzzleScene::StartAmbience(const SceneInfo& scene)
{
    AmbientSound& sound = *AmbientSound::Instance();
    // Stopped before the choice, so if the location is not found the puzzle plays without
    // ambience.
    sound.Stop();
    if (!GetCurrentProfile()->IsNotExtrasMode()) {
        sound.SetScene(scene.ambience);
        return;
    }
    if (const SceneInfo* location = GetGameState()->FindScene(GetGameState()->GetNavLocation()))
        sound.SetScene(location->ambience);
}

void PuzzleScene::SceneExit()
{
    puzzle.reset();
    // An inactive meter leaves the stored charge as it was.
    if (puzzleIndex != -1 && panel.IsSkipMeterActive())
        GetCurrentProfile()->SetPuzzleValue(puzzleIndex, panel.GetSkipMeterCharge());
}

void PuzzleScene::HandleInput()
{
    if (!puzzle)
        return;
    // The instructions get the input first and keep it while they are open or moving. While the
    // puzzle is busy they are passed over, and so is the panel below.
    if (!puzzle->IsBusy()) {
        info.HandleInput();
        if (info.IsBusy() || info.IsOpen())
            return;
    }
    if (!puzzle->IsBusy() && state < stateFinishing) {
        panel.HandleInput();
        if (panel.WasButtonClicked(UIPanel::mirrorButton)) {
            info.Open();
            return;
        }
    }
    PanelInventory& bar = *panel.GetInventoryPanel();
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    // An item in the hand changes the rules that follow: a busy panel no longer blocks the puzzle,
    // so that the item can still be dropped on it, and the ways out are not tried in that frame.
    const std::optional<HeldItem> held = HeldItemAt(bar, x, y);
    bar.SetHeldItemOverTarget(held && puzzle->CanUseItem(*held));
    if (panel.IsBusy() && !held)
        return;
    if (!IsMenuActive() && state < stateFinishing)
        puzzle->HandleInput();
    // The puzzle is over, so the ways out are closed as well; otherwise a late click could restart
    // the leaving pause.
    if (state >= stateFinishing) {
        mouse->ClearUnsetCursor();
        return;
    }
    exitHover = -1;
    // A click that drops an item is not one on the strip.
    if (!puzzle->IsBusy() && !held && HandleLeaving())
        return;
    if (exitHover == 0)
        mouse->SetCursor(leaveCursor, 0);
}

bool PuzzleScene::HandleLeaving()
{
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    // The strip is the lowest 144 pixels: on a screen 768 high it begins at 624.
    const float top = ScreenHeightF() - leaveStripHeight;
    const bool inStrip = x >= 0 && x < ScreenWidthF() && y >= top && y < top + leaveStripHeight;
    // The panel lies over the strip, so a pointer on the panel does not count as one on the way
    // out.
    if (inStrip && !panel.IsMouseOver()) {
        exitHover = 0;
        if (mouse->WasPressed(MouseDevice::buttonLeft)) {
            // Only the state changes here; StepStates does the leaving once the timer has passed
            // zero and no menu is open.
            timer = 0;
            state = stateLeaving;
            return true;
        }
    }
    if (keyboard->WasPressed(VK_ESCAPE)) {
        timer = 0;
        state = stateLeaving;
        return true;
    }
    if (panel.WasButtonClicked(UIPanel::menuButton)) {
        // Opens a dialog and leaves the state alone, so the puzzle goes on if the player declines.
        OpenDialog(u"ConfirmMainMenu");
        return true;
    }
    return false;
}

void PuzzleScene::Update(const Timer& frame)
{
    if (!puzzle) {
        if (state == stateLeaving && !IsMenuActive())
            Leave();
        return;
    }
    const float seconds = FrameSeconds(frame);
    timer += seconds;
    StepStates();

    puzzle->Update(seconds);
    panel.Update(seconds);
    // HandleInput had returned early because the instructions were open. If they close in this
    // update it runs once more, so the puzzle and panel get their input in the same frame.
    const bool wasOpen = info.IsOpen();
    info.Update(seconds);
    if (wasOpen && !info.IsOpen())
        HandleInput();
    // Done once per visit; a repeat would overwrite the charge gained since.
    if (restoreCharge && panel.IsSkipMeterActive()) {
        restoreCharge = false;
        panel.SetSkipMeterCharge(GetCurrentProfile()->GetPuzzleValue(puzzleIndex));
    }
    NoteNewJournalEntries(panel, timer);
    TakePendingPickups(panel, pickups);
}

// Each change sets the timer to zero or below, and each test wants it above zero, so a call makes
// at most one change and every state lasts at least until the next frame that takes time.
void PuzzleScene::StepStates()
{
    if (state == stateEntered && timer > 0) {
        state = statePlaying;
        timer = 0;
    }
    if (state == statePlaying && timer > 0) {
        // Skipping only starts the solution. The solved state then waits until the puzzle itself
        // reports that it is solved, so both ways end alike.
        if (panel.WasButtonClicked(UIPanel::skipButton)) {
            puzzle->Skip();
            state = stateSolved;
            timer = 0;
        } else if (puzzle->IsSolved()) {
            state = stateSolved;
            timer = 0;
        }
    }
    if (state == stateSolved && timer > 0 && puzzle->IsSolved()) {
        panel.SetEnabled(false);
        PlaySfx("sfx.puzzle_solved", 0);
        // The music is cut at once to make room for the solved sound, then comes back over 4
        // seconds.
        FadeMusic(0, 0);
        FadeMusic(1, solvedMusicFade);
        timer = 0;
        state = stateFinishing;
    }
    if (state == stateFinishing && timer > 0) {
        // Below zero, so that the scene stays for another 0.05 seconds before it leaves.
        timer = -leavingPause;
        state = stateLeaving;
        // The profile counts puzzles finished and, of them, skipped: a puzzle the player
        // did not solve by play was skipped.
        GetCurrentProfile()->CountPuzzle(!puzzle->WasSolvedByPlay());
    }
    // An open menu holds the departure back; the timer runs on, so it follows as soon as the menu
    // closes.
    if (state == stateLeaving && timer > 0 && !IsMenuActive())
        Leave();
}

void PuzzleScene::Leave()
{
    // Changed before travelling, so that later updates do not ask for the journey again.
    state = stateLeft;
    timer = 0;
    TravelBack();
}

void PuzzleScene::Render()
{
    if (!puzzle)
        return;
    puzzle->Render();
    // Sorted before every drawing, so that layers added since the last frame take their place. The
    // puzzle's own drawing lies beneath them all and the instructions on top.
    layers.Sort(true);
    layers.Render();
    if (panel.IsVisible())
        info.Render();
}
