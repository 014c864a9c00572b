/*
 * Shows the clues of the current scene's hidden-object search as a grid of text lines and keeps
 * them in step with that search. Initialize makes one line and one found effect per search entry,
 * so one index serves entry, line and effect. Update rereads the counts, places the lines and
 * starts or stops the effects; HoverTest then works on the positions Update set. ShowHint and
 * GetHoveredObject get from an entry to scene objects by comparing singular names. Update and
 * RenderBar do nothing until Initialize has succeeded.
 */
#include "Game/gameui/panelsearch.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/hobsearch.h"
#include "Game/core/scenebuilder.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/buttonview.h"
#include "Game/gameui/panellayout.h"
#include "Game/gameui/textflags.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/shufflearray.h"
#include "Strevan/Common/stringvar.h"

#include <algorithm>

namespace {
constexpr const char* panelSearchSource = "Source/Game/gameui/panelsearch";
constexpr float clueSpaceWidth = 6;
constexpr std::uint32_t clueFlags = 0x09;  // left, top
constexpr float hoverSoundRecent = 0.1f;
constexpr float hintRadius = 100;
constexpr float hintSpare = 2;
const Vector3 hintSource{196, 768, 4000};
constexpr float hintTargetDepth = 48000;
constexpr int hiddenShufflePasses = 5;

HobSearch* CurrentSearch()
{
    GameState* game = GetGameState();
    return game ? game->FindHobSearch(game->GetCurrentScene()) : nullptr;
}

// An entry's held counts what is still to be found, so 0 marks a complete clue.
bool LeftToFind(const HobSearch& search, std::int32_t entry) { return search.entries[entry].held > 0; }
} // namespace

PanelSearch::PanelSearch()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void PanelSearch::Stop()
{
    clock = 0;
    state = -1;
    hoverLine = pressedLine = -1;
    for (std::int32_t i = 0; i < foundEffects.count; ++i)
        foundEffects[i].Stop();
}

// A count of 3 gives "3" and the plural; 1 and 0 both give the bare singular, so a complete clue
// still has text to show.
void PanelSearch::ClueText(const HobSearch& search, std::int32_t entry, WideString& out)
{
    const ItemInfo& clue = search.entries[entry];
    if (clue.held >= 2)
        out.Format(u"%d %ls", clue.held, clue.plural.data);
    else
        out.Assign(clue.singular);
}

void PanelSearch::Initialize(SceneBuilder* objects)
{
    sceneObjects = objects;
    hoverLine = pressedLine = -1;
    // The layer holds pointers to the boxes in clueLines, so it is emptied before that pool is
    // cleared below.
    linesLayer.Clear();
    hint.Stop();
    HobSearch* search = CurrentSearch();
    if (!search)
        RaiseError(noSearchMessage, panelSearchSource, __LINE__);
    // An empty search gives 0 columns here; Update raises that to 1 before dividing by it.
    columns = std::min(search->entries.count, maxColumns);
    margin = 0;
    position = Vector2{panelOriginX, panelRaisedY};
    clueLines.Clear();
    foundEffects.Clear();
    bar.SetImageRect(FindTexture("ui_inventory"), 160, 0, 864, 128);
    bar.SetAnchor(0, 0);
    bar.SetPosition(position.x, position.y, 0);
    WideString text;
    ExpandStringVar(u"Panel_Clues", text);
    title.SetText(text.data);
    title.SetFont(FindFont("font_panelui"));
    title.SetFlags(centredBothWays);
    title.SetPixelSnap(false);
    title.SetRect(-2, 0, 160, 26);
    title.SetPosition(position.x + static_cast<float>(bar.image.frameWidth) / 2 - 80, position.y + 8);
    clueFont = FindFont("font_clue");
    highlightFont = FindFont("font_cluehl");
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < search->entries.count; ++i) {
        ClueText(*search, i, text);
        TextBox8& line = *clueLines.Add(clueFont, clueFlags);
        line.spaceWidth = clueSpaceWidth;
        line.SetRect(0, -3, lineWidth, lineHeight);
        line.SetText(text.data);
        widest = std::max(widest, line.GetMaxLineWidth());
    }
    // The room left beside the widest text, never negative: 150 wide in a line of 174 leaves 24.
    // Update shifts the lines by half of it, 12, so the left-aligned block looks centred.
    margin = std::max(0.0f, static_cast<float>(lineWidth - widest));
    for (std::int32_t i = 0; i < clueLines.count; ++i) {
        TextBox8& line = clueLines[i];
        line.SetRect(0, -3, lineWidth, lineHeight);
        line.SetAlpha(0);
        line.SetDepth(lineDepth);
        linesLayer.Add(&line);
        foundEffects.Add()->SetDepth(lineDepth);
    }
    clock = 0;
    // State 0 lasts until the end of the first Update, which passes it to the effects' Start and
    // so tells clues already complete at the start from those completed later.
    state = 0;
}

// Lines and entries share an index, so a search whose entry count differs from the lines must not
// be read through them; callers get null and skip that work.
HobSearch* PanelSearch::MatchingSearch() const
{
    HobSearch* search = CurrentSearch();
    return search && search->entries.count == clueLines.count ? search : nullptr;
}

void PanelSearch::Update(float seconds)
{
    if (state < 0)
        return;
    if (HobSearch* search = MatchingSearch()) {
        const std::int32_t n = clueLines.count;
        const std::int32_t c = std::max(columns, 1);
        // Rounded up: 5 clues in 4 columns give (5 + 3) / 4 = 2 rows.
        const std::int32_t rows = (n + c - 1) / c;
        const float screenWidth = static_cast<float>(GameProcess::GetScreenWidth());
        WideString text;
        for (std::int32_t i = 0; i < n; ++i) {
            TextBox8& line = clueLines[i];
            FoundObject_Panel& found = foundEffects[i];
            ClueText(*search, i, text);
            line.SetText(text.data);
            const float w = static_cast<float>(line.width);
            const float h = static_cast<float>(line.height);
            // The columns are centred as a block: on a screen 1280 wide, 4 columns of 174 start at
            // 640 - 348 = 292 and the next is at 466, plus half the margin.
            const float x = screenWidth / 2 - static_cast<float>(c) * w / 2 + w * static_cast<float>(i % c) + margin / 2;
            const float y = h * static_cast<float>(i / c) + (position.y + 46) + static_cast<float>(3 - rows) * h / 2;
            float alpha = 1;
            // The effect is stopped while something is left to find, so the IsActive test below
            // lets it start when the count reaches 0.
            if (LeftToFind(*search, i)) {
                found.Stop();
            } else {
                if (!found.IsActive())
                    found.Start(x, y + 4 + h / 2, static_cast<float>(line.GetMaxLineWidth()), h, 0, state != 0, false);
                found.SetPosition(x, y + 4 + h / 2);
                // A complete clue's alpha runs between 0.4 and 1 with the effect's pulse: a pulse
                // of 0.5 gives 0.7.
                alpha = std::clamp(0.4f + 0.6f * found.GetPulse(), 0.0f, 1.0f);
            }
            line.SetAlpha(alpha);
            line.SetPosition(x, y);
            line.SetFont(i == hoverLine ? highlightFont : clueFont);
            line.Commit();
        }
    } else {
        // The lines drop out of the drawing until Initialize adds them again; the bar and title
        // stay.
        linesLayer.Clear();
    }
    hint.Update(seconds);
    for (std::int32_t i = 0; i < foundEffects.count; ++i)
        if (foundEffects[i].IsActive())
            foundEffects[i].Update(seconds);
    if (state == 0)
        state = 1;
    bar.Commit();
    title.Commit();
}

std::int32_t PanelSearch::HoverTest(float x, float y)
{
    if (state < 0 || !sceneObjects)
        return -1;
    const HobSearch* search = MatchingSearch();
    if (!search)
        return -1;
    // All lines share the width of the widest text as their hit area, so a short clue reacts over
    // the same width as a long one.
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < clueLines.count; ++i)
        widest = std::max(widest, clueLines[i].GetMaxLineWidth());
    for (std::int32_t i = 0; i < clueLines.count; ++i) {
        const TextBox8& line = clueLines[i];
        const float left = line.GetX() + static_cast<float>(line.x);
        const float top = line.GetY() + static_cast<float>(line.y);
        if (x >= left && x < left + static_cast<float>(widest) && y >= top &&
            y < top + static_cast<float>(line.height) && LeftToFind(*search, i))
            return i;
    }
    return -1;
}

std::int32_t PanelSearch::GetHoverLine()
{
    const Vector2 pointer = PointerOnCanvas(*mouse);
    return HoverTest(pointer.x, pointer.y);
}

void PanelSearch::HandleInput()
{
    if (state < 0) {
        hoverLine = pressedLine = -1;
        return;
    }
    const std::int32_t old = hoverLine;
    hoverLine = GetHoverLine();
    if (hoverLine < 0) {
        mouse->ClearUnsetCursor();
    } else {
        mouse->SetCursor(ButtonView::hoverCursor, GetDepth());
        if (hoverLine != old && CountPlayingSample("sfx.clueover", hoverSoundRecent) == 0)
            PlaySfx("sfx.clueover", 0);
    }
    // The pressed line stays set when the pointer slides off it and is cleared once the button is
    // up; until then IsBusy reports true.
    if (mouse->WasPressed(MouseDevice::buttonLeft) && hoverLine >= 0)
        pressedLine = hoverLine;
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        pressedLine = -1;
}

// A hovered line implies that sceneObjects is set, as HoverTest returns -1 without it. out is
// written only when a matching object is found.
ITexture* PanelSearch::GetHoveredObject(FRect& out)
{
    const std::int32_t line = GetHoverLine();
    HobSearch* search = line >= 0 ? MatchingSearch() : nullptr;
    if (!search)
        return nullptr;
    const WideString& clue = search->entries[line].singular;
    for (std::int32_t i = 0; i < search->objects.count; ++i) {
        const SceneObject& object = search->objects[i].object;
        if (object.nameId < 0 || !sceneObjects->GetSingular(object.nameId)->singular.Equals(clue) ||
            search->IsFound(object))
            continue;
        out = object.backgroundRect;
        return sceneObjects->GetImage(object.imageId)->backgroundImage;
    }
    return nullptr;
}

// Chance decides twice: first which open clue, then, through the shuffle, which of its objects.
// Found objects and those flagged noHintFlag are passed over; when the picked clue has no other
// object the result is false.
bool PanelSearch::ShowHint()
{
    HobSearch* search = MatchingSearch();
    if (!search || clueLines.count < 1 || !sceneObjects)
        return false;
    MemPodPool<std::int32_t> open;
    for (std::int32_t i = 0; i < search->entries.count; ++i)
        if (LeftToFind(*search, i))
            open.PushBack(i);
    if (open.count == 0)
        return false;
    const std::int32_t picked =
        open.count == 1 ? open[0] : open[static_cast<std::int32_t>(globalRng.NextUInt32() % static_cast<std::uint32_t>(open.count))];
    const WideString& clue = search->entries[picked].singular;
    MemPodPool<SceneObject*> hidden;
    sceneObjects->FindObjects(2, hiddenObjectFlag, hidden);
    ShuffleArray(globalRng, hidden, hiddenShufflePasses);
    for (std::int32_t i = 0; i < hidden.count; ++i) {
        const SceneObject& object = *hidden[i];
        if ((object.flags & noHintFlag) != 0 || search->IsFound(object) || object.nameId < 0 ||
            !sceneObjects->GetSingular(object.nameId)->singular.Equals(clue))
            continue;
        // The centre of the art, scaled about the object's position: x 100 with art from 10, 40
        // wide, at scale 0.5 gives 100 + 30 * 0.5 = 115.
        const FRect& art = object.backgroundRect;
        const Vector3 target{object.x + (art.x + art.width / 2) * object.scaleW,
                             object.y + (art.y + art.height / 2) * object.scaleH, hintTargetDepth};
        hint.Start(object.objectIndex, &hintSource, &target, hintRadius, hintSpare, 0);
        return true;
    }
    return false;
}

void PanelSearch::RenderBar()
{
    if (state < 0)
        return;
    hint.Render();
    bar.Render();
    title.Render();
    for (std::int32_t i = 0; i < foundEffects.count; ++i)
        if (foundEffects[i].IsActive())
            foundEffects[i].RenderOverlay();
    linesLayer.Render();
}

void PanelSearch::Render()
{
    for (std::int32_t i = 0; i < foundEffects.count; ++i)
        if (foundEffects[i].IsActive())
            foundEffects[i].Render();
}
