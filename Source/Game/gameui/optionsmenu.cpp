/*
 * Lets the player set four volumes and one of three display modes. Load builds the widgets below
 * the menu's top, and Open copies the current settings into saved. HandleInput writes each change
 * to Players at once, and volumes to the sound system too, so they are heard during the drag; a
 * new display mode waits for the accept button. OnButton then either stores the settings and
 * applies what differs from saved, or puts saved back.
 */
#include "Game/gameui/optionsmenu.h"

#include "Engine/Win32/gameprocess.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/dialogimage.h"
#include "Game/gameui/menusystem.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Win32/fmodsound.h"

namespace {
constexpr float sliderX = 528;
constexpr float sliderLength = 256;
constexpr float sliderThickness = 32;
constexpr float rowStep = 40;
constexpr float rowsBelowTop = 34;
constexpr std::uint32_t valueFlags = 0x24;  // centred
constexpr std::uint32_t headerFlags = 0x22; // right-aligned, vertically centred
constexpr std::uint32_t labelFlags = 0x21;  // left-aligned, vertically centred
constexpr std::int32_t choiceStep = 26;
constexpr std::int32_t choiceBlend = alphaBlend;

struct Row {
    const char16_t* header;
    std::int32_t group;
};
// The row number ties the code together: the sliders, Volume, SetVolume and PlayReleaseSound all
// use this order, so moving a row means changing them too.
constexpr Row rows[OptionsMenu::rowCount] = {
    {u"MenuBody_MusicHeader", soundGroupMusic},
    {u"MenuBody_SoundHeader", soundGroupEffects},
    {u"MenuBody_AmbientHeader", soundGroupAmbience},
    {u"MenuBody_VoiceHeader", soundGroupVoice},
};
constexpr const char16_t* displayHeader = u"MenuBody_DisplayHeader";
constexpr const char16_t* choiceLabels[OptionsMenu::choiceCount] = {
    u"MenuBody_DisplayFooter0", u"MenuBody_DisplayFooter1", u"MenuBody_DisplayFooter2"};

// Row 3 comes under default here and in SetVolume, so an added row would share the voice volume
// until it has its own case.
float Volume(const Players& players, std::int32_t row)
{
    switch (row) {
    case 0: return players.GetMusicVolume();
    case 1: return players.GetSoundVolume();
    case 2: return players.GetAmbientVolume();
    default: return players.GetVoiceVolume();
    }
}

void SetVolume(Players& players, std::int32_t row, float volume)
{
    switch (row) {
    case 0: players.SetMusicVolume(volume); break;
    case 1: players.SetSoundVolume(volume); break;
    case 2: players.SetAmbientVolume(volume); break;
    default: players.SetVoiceVolume(volume); break;
    }
}

void SetStringText(TextBox8& box, const char16_t* key)
{
    WideString text;
    ExpandStringVar(key, text);
    box.SetText(text.data);
}

// A hidden box whose letters sit without added spacing.
void SetupUnspacedText(TextBox8& box, Font* font, std::uint32_t flags, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height)
{
    SetupTextBox(box, font, flags, x, y, width, height);
    box.SetLetterSpacing(0);
}
} // namespace

OptionsMenu::OptionsMenu(const char16_t* menuName) : BasicMenu(menuName) {}

OptionsMenu::~OptionsMenu() { choices.DestroyAll(); }

void OptionsMenu::Load()
{
    // Goes first, because the rows are laid out from the base class's top and the headers use the
    // body's font.
    BasicMenu::Load();
    const float rowTop = top + rowsBelowTop;
    LoadSliders(rowTop);
    LoadTexts(rowTop);
    LoadChoices(rowTop);
}

void OptionsMenu::LoadSliders(float rowTop)
{
    const Players& players = *Players::Instance();
    for (std::int32_t i = 0; i < rowCount; ++i) {
        sliders[i].Setup(sliderX, rowTop + rowStep * static_cast<float>(i), sliderLength, sliderThickness,
                         Volume(players, i));
        sliders[i].SetAlpha(0);
    }
}

void OptionsMenu::LoadTexts(float rowTop)
{
    const auto r = static_cast<std::int32_t>(rowTop);
    Font* valueFont = FindFont("font_journaltime");
    for (std::int32_t i = 0; i < rowCount; ++i) {
        // Value and header boxes share the slider's line: 32 high from r - 16, or 64 high from r -
        // 32, both have their middle at r + 40 * i.
        SetupUnspacedText(values[i], valueFont, valueFlags, 776, r - 16 + 40 * i, 64, 32);
        values[i].SetText(u"");
    }
    Font* headerFont = body.GetFont();
    for (std::int32_t i = 0; i < headerCount; ++i) {
        // The last header belongs to the display choices: r - 32 + 160 + 16 = r + 144 puts its
        // middle at r + 176, level with the first choice, whose picture runs from r + 160 to r +
        // 192.
        const std::int32_t y = r - 32 + 40 * i + (i == rowCount ? 16 : 0);
        SetupUnspacedText(headers[i], headerFont, headerFlags, 120, y, 384, 64);
        SetStringText(headers[i], i < rowCount ? rows[i].header : displayHeader);
    }
    Font* labelFont = FindFont("font_talking");
    for (std::int32_t i = 0; i < choiceCount; ++i) {
        SetupUnspacedText(labels[i], labelFont, labelFlags, 566, r + 161 + choiceStep * i, 384, 32);
        SetStringText(labels[i], choiceLabels[i]);
    }
}

void OptionsMenu::LoadChoices(float rowTop)
{
    // Load runs each time OpenDialog brings up this menu, so the old choices go first; otherwise
    // they would pile up past choiceCount.
    choices.Clear();
    ITexture* image = FindTexture(dialogImage);
    for (std::int32_t i = 0; i < choiceCount; ++i) {
        ButtonView& choice = *choices.Add();
        choice.SetOffset(523, rowTop + 160 + static_cast<float>(choiceStep * i));
        choice.SetRect(5, 5, 22, 22);
        choice.SetSelected(false);
        choice.SetElementImageRect(0, image, 0, 864, 32, 32, choiceBlend);
        choice.SetElementImageRect(1, image, 32, 864, 32, 32, choiceBlend);
        choice.SetElementImageRect(2, image, 32, 864, 32, 32, choiceBlend);
        choice.SetHoverSound("sfx.mouseover");
    }
}

void OptionsMenu::Open()
{
    BasicMenu::Open();
    const Players& players = *Players::Instance();
    // Read from Players before anything can be changed: cancel restores these values and accept
    // compares with them.
    for (std::int32_t i = 0; i < rowCount; ++i)
        saved.volumes[i] = Volume(players, i);
    saved.wideScreen = players.IsWideScreen();
    saved.fullScreen = players.IsFullScreen();
    saved.cursorOption = players.GetCursorOption();
    saved.optionFlag5 = players.GetOptionFlag5();
    for (std::int32_t i = 0; i < rowCount; ++i) {
        sliders[i].SetValue(saved.volumes[i]);
        sliders[i].SetDepth(depth);
    }
    for (std::int32_t i = 0; i < choices.count; ++i)
        choices[i].Reset();
    // Windowed is 2 whatever the wide flag says; full screen is 0 when wide and 1 when not.
    // HandleInput maps the numbers back the same way.
    const std::int32_t choice = !saved.fullScreen ? 2 : saved.wideScreen ? 0 : 1;
    SetDisplayChoice(choice, true);
}

// Works like radio buttons: the given choice is selected, the others are deselected, and each gets
// the matching picture row, 896 or 864. With on false or an index out of range nothing changes, so
// a selection is not lost.
void OptionsMenu::SetDisplayChoice(std::int32_t index, bool on)
{
    if (!on || index < 0 || index >= choices.count)
        return;
    ITexture* image = FindTexture(dialogImage);
    for (std::int32_t i = 0; i < choices.count; ++i) {
        ButtonView& choice = choices[i];
        const bool selected = i == index;
        const std::int32_t imageY = selected ? 896 : 864;
        choice.SetSelected(selected);
        choice.SetElementImageRect(0, image, 0, imageY, 32, 32, choiceBlend);
        choice.SetElementImageRect(1, image, 32, imageY, 32, 32, choiceBlend);
        choice.SetElementImageRect(2, image, 32, imageY, 32, 32, choiceBlend);
    }
}

// Players holds the value that gets saved and the sound system the one that is heard, so both are
// set together.
void OptionsMenu::ApplyVolume(std::int32_t row, float volume)
{
    SetVolume(*Players::Instance(), row, volume);
    SoundSystem::Instance()->SetGroupVolume(rows[row].group, volume);
}

// Lets the player judge the new volume by a sound of that row. The ambience and voice samples
// start only when CountPlayingSample finds none, so quick releases do not stack them.
void OptionsMenu::PlayReleaseSound(std::int32_t row)
{
    switch (row) {
    case 1: PlaySfx("sfx.invfound", 0); break;
    case 2:
        if (CountPlayingSample("thunder_near1", 5) == 0)
            PlaySoundOnGroup("thunder_near1", soundGroupAmbience, 1, centrePan, 0);
        break;
    case 3:
        if (CountPlayingSample("vorla.voicetest", 2.6f) == 0)
            PlaySoundOnGroup("vorla.voicetest", soundGroupVoice, 1, centrePan, 0);
        break;
    default: break; // the music itself is heard
    }
}

void OptionsMenu::HandleInput()
{
    BasicMenu::HandleInput();
    for (std::int32_t i = 0; i < rowCount; ++i) {
        UISlider& slider = sliders[i];
        // Read before slider.Update, which may end the drag; comparing the two tells a release
        // from an idle slider.
        const bool wasDragging = slider.IsDragging();
        slider.Update();
        // The frame that ends the drag may also have moved the knob: keep what it shows.
        if (slider.IsDragging() || wasDragging)
            ApplyVolume(i, slider.GetValue());
        // Comes after ApplyVolume, so the sample plays at the volume just set.
        if (wasDragging && !slider.IsDragging())
            PlayReleaseSound(i);
    }
    Players& players = *Players::Instance();
    for (std::int32_t i = 0; i < choices.count; ++i) {
        ButtonView& choice = choices[i];
        choice.Update();
        if (!choice.IsClicked())
            continue;
        SetDisplayChoice(i, true);
        if (!choice.IsSelected())
            continue;
        // Only the settings change here; the screen itself waits for accept. Choosing windowed
        // leaves the wide flag as it was.
        players.SetFullScreen(i != 2);
        if (i != 2)
            players.SetWideScreen(i == 0);
    }
}

void OptionsMenu::SetAlphas(float alpha)
{
    for (std::int32_t i = 0; i < rowCount; ++i) {
        sliders[i].SetAlpha(alpha);
        values[i].SetAlpha(alpha);
    }
    for (TextBox8& header : headers)
        header.SetAlpha(alpha);
    for (TextBox8& label : labels)
        label.SetAlpha(alpha);
    for (std::int32_t i = 0; i < choices.count; ++i)
        choices[i].SetAlpha(alpha);
}

void OptionsMenu::Update(float seconds)
{
    BasicMenu::Update(seconds);
    // The menu's open fraction serves as the alpha of the widgets, so they fade in and out with
    // the menu.
    SetAlphas(GetOpenFraction());
    for (std::int32_t i = 0; i < rowCount; ++i) {
        sliders[i].Layout();
        WideString percent;
        // The cast cuts off the fraction: 0.756 shows as 75, and 100 appears only at full volume.
        percent.Format(u"%d", static_cast<std::int32_t>(sliders[i].GetValue() * 100));
        values[i].SetText(percent.data);
        values[i].Commit();
    }
    for (TextBox8& header : headers)
        header.Commit();
    for (TextBox8& label : labels)
        label.Commit();
    for (std::int32_t i = 0; i < choices.count; ++i)
        choices[i].Layout(seconds);
}

void OptionsMenu::Render()
{
    BasicMenu::Render();
    for (UISlider& slider : sliders)
        slider.Render();
    for (TextBox8& value : values)
        value.Render();
    for (TextBox8& header : headers)
        header.Render();
    for (TextBox8& label : labels)
        label.Render();
    for (std::int32_t i = 0; i < choices.count; ++i)
        choices[i].Render();
}

// Volumes go back through ApplyVolume because the drag already changed what is heard. The display
// settings need only their old values in Players, as no display change has been requested yet.
void OptionsMenu::RestoreSaved()
{
    Players& players = *Players::Instance();
    for (std::int32_t i = 0; i < rowCount; ++i)
        ApplyVolume(i, saved.volumes[i]);
    players.SetWideScreen(saved.wideScreen);
    players.SetFullScreen(saved.fullScreen);
    players.SetCursorOption(saved.cursorOption);
    players.SetOptionFlag5(saved.optionFlag5);
}

// Each button closes the menu, but only accept and cancel drop the queued menus. After that
// StepDialog finds the stack empty once this menu has closed, and closes the frame instead of
// returning to an earlier menu.
void OptionsMenu::OnButton(std::int32_t id)
{
    MenuSystem& menus = *MenuSystem::Instance();
    const Players& players = *Players::Instance();
    if (id == acceptButton) {
        SavePlayers();
        // Compared with the values from Open, so accepting without a new mode requests no display
        // change.
        if (players.IsFullScreen() != saved.fullScreen || players.IsWideScreen() != saved.wideScreen)
            GameProcess::RequestDisplayChange(players.IsFullScreen(), players.IsWideScreen());
        if (players.GetCursorOption() != saved.cursorOption)
            GameProcess::SetCustomCursors(players.GetCursorOption());
        menus.DropQueuedMenus();
    } else if (id == cancelButton) {
        RestoreSaved();
        SavePlayers();
        menus.DropQueuedMenus();
    }
    Close();
}
