/*
 * Turns the marked-up novel into chapters and scrolls them through a small pool of line boxes.
 * Open splits the text at its marks and lays out each chapter, which fixes the heights that
 * scrolling and drawing rely on. Input never moves the text itself: it sets target, and Scroll
 * brings position towards it in Update. DrawChapters then derives each line's place from position
 * and hands it to DrawLine, which takes the boxes in order, starting afresh every frame.
 */
#include "Game/scenes/menunovel.h"

#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/players.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/textdecoder.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>

namespace {
constexpr std::uint32_t titleFlags = 0x8C; // wrapped, top, centred
constexpr std::uint32_t bodyFlags = 0xC8;  // wrapped, justified, top
// Has no wrap bit, since the chapter's body box has already broken the text into lines.
constexpr std::uint32_t lineFlags = 0x48;  // justified, top
constexpr std::int32_t spareLines = 8;
constexpr std::int32_t hoverCursor = 4;

// The decoded text of the raw resource; empty without one.
WideString ReadText(const char* name)
{
    WideString text;
    auto* file = dynamic_cast<RawResource*>(ResourceLoader::Instance()->Find(name));
    if (!file || file->size <= 0)
        return text;
    MemoryStream bytes(file->Data(), file->size, streamReadable);
    MemoryStream decoded(FilePath(""), 2 * file->size + 2, 0, streamReadable | streamWritable);
    DecodeTextToMemory(bytes, decoded);
    // The decoded bytes are read as 16-bit units, hence half the size.
    text.AssignRange(reinterpret_cast<const char16_t*>(decoded.Bytes()), decoded.GetSize() / 2);
    return text;
}

// A chapter mark: "[" at the start of the text or of a line, from start on; -1 for none.
std::int32_t FindChapter(const WideString& text, std::int32_t start)
{
    // Codes 13 and 10 are the line breaks. A "[" in the middle of a line is ordinary text.
    for (std::int32_t i = start; i < text.count; ++i)
        if (text.data[i] == u'[' && (i == 0 || text.data[i - 1] == 13 || text.data[i - 1] == 10))
            return i;
    return -1;
}
} // namespace

void Menu_Novel::Open(bool shown)
{
    ExpandStringVar(u"ExtraMenu_Novel", title);
    layers.Clear();
    leftX = (ScreenWidthF() - columnWidth) / 2;
    rightX = leftX + columnWidth;
    position = speed = target = totalHeight = 0;

    SetWholeImage(background, FindTexture("background"));
    background.SetAlpha(0, 0);
    layers.Add(&background);
    SetupBand(band, 504, 0.5f, ScreenWidthF() / 2, 196);
    layers.Add(&band);

    chapters.Clear();
    ReadChapters(ReadText("novel"));
    for (std::int32_t i = 0; i < chapters.count; ++i)
        LayOutChapter(chapters[i]);

    lines.Clear();
    // 471 / 34 gives 13 whole lines, plus 8 spare: 21 boxes.
    const std::int32_t lineCount = static_cast<std::int32_t>(visibleHeight / lineHeight) + spareLines;
    Font* font = FindFont("font_subtitle2");
    for (std::int32_t i = 0; i < lineCount; ++i) {
        TextBox8& line = *lines.Add();
        SetupTextBox(line, font, bodyFlags, 0, 0, static_cast<std::int32_t>(columnWidth), 32);
        line.SetText(u"");
        line.SetDepth(2);
        layers.Add(&line);
    }

    timer = openClock = 0;
    hover = drag = -1;
    state = shown ? stateOpen : stateOpening;
    // Taken before HandleInput, so that wheel turns made before the page opened do not scroll it.
    lastWheel = mouse->GetAxis(MouseDevice::axisWheel);
    HandleInput();
}

void Menu_Novel::ReadChapters(const WideString& text)
{
    WideString chapterTitle;
    std::int32_t mark = FindChapter(text, 0);
    while (mark >= 0) {
        // A mark without its "]" ends the reading; the chapters found so far stay.
        const std::int32_t close = text.Find(mark + 1, u"]");
        if (close < 0)
            return;
        // An empty mark "[]" keeps the title before it, so "[One]" followed by "[]" gives two
        // chapters called One.
        if (close > mark + 1)
            chapterTitle = text.Mid(mark + 1, close - mark - 1);
        const std::int32_t next = FindChapter(text, close + 1);
        // For "[A]text", close is 2 and the length is 7 - 2 - 1 = 4. The body stops short of the
        // next mark.
        WideString body = text.Mid(close + 1, (next < 0 ? text.count : next) - close - 1);
        body.TrimLeft();
        body.TrimRight();
        // A mark with a blank body adds no chapter, but its title still passes on to a following
        // "[]".
        if (body.count > 0) {
            Menu_NovelItem& chapter = *chapters.Add();
            chapter.titleText = chapterTitle;
            chapter.bodyText = body;
        }
        mark = next;
    }
}

void Menu_Novel::LayOutChapter(Menu_NovelItem& chapter)
{
    const auto width = static_cast<std::int32_t>(columnWidth);
    SetupTextBox(chapter.titleBox, FindFont("font_dialogbody"), titleFlags, 0, 0, width, 32);
    chapter.titleBox.SetText(chapter.titleText.data);
    SetupTextBox(chapter.bodyBox, FindFont("font_subtitle2"), bodyFlags, 0, 0, width, 32);
    chapter.bodyBox.SetText(chapter.bodyText.data);
    // Ten body lines take 340 + 64 + 128 = 532 pixels. DrawChapters places the title and body by
    // the same two gaps, so they have to change together.
    chapter.height = static_cast<float>(chapter.bodyBox.GetLineCount()) * lineHeight + titleGap + bodyOffset;
    totalHeight += chapter.height;
}

void Menu_Novel::MoveTarget(float newTarget) { target = Clamped(newTarget, 0, totalHeight); }

void Menu_Novel::HandleInput()
{
    if (state != stateOpen)
        return;
    hover = -1;
    HandleCommonInput();
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    if (leftX <= x && x <= rightX && topY <= y && y <= bottomY) {
        hover = 0;
        mouse->SetCursor(hoverCursor, 1);
        if (mouse->WasPressed(MouseDevice::buttonLeft) && drag < 0) {
            drag = 0;
            dragStartY = y;
            dragStartPosition = position;
        }
    }
    // Measured from where the drag began, so moving the pointer up 50 pixels adds 50 to the
    // starting position. It goes on outside the column until the button is released.
    if (drag >= 0)
        MoveTarget(dragStartPosition - (y - dragStartY));
    const std::int32_t wheel = mouse->GetAxis(MouseDevice::axisWheel);
    // A change of 120 moves the target 90 pixels back from position. Wheel and keys count from the
    // present position, not from the old target, so quick repeats do not add up in full.
    if (wheel != lastWheel)
        MoveTarget(position - static_cast<float>(wheel - lastWheel) * wheelFactor);
    lastWheel = wheel;
    if (keyboard->WasPressed(VK_DOWN))
        MoveTarget(position + keyLines * lineHeight);
    if (keyboard->WasPressed(VK_UP))
        MoveTarget(position - keyLines * lineHeight);
    if (keyboard->WasPressed(VK_NEXT))
        MoveTarget(position + pageFraction * visibleHeight);
    if (keyboard->WasPressed(VK_PRIOR))
        MoveTarget(position - pageFraction * visibleHeight);
    // Comes after the drag has been applied, so movement in the frame of the release still counts.
    if (mouse->GetButton(MouseDevice::buttonLeft) == 0)
        drag = -1;
}

void Menu_Novel::Update(float seconds)
{
    if (!IsActive())
        return;
    const float alpha = Fade(seconds, background.GetAlpha(0));
    // DrawLine shows just the boxes it uses, so all are hidden first.
    for (std::int32_t i = 0; i < lines.count; ++i)
        lines[i].SetVisible(false);
    if (state > stateOpening)
        Scroll(seconds);
    GetCurrentProfile()->SetExtrasPosition(position);
    DrawChapters(alpha);
    background.SetAlpha(0, alpha);
    background.Commit();
    band.SetAlpha(0, bandAlpha * alpha);
    band.Commit();
}

void Menu_Novel::Scroll(float seconds)
{
    const float distance = target - position;
    if (std::fabs(distance) < nearZero)
        return;
    speed = easeRate * distance;
    // The added least speed lets the text arrive instead of creeping ever closer. A distance of
    // 100 gives 400 + 10 pixels per second.
    position += seconds * (speed + leastSpeed * SignOf(speed));
    // A changed sign means the step reached or passed the target, so position snaps onto it.
    if (SignOf(target - position) != SignOf(speed)) {
        position = target;
        HandleInput();
    }
}

float Menu_Novel::EdgeFade(float y) const
{
    // y is the top of the line. A line at 232 is 32 pixels inside the top edge and gets 0.5, as
    // does one at 638 near the bottom.
    const float fade = y < topY + visibleHeight / 2 ? (y - topY) / edgeFadeHeight : (bottomY - y) / edgeFadeHeight;
    return std::min(fade, 1.0f);
}

bool Menu_Novel::DrawLine(std::int32_t& used, const TextBox8& layout, std::uint32_t flags, float alpha, float y,
                          const WideString& text)
{
    if (used >= lines.count)
        return false;
    const float fade = EdgeFade(y);
    // An invisible line uses up no box, yet returns true so that the caller goes on to the next
    // one.
    if (fade <= 0)
        return true;
    TextBox8& line = lines[used++];
    line.SetFont(layout.GetFont());
    line.SetFlags(flags);
    // The page's alpha is squared: at half fade the text has a quarter of its opacity, so it comes
    // in later than the background and leaves sooner.
    line.SetAlpha(alpha * alpha * fade);
    line.SetPosition(leftX, y);
    line.SetPixelSnap(false);
    line.SetText(text.data);
    line.SetVisible(true);
    line.Commit();
    return true;
}

void Menu_Novel::DrawChapters(float alpha)
{
    std::int32_t used = 0;
    float offset = 0;
    for (std::int32_t i = 0; i < chapters.count; ++i) {
        Menu_NovelItem& chapter = chapters[i];
        const float titleY = topY + offset + titleGap - position;
        const float bodyY = titleY + bodyOffset;
        // Has to be added before the skip below, or the chapters after a hidden one would move up.
        offset += chapter.height;
        if (titleY >= bottomY || bodyY + chapter.height <= topY)
            continue;
        if (!DrawLine(used, chapter.titleBox, chapter.titleBox.flags, alpha, titleY, chapter.titleText))
            return;
        const TextBox8& body = chapter.bodyBox;
        for (std::int32_t n = 0; n < body.GetLineCount(); ++n)
            if (!DrawLine(used, body, lineFlags, alpha, bodyY + lineHeight * static_cast<float>(n), body.GetLineText(n)))
                return;
    }
}
