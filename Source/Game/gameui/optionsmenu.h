#pragma once
// "Options": four volume sliders with their percentages, heard at once while dragged,
// and three radio buttons for the display mode, applied on Accept. Cancel puts every
// option back as it was when the menu opened.
#include "Engine/textbox8.h"
#include "Game/gameui/basicmenu.h"
#include "Game/gameui/buttonview.h"
#include "Game/gameui/uislider.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

// The options as they were when the menu opened.
struct SavedOptions {
    float volumes[4] = {}; // music, effects, ambient, voice
    bool wideScreen = false;
    bool fullScreen = false;
    bool cursorOption = false;
    bool optionFlag5 = false;
};

class OptionsMenu : public BasicMenu {
public:
    static constexpr std::int32_t rowCount = 4;
    static constexpr std::int32_t headerCount = 5;
    static constexpr std::int32_t choiceCount = 3;
    static constexpr std::int32_t cancelButton = 1;
    static constexpr std::int32_t acceptButton = 2;

    SavedOptions saved;
    UISlider sliders[rowCount]; // music, effects, ambient, voice
    TextBox8 headers[headerCount];
    TextBox8 labels[choiceCount];
    TextBox8 values[rowCount];
    MemObjPoolFixed<ButtonView> choices;

    explicit OptionsMenu(const char16_t* menuName);
    ~OptionsMenu() override;

    void Load() override;
    void Open() override;
    void OnButton(std::int32_t id) override;
    void HandleInput() override;
    void Update(float seconds) override;
    // The texts, sliders and choices; the menu system draws the buttons before.
    void Render() override;

    // Selects one display choice; turning one off or an index outside 0..2 does nothing.
    void SetDisplayChoice(std::int32_t index, bool on);
    // The menu's fade for every added control.
    void SetAlphas(float alpha);

private:
    void LoadSliders(float rowTop);
    void LoadTexts(float rowTop);
    void LoadChoices(float rowTop);
    // The row's volume to the player and its channel group.
    static void ApplyVolume(std::int32_t row, float volume);
    static void PlayReleaseSound(std::int32_t row);
    void RestoreSaved();
};
