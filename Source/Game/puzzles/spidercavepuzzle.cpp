/*
 * Runs a puzzle in which the player cuts ten threads that join ten anchors in a ring, while
 * spiders move along the threads that are left. The nodes hold the links between anchors, and the
 * spiders plan their moves from these, so links and threads are changed together in CutThread and
 * RestoreThread. A click cuts one thread, lets the spiders decide and blocks further cuts until
 * Update finds them all at rest; Update then spins threads again where spiders have moved in. A
 * solved, skipped or already finished puzzle goes through the same state 3, which scatters the
 * spiders and frees the key.
 */
#include "Game/puzzles/spidercavepuzzle.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/layermanager.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/uipanel.h"
#include "Game/puzzles/puzzleacts.h"
#include "Game/puzzles/wantedcursor.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"

#include <algorithm>
#include <cmath>

namespace {

struct AnchorRow {
    float x, y;
    std::int32_t link0, link1;
};

// Position, then the two neighbours. All rows run the same way round: link0 leads 0, 8, 1, 7, 2,
// 6, 3, 5, 4, 9 and back to 0, and link1 is the way back. MeasureRun follows one link column and
// would turn round midway if a row had its links swapped.
constexpr AnchorRow anchorTable[SpiderCavePuzzle::threadCount] = {
    {490, 130, 8, 9},  {400, 240, 7, 8},  {340, 350, 6, 7}, {300, 500, 5, 6}, {340, 615, 9, 5},
    {875, 125, 4, 3},  {960, 245, 3, 2},  {1000, 370, 2, 1}, {1020, 480, 1, 0}, {980, 580, 0, 4},
};

constexpr std::int32_t cutCursor = 16;
constexpr std::int32_t spiderFrame = 128;
constexpr float walkSeconds = 3;
constexpr float maxWalkDelay = 0.4f;
constexpr float maxFleeDelay = 0.5f;
constexpr float fleeSpeed = 300;
constexpr float fleeRadius = 150;
constexpr Vector2 fleeOrigin{620, 500};
constexpr float tilt = DegToRad(20);
constexpr float restingShadow = 0.8f;
constexpr float keyFadeDoneSeconds = 1.5f;
constexpr float swingReach = DegToRad(4);
constexpr Vector2 keyHook{600, 180};
constexpr float keyReach = 270;

// Lays a part over the body but keeps the part's own depth, so the stacking order of the spider's
// layers survives.
void PlaceSprite(Sprite& sprite, const Sprite& body)
{
    sprite.SetPosition(body.x, body.y, sprite.z);
    sprite.SetRotation(body.rotation);
    sprite.SetFlipX(body.flipX);
    sprite.SetScale(1, 1);
}

// A spider walking along d leans 20 degrees into its walk; rightward it is drawn flipped.
// Its art faces left (a resting spider on the left wall is flipped to face the cave), and
// the sprite flips before it turns clockwise: these arguments turn the head along d for
// every heading, where the mirrored pair would not.
void Face(Sprite& body, const Vector2& d)
{
    if (d.x > 0) {
        body.SetFlipX(true);
        body.SetRotation(Atan2Safe(d.x, -d.y) + tilt);
    } else {
        // A heading straight up or down, or none at all, also ends up here.
        body.SetFlipX(false);
        body.SetRotation(Atan2Safe(-d.x, d.y) - tilt);
    }
}

} // namespace

SpiderCavePuzzle::SpiderCavePuzzle() = default;

SpiderCavePuzzle::~SpiderCavePuzzle() = default;

void SpiderCavePuzzle::Create(UIPanel* panel, LayerManager* layerManager)
{
    IPuzzle::Create(panel, layerManager);

    SetWholeImage(background, FindTexture("puzzle.background"));
    background.SetBlend(0, opaqueBlend);

    SetWholeImage(key, FindTexture("puzzle.key"));
    key.SetBlend(1, tintedBlend);
    key.SetColor(0xFF000000); // the second pass shades the key in black
    key.SetAnchor(0.5f, 0.5f);
    key.SetScale(0.85f, 0.85f);
    key.SetDepth(5);
    layers->Add(&key);

    SetWholeImage(keyThread, FindTexture("puzzle.thread"));
    keyThread.SetAnchor(0.0625f, 0.5f);
    keyThread.SetDepth(6);
    layers->Add(&keyThread);

    ITexture* sheet = FindTexture("puzzle.spider");
    ImageInfo frames[3];
    for (std::int32_t row = 0; row < 3; ++row)
        frames[row].Set(sheet, 0, spiderFrame * row, spiderFrame, spiderFrame, 4, 4, 1);

    spiders.Clear();
    for (std::int32_t k = 0; k < spiderCount; ++k)
        AddSpider(k, frames);

    threads.Clear();
    nodes.Clear();
    for (std::int32_t i = 0; i < threadCount; ++i) {
        WebThread& thread = *threads.Add();
        thread.Stop();
        thread.SetDepth(10);
        thread.Setup(threadStart, threadEnd);
        layers->Add(&thread);
        WebNode& node = *nodes.Add();
        node.x = anchorTable[i].x;
        node.y = anchorTable[i].y;
        node.index = i;
    }
    for (std::int32_t i = 0; i < threadCount; ++i) {
        const AnchorRow& row = anchorTable[i];
        WebThread& thread = threads[i];
        // Thread i joins anchor i to its link0. As link0 visits the whole ring, ten rows give each
        // thread once.
        thread.SetEndpoints({row.x, row.y}, {anchorTable[row.link0].x, anchorTable[row.link0].y});
        thread.anchorA = i;
        thread.anchorB = row.link0;
        nodes[i].links[0] = row.link0;
        nodes[i].links[1] = row.link1;
    }

    stateTimer = 0;
    clock = 0;
    state = 0;
    busyState = idle;
    solvedByPlay = false;

    LoadState(savedByte);
    // A puzzle solved earlier starts in state 3, so the first Update clears the web as it does
    // after a win, while solvedByPlay stays false.
    if (IsActDone(*this, solvedAct)) {
        state = 3;
        stateTimer = 0;
    }
}

void SpiderCavePuzzle::AddSpider(std::int32_t k, const ImageInfo frames[3])
{
    SpiderCavePuzzleItem& spider = *spiders.Add();
    // The five spiders start on the even anchors 0, 2, 4, 6 and 8. Round the ring that is uneven:
    // 0 and 8 are neighbours, and so are 2 and 6.
    spider.anchor = 2 * k;
    spider.target = -1;
    spider.walkPhase = 0;
    spider.state = SpiderCavePuzzleItem::resting;
    spider.timer = 0;

    SetWholeImage(spider.shadow, FindTexture("puzzle.shadow"));
    spider.shadow.SetAnchor(0.5f, 0.5f);
    spider.shadow.SetAlpha(0, 1);
    spider.shadow.SetDepth(18);
    layers->Add(&spider.shadow);
    Sprite* parts[3] = {&spider.legs, &spider.body, &spider.top};
    // Sheet rows in drawing order: the legs use row 1, the body row 0 and the top row 2, at depths
    // 19, 20 and 21 above the shadow's 18.
    const std::int32_t rows[3] = {1, 0, 2};
    for (std::int32_t i = 0; i < 3; ++i) {
        parts[i]->SetImageInfo(&frames[rows[i]]);
        parts[i]->SetAnchor(0.5f, 0.5f);
        parts[i]->SetAlpha(0, 1);
        parts[i]->SetDepth(static_cast<float>(19 + i));
        layers->Add(parts[i]);
    }
}

void SpiderCavePuzzle::Render()
{
    // The other sprites and the threads were added to the layers in Create, so they are not drawn
    // here.
    if (IsActive())
        background.Render();
}

void SpiderCavePuzzle::Stop()
{
    IPuzzle::Stop();
    stateTimer = 0;
    state = -1;
}

void SpiderCavePuzzle::Skip()
{
    // Allowed while the spiders are still walking too, since state 3 overrides whatever they are
    // doing. solvedByPlay is not set on this way.
    if (state != 1 && state != 2)
        return;
    state = 3;
    stateTimer = 0;
}

void SpiderCavePuzzle::HandleInput()
{
    if (!PassesInputGuard())
        return;
    const float x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const float y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    std::int32_t wanted = mouse->cursorType;
    if (state == 1) {
        for (std::int32_t i = 0; i < threads.count; ++i) {
            if (!threads[i].HitTest(x, y))
                continue;
            wanted = cutCursor;
            if (mouse->WasPressed(MouseDevice::buttonLeft)) {
                // The cut comes first because the spiders plan with the links it changes. State 2
                // then keeps the remaining threads from being cut until the spiders have settled.
                CutThread(threads[i]);
                DecideMoves();
                stateTimer = 0;
                state = 2;
                PlaySfx("sfx.webcut", 0);
                // One click cuts one thread, even where two lie under the pointer.
                break;
            }
        }
    }
    RequestWantedCursor(*mouse, wanted);
    if (!mouse->GetButton(MouseDevice::buttonLeft))
        busyState = idle;
}

void SpiderCavePuzzle::CutThread(WebThread& thread)
{
    const std::int32_t a = thread.anchorA;
    const std::int32_t b = thread.anchorB;
    // The complement marks a link as cut and still names the anchor, so a second complement brings
    // it back. It works for anchor 0 as well, where ~0 is -1 and a minus sign would change
    // nothing.
    nodes[a].SlotHolding(b) = ~b;
    nodes[b].SlotHolding(a) = ~a;
    thread.Stop();
}

void SpiderCavePuzzle::RestoreThread(WebThread& thread)
{
    const std::int32_t a = thread.anchorA;
    const std::int32_t b = thread.anchorB;
    // A node with both links whole has no cut slot to look up, so there is nothing to restore.
    if (nodes[a].BothWhole() || nodes[b].BothWhole())
        return;
    nodes[a].SlotHolding(~b) = b;
    nodes[b].SlotHolding(~a) = a;
    thread.Setup(threadStart, threadEnd);
}

// A walking spider blocks the anchor it is heading for and no longer the one it leaves, so a
// spider that decides later may move in behind it.
bool SpiderCavePuzzle::IsBlocked(std::int32_t anchor) const
{
    for (std::int32_t k = 0; k < spiders.count; ++k) {
        const SpiderCavePuzzleItem& spider = spiders[k];
        const bool standing = spider.state == SpiderCavePuzzleItem::undecided
            || spider.state == SpiderCavePuzzleItem::resting;
        if ((standing && spider.anchor == anchor) || (spider.state == SpiderCavePuzzleItem::walking && spider.target == anchor))
            return true;
    }
    return false;
}

bool SpiderCavePuzzle::MeasureRun(std::int32_t anchor, std::int32_t direction, std::int32_t& count)
{
    count = 0;
    std::int32_t current = anchor;
    // A whole ring with no spider on it would go round for ever: once round, it is closed.
    for (std::int32_t steps = 0; steps < nodes.count; ++steps) {
        // Following the same slot at each node keeps the count going one way round the ring.
        const std::int32_t next = nodes[current].links[direction];
        if (!WebNode::IsWhole(next))
            return true;
        if (IsBlocked(next))
            return false;
        ++count;
        current = next;
    }
    return false;
}

// All spiders are marked undecided before the first one chooses, so those still waiting block
// their anchors. They then choose in pool order, and each choice changes what the later ones see.
void SpiderCavePuzzle::DecideMoves()
{
    for (std::int32_t k = 0; k < spiders.count; ++k) {
        spiders[k].state = SpiderCavePuzzleItem::undecided;
        spiders[k].target = -1;
    }
    for (std::int32_t k = 0; k < spiders.count; ++k)
        if (spiders[k].state == SpiderCavePuzzleItem::undecided)
            Decide(spiders[k]);
}

// Picks the neighbour to walk to from the free anchors on both sides. A side with no free anchor
// is ruled out; a run that ends at a cut beats one that ends at a spider; otherwise the shorter
// run wins, and a tie goes to link 1.
void SpiderCavePuzzle::Decide(SpiderCavePuzzleItem& spider)
{
    const WebNode& node = nodes[spider.anchor];
    const bool whole0 = WebNode::IsWhole(node.links[0]);
    const bool whole1 = WebNode::IsWhole(node.links[1]);
    // A spider at the loose end of a longer stretch stays there. If the stretch is a single
    // thread, the neighbour's other link is cut as well and the spider may cross.
    if (whole0 != whole1 && nodes[whole0 ? node.links[0] : node.links[1]].BothWhole()) {
        spider.state = SpiderCavePuzzleItem::resting;
        return;
    }
    // Example: thread 0 to 8 is cut on a fresh web. The spider on 4 counts 1 by link 0 (9, then 0
    // is taken) and 2 by link 1 (5 and 3, then 6 is taken), so it walks to 9.
    std::int32_t c0 = 0;
    std::int32_t c1 = 0;
    const bool open0 = MeasureRun(spider.anchor, 0, c0);
    const bool open1 = MeasureRun(spider.anchor, 1, c1);
    // A count above 0 means the first link on that side is whole and its anchor free, so the links
    // passed on below are valid anchor numbers.
    if (c0 == 0 && c1 == 0)
        spider.state = SpiderCavePuzzleItem::resting;
    else if (c0 == 0)
        WalkTowards(spider, node.links[1]);
    else if (c1 == 0)
        WalkTowards(spider, node.links[0]);
    else if (open0 && !open1)
        WalkTowards(spider, node.links[0]);
    else if (!open0 && open1)
        WalkTowards(spider, node.links[1]);
    else
        WalkTowards(spider, c0 >= c1 ? node.links[1] : node.links[0]);
}

void SpiderCavePuzzle::WalkTowards(SpiderCavePuzzleItem& spider, std::int32_t anchor)
{
    const float delay = maxWalkDelay * globalRng.NextFloat();
    spider.target = anchor;
    spider.state = SpiderCavePuzzleItem::walking;
    // The timer starts below zero and the walk begins once it passes zero, together with the sound
    // that is given the same delay.
    spider.timer = -delay;
    PlaySfx("sfx.spidermove", delay);
}

void SpiderCavePuzzle::Update(float seconds)
{
    if (!IsActive())
        return;
    IPuzzle::Update(seconds);
    clock += seconds;
    stateTimer += seconds;

    if (state == 0 && stateTimer > 0) {
        state = 1;
        stateTimer = 0;
        owner->ShowSkipMeter(true);
        for (std::int32_t k = 0; k < spiders.count; k += 2)
            PlaySfx("sfx.spidermove", globalRng.NextFloat());
    }
    // Entered by playing, by skipping or from Create, and left at once, so the interaction is
    // completed a single time per solve.
    if (state == 3) {
        state = 4;
        owner->ShowSkipMeter(false);
        CompleteInteraction(u"Puzzle");
        for (std::int32_t k = 0; k < spiders.count; ++k) {
            spiders[k].state = SpiderCavePuzzleItem::fleeing;
            spiders[k].timer = 0;
            PlaySfx("sfx.spidermove", maxFleeDelay * globalRng.NextFloat());
        }
        // After a win by play there is nothing left to cut; after a skip or an earlier solve this
        // removes the remaining threads.
        for (std::int32_t i = 0; i < threads.count; ++i)
            if (threads[i].IsActive())
                CutThread(threads[i]);
    }
    if (state == 4 && IsActDone(*this, keyAct)) {
        state = 5;
        stateTimer = 0;
    }
    // The key itself is gone after 0.15 seconds; the puzzle counts as solved only after this
    // longer wait.
    if (state == 5 && stateTimer > keyFadeDoneSeconds) {
        state = 10;
        stateTimer = 0;
    }

    // The point the spiders run from circles once every two seconds, which bends their paths. At
    // clock 0 it is at (770, 500), half a second later at (620, 350).
    const Vector2 fleeCentre{fleeOrigin.x + fleeRadius * std::cos(pi * clock),
                             fleeOrigin.y - fleeRadius * std::sin(pi * clock)};
    bool allIdle = true;
    // The call stands before the && so that each spider is updated even when an earlier one is not
    // at rest.
    for (std::int32_t k = 0; k < spiders.count; ++k)
        allIdle = UpdateSpider(spiders[k], k, seconds, fleeCentre) && allIdle;
    // Threads are spun again before the check for live ones below, so a thread that comes back in
    // this frame still prevents the win.
    if (state == 2 && allIdle) {
        state = 1;
        stateTimer = 0;
        RestoreFilledThreads();
    }

    bool anyLive = false;
    for (std::int32_t i = 0; i < threads.count; ++i) {
        threads[i].Update(seconds);
        anyLive = anyLive || threads[i].IsActive();
    }
    // State 3 is handled near the top, so its effects follow in the next Update.
    if (state < 3 && !anyLive) {
        state = 3;
        stateTimer = 0;
        solvedByPlay = true;
    }

    UpdateKey(seconds);
    background.Commit();
    key.Commit();
    keyThread.Commit();
}

// Moves the body according to the spider's state, then lays the legs, top and shadow over it. A
// walker or fleer whose timer is not yet above zero matches no branch and stays where it is.
bool SpiderCavePuzzle::UpdateSpider(SpiderCavePuzzleItem& spider, std::int32_t k, float seconds,
                                    const Vector2& fleeCentre)
{
    spider.timer += seconds;
    float shade = restingShadow;
    Sprite& body = spider.body;
    bool idle = false;
    if (spider.state == SpiderCavePuzzleItem::resting) {
        const WebNode& node = nodes[spider.anchor];
        body.SetPosition(node.x, node.y, body.z);
        body.SetFlipX(node.x < static_cast<float>(GameProcess::GetScreenWidth()) / 2);
        body.SetRotation(0);
        spider.walkPhase = 0;
        idle = true;
    } else if (spider.state == SpiderCavePuzzleItem::walking && spider.timer > 0) {
        const float t = std::min(spider.timer / walkSeconds, 1.0f);
        shade = restingShadow - 0.6f * RaisedCosine(twoPi * t);
        const float eased = EaseInOut(t);
        const float u = EaseOut(eased);
        const WebNode& from = nodes[spider.anchor];
        const WebNode& to = nodes[spider.target];
        const Vector2 d{to.x - from.x, to.y - from.y};
        body.SetPosition(from.x + u * d.x, from.y + u * d.y, body.z);
        Face(body, d);
        // The legs move fastest in mid-walk: the rate is 1 at both ends and 5 halfway.
        spider.walkPhase += (4 * std::sin(pi * t) + 1) * seconds;
        if (spider.timer >= walkSeconds) {
            // The anchor changes on arrival, so until then it still names the start. This frame
            // still reports not idle; the next one settles the spider exactly on its node.
            spider.anchor = spider.target;
            spider.state = SpiderCavePuzzleItem::resting;
            spider.timer = 0;
        }
    } else if (spider.state == SpiderCavePuzzleItem::fleeing && spider.timer > 0) {
        Vector2 away{body.x - fleeCentre.x, body.y - fleeCentre.y};
        const float length = std::sqrt(away.x * away.x + away.y * away.y);
        const Vector2 v = length > 0 ? Vector2{fleeSpeed * away.x / length, fleeSpeed * away.y / length} : Vector2{};
        body.SetPosition(body.x + v.x * seconds, body.y + v.y * seconds, body.z);
        Face(body, v);
        spider.walkPhase += 4 * seconds;
    }

    // The offset k keeps the spiders' body animations out of step with one another.
    body.SetFrame((PhaseToIndex(1.5f * clock, 4) + k) % 4);
    body.SetScale(1, 1);
    body.Commit();
    const std::int32_t step = spider.state == SpiderCavePuzzleItem::walking ? PhaseToIndex(spider.walkPhase, 4) : 0;
    // Runs after the body has its final position, rotation and flip for this frame, as the parts
    // copy them.
    for (Sprite* part : {&spider.legs, &spider.top}) {
        part->SetFrame(step);
        PlaceSprite(*part, body);
        part->Commit();
    }
    PlaceSprite(spider.shadow, body);
    spider.shadow.SetAlpha(0, shade);
    spider.shadow.Commit();
    return idle;
}

// Goes by the anchor a spider last reached, so it is meant for when nobody is walking. moved is
// raised but not lowered, which lets the caller collect it over both ends of a thread.
bool SpiderCavePuzzle::HasSpider(std::int32_t anchor, bool& moved) const
{
    bool standing = false;
    for (std::int32_t k = 0; k < spiders.count; ++k)
        if (spiders[k].anchor == anchor) {
            standing = true;
            // A target outlasts the walk and is reset at the next decision, so it shows who moved
            // after the latest cut.
            moved = moved || spiders[k].target >= 0;
        }
    return standing;
}

void SpiderCavePuzzle::RestoreFilledThreads()
{
    for (std::int32_t i = 0; i < threads.count; ++i) {
        WebThread& thread = threads[i];
        if (thread.IsActive())
            continue;
        // Both ends must hold a spider and at least one must have just moved. Cutting the thread
        // between the resting spiders on 0 and 8 therefore leaves it cut.
        bool moved = false;
        const bool onA = HasSpider(thread.anchorA, moved);
        const bool onB = HasSpider(thread.anchorB, moved);
        if (onA && onB && moved)
            RestoreThread(thread);
    }
}

void SpiderCavePuzzle::UpdateKey(float seconds)
{
    // The key stops swinging and fades where it hangs. Each step starts from the current alpha,
    // and the clamp holds it at 0 once there.
    if (state >= 5) {
        key.SetAlpha(0, Clamped01(key.GetAlpha(0) - seconds / keyFadeSeconds));
        keyThread.SetAlpha(0, Clamped01(keyThread.GetAlpha(0) - seconds / keyFadeSeconds));
        return;
    }
    // Swings 4 degrees to either side of straight down, once in 12 seconds. At angle -90 degrees
    // the key hangs at (600, 450), 270 below its hook.
    const float angle = swingReach * std::sin(twoPi * clock / 12) - pi / 2;
    keyThread.SetAlpha(0, 0.22f);
    keyThread.SetPosition(keyHook.x, keyHook.y, 0);
    keyThread.SetScale(1.173913f, 0.8f);
    keyThread.SetRotation(angle);
    key.SetPosition(keyHook.x + keyReach * std::cos(angle), keyHook.y - keyReach * std::sin(angle), 0);
    key.SetAlpha(0, 1);
    // The black second pass lies heavily on the key until the puzzle is solved; then it weakens
    // and the key brightens.
    key.SetAlpha(1, state < 4 ? 0.6f : 0.2f);
    // Follows the thread and adds a twist of its own at twice the pace, once in 6 seconds.
    key.SetRotation(angle + pi / 2 + swingReach * std::sin(twoPi * clock / 6));
}
