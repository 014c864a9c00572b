/*
 * Builds the title menu from one table of places and fades it frame by frame. Show fills two pools
 * in the same index order, so buttons[i] and glows[i] belong together, and then sets the state
 * that lets Update and Render run. No separate fade values are kept: Update reads the alpha back
 * from the button, glow or text, steps it by the frame time and writes it again. Stop closes that
 * gate but leaves the pools filled until the next Show.
 */
#include "Game/scenes/titleui.h"

#include "Engine/Input/inputdevicepool.h"
#include "Game/core/players.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/textflags.h"
#include "Strevan/Common/mathutil.h"

namespace {
constexpr float buttonFadeSeconds = 0.3f;
constexpr float cornerFadeSeconds = 0.15f;
constexpr float glowRiseSeconds = 0.1f;
constexpr float glowFallSeconds = 0.4f;
constexpr float cornerX = 1040;
constexpr float cornerY = 180;
// Integer division gives 53, so the three rows start at -80, -27 and 26 from cornerY and end at
// 79, one short of the corner rectangle's lower edge.
constexpr std::int32_t cornerThird = 160 / 3;

struct ButtonPlace {
    const char16_t* text; // null: none
    float x, y;
    std::int32_t rectX, rectY, rectWidth, rectHeight;
};
// The order must match the button indexes in the class, with the corner last, since AddGlow gives
// a glow only to the entries before it. Rectangles are relative to x, y: Play covers 271 to 409
// across and 616 to 716 down.
constexpr ButtonPlace buttonPlaces[TitleUI::buttonCount] = {
    {u"MainMenu_Play", 340, 666, -69, -50, 138, 100},
    {u"MainMenu_Options", 560, 680, -69, -50, 138, 100},
    {u"MainMenu_Extras", 770, 674, -69, -50, 138, 100},
    {u"MainMenu_Exit", 962, 666, -69, -50, 138, 100},
    {nullptr, cornerX, cornerY, -140, -80, 280, 160},
};
} // namespace

TitleUI::TitleUI()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

TitleUI::~TitleUI() = default;

void TitleUI::Show()
{
    // Has to come before Clear, because Stop resets the buttons still in the pool.
    Stop();
    buttons.Clear();
    glows.Clear();
    for (std::int32_t i = 0; i < buttonCount; ++i)
        AddButton(i);
    for (std::int32_t i = 0; i < buttonCount; ++i)
        AddGlow(i);
    SetupCornerText(cornerHeader, "font_objectivehead", wrappedCentred, -80);
    SetExpandedText(cornerHeader, u"MainMenu_Profiles");
    SetupCornerText(cornerName, "font_objectivebody", centredBothWays, -80 + cornerThird);
    SetupCornerText(cornerFooter, "font_subtitle", wrappedCentred, -80 + 2 * cornerThird);
    SetExpandedText(cornerFooter, u"MainMenu_ChangePlayer");
    state = 0;
}

void TitleUI::AddButton(std::int32_t index)
{
    const ButtonPlace& place = buttonPlaces[index];
    ButtonView& button = *buttons.Add();
    Font* font = FindFont("font_titlebutton");
    for (std::int32_t element = 0; element < ButtonView::elementCount; ++element) {
        button.SetElementFont(element, font, centredBothWays);
        if (index == cornerButton)
            button.SetElementTextOffset(element, 0, -16);
    }
    if (place.text)
        SetExpandedText(button, place.text);
    else
        button.SetText(u"");
    button.SetRect(place.rectX, place.rectY, place.rectWidth, place.rectHeight);
    button.SetOffset(place.x, place.y);
    button.SetEnabled(true);
    button.SetAlpha(0);
}

void TitleUI::AddGlow(std::int32_t index)
{
    Sprite& glow = *glows.Add();
    if (index < cornerButton) {
        // The slices lie side by side in the texture and keep that spacing on the screen: index 2
        // is cut at 428 and placed at 654.
        const float left = static_cast<float>(214 * index);
        glow.SetImageRect(FindTexture("ui_title"), left, 36, 214, 190);
        glow.SetBlend(0, additiveBlend);
        glow.SetPosition(226 + left, 602, 0);
    } else {
        // The corner has no glow: a speck off the screen stands in.
        glow.SetImageRect(nullptr, 0, 0, 1, 1);
        glow.SetPosition(-1000, -1000, 0);
    }
    glow.SetAlpha(0, 0);
}

void TitleUI::SetupCornerText(TextBox8& text, const char* font, std::uint32_t flags, std::int32_t top)
{
    SetupTextBox(text, FindFont(font), flags, -140, top, 280, cornerThird);
    text.SetLetterSpacing(0);
    text.SetPosition(cornerX, cornerY);
}

void TitleUI::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    PlayerProfile& profile = *GetCurrentProfile();
    const bool playerInUse = profile.IsActive();
    const float cornerStep = seconds / cornerFadeSeconds;
    // cornerName holds the fade for the whole corner. A frame of 0.03 s moves it by 0.2, up while
    // the profile is active and down otherwise.
    const float corner = Clamped01(cornerName.GetAlpha() + (playerInUse ? cornerStep : -cornerStep));
    buttons[cornerButton].SetEnabled(playerInUse);
    for (std::int32_t i = 0; i < buttons.count; ++i) {
        ButtonView& button = buttons[i];
        const float a = i == cornerButton ? corner : Clamped01(button.GetAlpha() + seconds / buttonFadeSeconds);
        button.SetAlpha(button.IsEnabled() ? a : 0);
        button.Layout(seconds);
        UpdateGlow(i, seconds);
    }
    cornerHeader.SetAlpha(corner);
    cornerHeader.Commit();
    cornerName.SetText(profile.GetStats()->name);
    cornerName.SetAlpha(corner);
    cornerName.Commit();
    cornerFooter.SetAlpha(corner);
    cornerFooter.Commit();
}

void TitleUI::UpdateGlow(std::int32_t index, float seconds)
{
    Sprite& glow = glows[index];
    // A frame of 0.02 s adds 0.2 under the pointer and takes off 0.05 elsewhere.
    const float step = buttons[index].IsHover() ? seconds / glowRiseSeconds : -seconds / glowFallSeconds;
    glow.SetAlpha(0, Clamped01(glow.GetAlpha(0) + step));
    glow.Commit();
}

void TitleUI::Render()
{
    if (!IsActive())
        return;
    for (std::int32_t i = 0; i < buttons.count; ++i) {
        glows[i].Render();
        buttons[i].Render();
    }
    cornerHeader.Render();
    cornerName.Render();
    cornerFooter.Render();
}

void TitleUI::Stop()
{
    state = -1;
    timer = 0;
    for (std::int32_t i = 0; i < buttons.count; ++i)
        buttons[i].Reset();
}
