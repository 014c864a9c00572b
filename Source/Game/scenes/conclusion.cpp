/*
 * Runs the closing screen: the ending's text scrolls up beside a picture while petals fall, then
 * the lion and finally the game-over picture fade in. Start picks the main or bonus ending from
 * the scene the player came from and lays everything out. After that HandleInput, Update and
 * Render share one stage value, which moves on from text to lion to end by scrolling or by the
 * button. Update turns the stage into fades and positions, and Render draws the result; all three
 * do nothing while the screen is inactive.
 */
#include "Game/scenes/conclusion.h"

#include "Engine/spritevertex.h"
#include "Game/core/ambientsound.h"
#include "Game/core/gamestate.h"
#include "Game/core/sceneref.h"
#include "Game/core/voices.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Resources/itexture.h"

#include <algorithm>

namespace {

// What differs between the two endings.
struct Ending {
    // The event that records that this ending was seen; Update sets it on reaching the end stage.
    const char16_t* flag;
    const char16_t* ambience;
    const char* panel;
    const char* lion;
    // The name of a string variable, not the text itself; SetupLines expands it.
    const char16_t* text;
    const char16_t* voices;
};
constexpr Ending mainEnding{u"GameConclusionShown", u"GameEndAmbience", "panel1", "lion1",
                            u"Conclusion_Standard", u"VO_GameEnd"};
constexpr Ending bonusEnding{u"BonusConclusionShown", u"BonusEndAmbience", "panel2", "lion2",
                             u"Conclusion_Bonus", u"VO_BonusEnd"};
// The scene before the bonus ending.
constexpr const char16_t* bonusLastScene = u"Resources/Bonus/Nav/Rooftop";

constexpr std::uint32_t buttonTextFlags = 0x24;   // centred both ways
constexpr std::uint32_t extrasTextFlags = 0x8C;   // centred, wrapped
constexpr std::uint32_t workTextFlags = 0xC8;     // justified, wrapped: lays the lines out
constexpr std::uint32_t lineTextFlags = 0x48;     // justified
constexpr std::int32_t workTextHeight = 1024;
constexpr std::int32_t lineBoxHeight = 32;
// Without a ribbon the button keeps the ribbon's usual size, so Continue still takes clicks.
constexpr std::int32_t defaultRibbonWidth = 256;
constexpr std::int32_t defaultRibbonHeight = 96;
constexpr float gameOverTop = 40;
constexpr float extrasTextBelow = 440; // from the game-over picture's top
constexpr float blockRaise = 32;       // above the screen's middle
constexpr float scrollLead = 64;       // below the block at the start
constexpr float slowestScroll = 8;     // pixels per second
constexpr float fastestScroll = 16;
constexpr float petalsPerSecond = 0.5f;
constexpr float petalColumn = 640; // the left half
constexpr float petalAbove = -128;
constexpr float petalDrift = 288;
constexpr float petalDriftLeft = 32;
constexpr float petalBelow = 128; // past the bottom of the screen
constexpr float petalLongestDelay = 1.5f;

void RenderIfShown(Sprite& sprite)
{
    if (sprite.IsVisible())
        sprite.Render();
}

} // namespace

// The order matters: the column measures come before the setup calls that read them, and the lines
// must exist before the block's height can be counted.
void Conclusion::Start()
{
    Stop();
    // The ending is not passed in. Coming from any scene other than the rooftop gives the main
    // one.
    const bool bonus = GetPreviousSceneRef().path.Equals(bonusLastScene);
    const Ending& ending = bonus ? bonusEnding : mainEnding;
    flag.Assign(ending.flag);

    AmbientSound& ambience = *AmbientSound::Instance();
    ambience.Stop();
    ambience.SetScene(WideString(ending.ambience));

    columnWidth = 560;
    columnLeft = 560;
    lineHeight = 28;

    SetupButton();
    SetupBackdrop(darkening);
    SetupPictures(ending.panel, ending.lion);

    SetupLines(ending.text);
    Voices::Instance()->PlayRandom(WideString(ending.voices), true, 0);

    // With 20 lines the block is 560 high. On a 768-pixel screen it rests at 72, its bottom is 631
    // and the scroll starts at 624, which puts the first line at 696, below the block.
    blockHeight = static_cast<float>(lines.count) * lineHeight;
    blockTop = (ScreenHeightF() - blockHeight) * 0.5f - blockRaise;
    blockBottom = blockTop + blockHeight - 1;
    scrollOffset = blockHeight + scrollLead;

    // Fills a fixed pool; StartPetals later launches whichever petals are idle and adds none.
    petals.Clear();
    for (std::int32_t i = 0; i < petalCount; ++i)
        petals.Add();
    stage = stageText;
    timer = 0;
    petalAccumulator = 0;
    textAlpha = lionFade = endFade = 0;

    // Only the main ending announces the extras. This has to follow SetupPictures, which fills the
    // text for both.
    if (bonus)
        extrasText.SetText(u"");
}

void Conclusion::SetupButton()
{
    button.Reset();
    ITexture* ribbon = FindTexture("ribbon");
    const std::int32_t w = ribbon ? ribbon->GetWidth() : defaultRibbonWidth;
    const std::int32_t h = ribbon ? ribbon->GetHeight() : defaultRibbonHeight;
    const float left = static_cast<float>(-w) / 2;
    Font* font = FindFont("font_titlebutton");
    for (std::int32_t element = 0; element < ButtonView::elementCount; ++element) {
        // Hover and pressed share one look, with ribbon and text 2 pixels higher than in the other
        // states.
        const bool raised = element == ButtonView::stateOver || element == ButtonView::stateDown;
        button.SetElementImageRect(element, ribbon, 0, 0, w, h, alphaBlend);
        button.SetElementFont(element, font, buttonTextFlags);
        button.SetElementOffset(element, left, raised ? -2.0f : 0.0f);
        button.SetElementTextOffset(element, 0, raised ? -12 : -10);
    }
    SetExpandedText(button, u"Button_Continue");
    // The rectangle is centred on the button's own origin, and the offset puts that origin at the
    // column's middle, 560 + 280 = 840, with the ribbon's foot on the screen's bottom edge.
    button.SetRect(-w / 2, 0, w, h);
    button.SetOffset(columnWidth * 0.5f + columnLeft, ScreenHeightF() - static_cast<float>(h));
    button.SetAlpha(0);
    button.SetEnabled(true);
}

void Conclusion::SetupPictures(const char* panelName, const char* lionName)
{
    SetWholeImageOrHide(panel, panelName);
    panel.SetBlend(0, opaqueBlend);
    SetWholeImageOrHide(lion, lionName);
    lion.SetAlpha(0, 0);
    SetWholeImageOrHide(gameOver, "gameover");
    const auto gameOverWidth = static_cast<float>(gameOver.image.frameWidth);
    gameOver.SetPosition((columnWidth - gameOverWidth) * 0.5f + columnLeft, gameOverTop, 0);
    gameOver.SetAlpha(0, 0);

    SetupTextBox(extrasText, FindFont("font_subtitle"), extrasTextFlags, 0, 0, static_cast<std::int32_t>(columnWidth),
                 lineBoxHeight);
    SetExpandedText(extrasText, u"ExtrasUnlocked");
    extrasText.SetPosition(columnLeft, gameOverTop + extrasTextBelow);
}

void Conclusion::SetupLines(const char16_t* variable)
{
    WideString text;
    ExpandStringVar(variable, text);
    Font* font = FindFont("font_subtitle2");
    const auto width = static_cast<std::int32_t>(columnWidth);
    // A scratch box that is never drawn: it wraps the whole text to the column so that each
    // finished line can be copied into a box of its own. Separate boxes let PlaceLines fade the
    // lines one by one.
    TextBox8 work;
    SetupTextBox(work, font, workTextFlags, 0, 0, width, workTextHeight);
    work.SetText(text.data);
    lines.Clear();
    for (std::int32_t i = 0; i < work.GetLineCount(); ++i) {
        TextBox8& line = *lines.Add();
        SetupTextBox(line, font, lineTextFlags, 0, 0, width, lineBoxHeight);
        line.SetText(work.GetLineText(i).data);
        // The scroll moves by fractions of a pixel per frame, which snapping would turn into
        // visible steps.
        line.SetPixelSnap(false);
    }
}

void Conclusion::HandleInput()
{
    if (!IsActive())
        return;
    button.Update();
    if (!button.IsClicked())
        return;
    // A click moves on one stage at a time. The first also cuts the scroll short, so the text
    // jumps to where the lion would have appeared anyway.
    if (stage == stageText) {
        stage = stageLion;
        scrollOffset = skipOffset;
    } else if (stage == stageLion) {
        stage = stageEnd;
    } else {
        stage = stageDone;
    }
}

void Conclusion::Update(float seconds)
{
    if (!IsActive())
        return;
    StartPetals(seconds);
    for (std::int32_t i = 0; i < petals.count; ++i)
        petals[i].Update(seconds);

    // The distance left doubles as the speed, within limits, so the text slows as it settles: at
    // 100 it moves 16 pixels per second, at 12 it moves 12, and below 8 it keeps to 8 until the
    // maximum stops it at 0.
    const float scrollSpeed = Clamped(scrollOffset, slowestScroll, fastestScroll);
    scrollOffset = std::max(0.0f, scrollOffset - seconds * scrollSpeed);
    if (scrollOffset < skipOffset && stage == stageText)
        stage = stageLion;

    if (stage >= stageLion) {
        lionFade = Clamped01(lionFade + seconds / lionFadeSeconds);
        darkening.SetAlpha(0, Clamped01(darkening.GetAlpha(0) + seconds));
    }
    if (stage >= stageEnd) {
        GameState& game = *GetGameState();
        // Update runs on through the end stage, so the check keeps the event from being set again
        // on each frame.
        if (!game.IsEventSet(flag))
            game.SetEvent(flag, true);
        // The text fades at twice the passing time, so it is gone, or fully in, after half a
        // second.
        textAlpha = Clamped01(textAlpha - 2 * seconds);
        endFade = Clamped01(endFade + seconds / endFadeSeconds);
    } else {
        textAlpha = Clamped01(textAlpha + 2 * seconds);
    }

    PlaceLines();
    panel.Commit();
    UpdateDarkening();
    lion.SetAlpha(0, lionFade);
    lion.Commit();
    gameOver.SetAlpha(0, endFade);
    gameOver.Commit();
    extrasText.SetAlpha(endFade);
    extrasText.Commit();

    const float buttonStep = button.IsHover() ? seconds / buttonRiseSeconds : -seconds / buttonFallSeconds;
    // Start leaves the alpha at 0; the lower limit lifts it to the dim level on the first update.
    button.SetAlpha(Clamped(button.GetAlpha() + buttonStep, buttonDimAlpha, 1));
    button.Layout(seconds);
}

// About one petal every two seconds, from above the left half of the screen; none
// while all of them fall.
void Conclusion::StartPetals(float seconds)
{
    // Fractions carry over between frames, and a long step can launch several petals: 5 seconds
    // add 2.5, giving two launches and leaving 0.5.
    for (petalAccumulator += petalsPerSecond * seconds; petalAccumulator >= 1; petalAccumulator -= 1) {
        Petal* idle = nullptr;
        for (std::int32_t i = 0; i < petals.count && !idle; ++i)
            if (!petals[i].IsActive())
                idle = &petals[i];
        // The loop still subtracts 1 here, so a petal that finds no idle slot is dropped and not
        // saved up for later.
        if (!idle)
            continue;
        const float startX = globalRng.NextFloat() * petalColumn;
        // Lands between 32 to the left of the start and 256 to its right.
        const float endX = startX + globalRng.NextFloat() * petalDrift - petalDriftLeft;
        const float delay = globalRng.NextFloat() * petalLongestDelay;
        const auto frame = static_cast<std::int32_t>(globalRng.NextUInt32() % Petal::frameCount);
        idle->Launch(frame, startX, petalAbove, endX, ScreenHeightF() + petalBelow, delay);
    }
}

// The lines scroll up together and fade out below the block.
void Conclusion::PlaceLines()
{
    for (std::int32_t i = 0; i < lines.count; ++i) {
        TextBox8& line = lines[i];
        const float y = blockTop + scrollOffset + lineHeight * static_cast<float>(i);
        // 1 for a line at or above the block's bottom, falling to 0 at lineFadePixels beneath it.
        const float below = Clamped01(1 - (y - blockBottom) / lineFadePixels);
        line.SetPosition(columnLeft, y);
        line.SetAlpha(textAlpha * below);
        line.Commit();
    }
}

// The left corners follow the lion's fade, the right ones the darkening's own alpha.
void Conclusion::UpdateDarkening()
{
    darkening.Commit();
    // At half fade this is 127, so the corner becomes 0x7F000000, black with that alpha. It is
    // written after Commit, so that it is the last change before drawing.
    const auto alphaByte = static_cast<std::uint32_t>(lionFade * 255);
    for (const std::int32_t corner : {0, 2}) {
        SpriteVertex vertex;
        darkening.GetVertex(0, corner, &vertex);
        vertex.colour = alphaByte << 24;
        darkening.SetVertex(0, corner, vertex);
    }
}

// Draws from back to front: the panel, its darkening, the lion and the petals come first, so that
// the button and the text lie over them.
void Conclusion::Render()
{
    if (!IsActive())
        return;
    RenderIfShown(panel);
    darkening.Render();
    RenderIfShown(lion);
    for (std::int32_t i = 0; i < petals.count; ++i)
        petals[i].Render();
    button.Render();
    RenderIfShown(gameOver);
    extrasText.Render();
    for (std::int32_t i = 0; i < lines.count; ++i)
        lines[i].Render();
}

// Only the stage and timer are reset; the pictures and lines keep their contents until Start sets
// them up again.
void Conclusion::Stop()
{
    stage = stageStopped;
    timer = 0;
}
