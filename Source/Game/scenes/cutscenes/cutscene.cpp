/*
 * Runs a story from its settings entry as a small state machine. Load picks the story's frames and
 * reads panel times and voice lines; the first Update starts the clock, and later ones move the
 * frames and queue lines. The end, or a click on the skip text, leads through fade to black, a
 * short black hold and fade back in to stopped. The clock times panels and lines, while the timer
 * measures the current state and goes back to zero or below when the state changes.
 */
#include "Game/scenes/cutscenes/cutscene.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/voices.h"
#include "Game/core/xmlattributes.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/textformat.h"

#include <initializer_list>
#include <string>

namespace {

// PointerOverSkipText measures its box from the right edge, so it depends on the right alignment.
constexpr std::uint32_t skipTextFlags = textAlignRight | textDefaultFlag;

// "Settings/Cutscenes/Story<story + 1>".
std::u16string DefinitionPath(std::int32_t story)
{
    std::u16string path = u"Settings/Cutscenes/Story";
    for (const char digit : std::to_string(story + 1))
        path += static_cast<char16_t>(digit);
    return path;
}

} // namespace

Cutscene::Cutscene() : mouse(InputDevicePool::Instance()->GetMouse()) {}

void Cutscene::Stop()
{
    state = stateStopped;
    timer = 0;
}

void Cutscene::Load(std::int32_t story)
{
    // Stopping first means that a bad story number or a missing definition leaves the cutscene
    // inactive.
    Stop();
    if (story < 0 || story >= storyCount)
        return;
    const XmlNode* definition = GetSettingsXml().FindPath(DefinitionPath(story).c_str());
    if (!definition)
        return;
    SetSubtitleAnchor(playingSubtitleAnchor);
    state = stateLoaded;
    timer = 0;
    clock = 0;
    lastEnd = 0;
    hover = -1;

    SetupBackdrop(fade);
    SetupTextBox(skipText, FindFont("font_objectivehead"), skipTextFlags,
                 static_cast<std::int32_t>(ScreenWidthF()) - 640, 64, 512, 32);
    SetExpandedText(skipText, u"Button_Skip");

    frames.count = 0;
    // Must come before the elements are read, because ReadPanel checks its index against the frame
    // count.
    AddStoryFrames(story);
    subtitles.Clear();

    for (std::int32_t i = 0; i < definition->GetChildCount(); ++i) {
        const XmlNode& element = *definition->GetChild(i);
        // Handled ahead of the index check, since a voice element needs no index and would
        // otherwise be skipped.
        if (element.name.Equals(u"voice")) {
            voiceSet.Assign(AttributeText(&element, u"name"));
            continue;
        }
        const std::int32_t index = AttributeInt(&element, u"index", -1);
        if (index < 0)
            continue;
        if (element.name.Equals(u"panel"))
            ReadPanel(element, index);
        else if (element.name.Equals(u"subtitle"))
            ReadSubtitle(element, index, story);
    }
    // Waits until the loop is done, so the voice element may stand anywhere in the definition.
    Voices::Instance()->PreloadSet(voiceSet, false);
}

void Cutscene::AddStoryFrames(std::int32_t story)
{
    // The order of each list is the panel index used in the settings. Load lets through stories 0
    // to 2, so the default case is story 2.
    switch (story) {
    case 0:
        for (ICutsceneFrame* frame :
             std::initializer_list<ICutsceneFrame*>{&gameIntroFrame1, &gameIntroFrame2, &gameIntroFrame3})
            frames.PushBack(frame);
        break;
    case 1:
        for (ICutsceneFrame* frame : std::initializer_list<ICutsceneFrame*>{
                 &canopyFrame1, &canopyFrame2, &canopyFrame3, &canopyFrame4, &canopyFrame5, &canopyFrame6,
                 &canopyFrame7, &canopyFrame8})
            frames.PushBack(frame);
        break;
    default:
        frames.PushBack(&bonusIntroFrame1);
        break;
    }
}

// A panel beyond the story's frames is left out whole: its times do not move the end.
void Cutscene::ReadPanel(const XmlNode& element, std::int32_t index)
{
    if (index >= frames.count)
        return;
    // Panels without times follow one another: after one that ends at 10, the next runs from 10 to
    // 14.
    const float start = AttributeFloat(&element, u"start", lastEnd);
    const float end = AttributeFloat(&element, u"end", start + defaultPanelSeconds);
    lastEnd = end;
    frames[index]->Load(start, end);
}

// Records below the index that no element names stay played, so they never queue.
void Cutscene::ReadSubtitle(const XmlNode& element, std::int32_t index, std::int32_t story)
{
    if (index >= maxSubtitles) {
        DebugPrint("settings.xml > Settings/Cutscenes/Story%d: subtitle index %d is past the %d a story holds; "
                   "ignored\n",
                   static_cast<int>(story + 1), static_cast<int>(index), static_cast<int>(maxSubtitles));
        return;
    }
    // Indices may come in any order or with gaps: with two records present, index 4 adds three
    // more.
    while (subtitles.count <= index)
        subtitles.Add();
    CutsceneSubtitle& record = subtitles[index];
    record.start = AttributeFloat(&element, u"start", 0);
    record.voiceLine = AttributeInt(&element, u"voIndex", 0);
    record.played = false;
    ExpandStringVar(AttributeText(&element, u"name"), record.text);
}

void Cutscene::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    clock += seconds;
    // Drops the seconds passed in with the first update, so the story starts at exactly 0 even
    // after a long load.
    if (state == stateLoaded) {
        timer = 0;
        clock = 0;
        state = statePlaying;
        HandleInput();
    }
    if (state == stateFadingOut && timer > 0) {
        // The factor 0.5 reaches full black at 2 seconds and has to change along with
        // fadeOutSeconds.
        fade.SetAlpha(0, timer > fadeOutSeconds ? 1 : timer * 0.5f);
        if (timer >= subtitlesHiddenFrom)
            HideSubtitles();
        if (timer >= fadeOutSeconds) {
            state = stateBlack;
            // Carries the surplus over: a timer of 2.1 leaves 0.1, which lets the next block run
            // in this same update.
            timer -= fadeOutSeconds;
            SetSubtitleAnchor(endSubtitleAnchor);
        }
    }
    if (state == stateBlack && timer > 0) {
        // The frames are dropped once the screen is fully black, so the fade back in reveals none
        // of them.
        frames.count = 0;
        // Starting below zero makes the black hold: the fade-in block waits until the timer has
        // climbed past 0.
        timer = -blackSeconds;
        state = stateFadingIn;
    }
    if (state == stateFadingIn && timer > 0) {
        fade.SetAlpha(0, 1 - (timer > fadeInSeconds ? 1 : timer / fadeInSeconds));
        if (timer >= fadeInSeconds)
            Stop();
    }
    if (state == statePlaying)
        QueueDueLines();
    for (std::int32_t i = 0; i < frames.count; ++i) {
        frames[i]->SetTime(clock);
        // A frame no panel loaded has no figures to move.
        if (frames[i]->sprites.count > 0)
            frames[i]->Update(seconds);
    }
    // With the last panel ending at 30, the fade starts once the clock passes 28.
    if (state == statePlaying && clock > lastEnd - fadeOutSeconds) {
        state = stateFadingOut;
        timer = 0;
    }
    skipText.SetAlpha(hover == 0 ? skipHoverAlpha : skipAlpha);
    skipText.Commit();
    fade.Commit();
}

void Cutscene::QueueDueLines()
{
    for (std::int32_t i = 0; i < subtitles.count; ++i) {
        CutsceneSubtitle& record = subtitles[i];
        if (record.played || !(record.start < clock))
            continue;
        // Marked before queuing, so a line is queued once however many updates follow.
        record.played = true;
        Voices::Instance()->Queue(voiceSet, record.voiceLine, true, 0);
    }
}

void Cutscene::HandleInput()
{
    // The previous value is kept so that the sound plays on entering the text and not at every
    // call while the pointer rests there.
    const std::int32_t wasHover = hover;
    hover = -1;
    if (!IsActive())
        return;
    mouse->ClearUnsetCursor();
    if (!PointerOverSkipText())
        return;
    mouse->SetCursor(skipCursor, skipCursorPriority);
    hover = 0;
    if (wasHover != 0)
        PlaySfx("sfx.mouseover", 0);
    // Clicks count only before the fade-out, so a second click cannot restart it.
    if (state < stateFadingOut && mouse->WasPressed(MouseDevice::buttonLeft))
        Skip();
}

// The text's lines end at its rectangle's right edge: the box runs from there to the
// left by the widest line.
bool Cutscene::PointerOverSkipText() const
{
    const Vector2 pointer = PointerOnCanvas(*mouse);
    // The box is as wide as the widest line, not the whole text rectangle: a line of 100 gives
    // right - 100 to right.
    const float right = skipText.GetX() + static_cast<float>(skipText.x + skipText.width);
    const float left = right - static_cast<float>(skipText.GetMaxLineWidth());
    const float bottom = skipText.GetY() + static_cast<float>(skipText.y + skipText.height);
    const float top = bottom - static_cast<float>(skipText.height);
    return left <= pointer.x && pointer.x <= right && top <= pointer.y && pointer.y <= bottom;
}

void Cutscene::Skip()
{
    // Joins the same path as the natural end, but hides the subtitles at once instead of 1.25
    // seconds into the fade.
    state = stateFadingOut;
    timer = 0;
    HideSubtitles();
    Voices::Instance()->StopAll();
    PlaySfx("sfx.mouseclick", 0);
}

void Cutscene::Render()
{
    if (!IsActive())
        return;
    for (std::int32_t i = 0; i < frames.count; ++i)
        frames[i]->Render();
    // Lives to the end of the function, so it spans the skip text and the fade but not the panels.
    CanvasPixels pixels;
    skipText.Render();
    // Drawn last, so that it darkens the skip text as well as the panels.
    fade.Render();
}
