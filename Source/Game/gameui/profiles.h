#pragma once
// The player-profile screen of the title: a panel over the dimmed title listing the
// three profile slots. A click on a used row makes its profile current, one on a free
// row asks for a name and a difficulty and creates the profile there, a row's delete
// button removes its profile after a confirmation. The store is saved after each change.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/effects/helptext.h"
#include "Game/gameui/buttonview.h"
#include "Game/gameui/profilesitems.h"
#include "Game/gameui/uitextbox.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

class Font;
class KeyboardDevice;
class MouseDevice;

class Profiles : public IEffect {
public:
    static constexpr std::int32_t pageNone = -1;
    static constexpr std::int32_t pagePlayerSelect = 0;
    static constexpr std::int32_t pageNewProfile = 1;
    static constexpr std::int32_t pageDeleteConfirm = 2;

    static constexpr std::int32_t stateInactive = -1;
    static constexpr std::int32_t stateFadingIn = 0;
    static constexpr std::int32_t stateShown = 1;
    static constexpr std::int32_t statePageFadingOut = 2;
    static constexpr std::int32_t statePageFadingIn = 3;
    static constexpr std::int32_t stateFadingOut = 10;
    // How far below a row's top its underline is laid.
    static constexpr float underlineDrop = 5;

    static constexpr float screenFadeSeconds = 0.3f;
    static constexpr float pageFadeOutSeconds = 0.15f;
    static constexpr float pageFadeInSeconds = 0.25f;
    static constexpr std::int32_t rowCount = 3;
    static constexpr std::int32_t choiceCount = 3;
    static constexpr std::int32_t defaultDifficulty = 1;
    static constexpr std::int32_t maxNameLength = 18;

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    Font* normalFont = nullptr;
    Font* overFont = nullptr;
    MemObjPoolFixed<ProfilesItemA> rows;
    Sprite dim;
    Sprite panel;
    Sprite pointer; // at the selected row
    TextBox8 title;
    TextBox8 message;
    TextBox8 difficultyCaption;
    UITextBox nameBox;
    HelpText hint;
    MemObjPoolFixed<ProfilesItemB> choices;
    ButtonView accept;
    ButtonView cancel;
    LayerManager layers; // what the current page shows
    std::int32_t page = pageNone;
    std::int32_t requestedPage = pageNone;
    std::int32_t state = stateInactive;
    float timer = 0;
    float pageAlpha = 0;
    float screenAlpha = 0;
    std::int32_t hoveredRow = -1;
    std::int32_t targetRow = -1;
    std::int32_t selectedRow = -1;
    bool closeAfterCreate = false;

    Profiles();
    ~Profiles() override = default;
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    // Sets the screen up and opens it on the player list. With closeOnCreate, the
    // screen closes once a new profile is created and saved instead of going back to
    // the list.
    void Build(bool closeOnCreate);
    // The input step of the whole screen, every frame; nothing while it is closed.
    void ShowNameEntry();

    void ShowPlayerSelect();
    void ShowNewProfile();
    void ShowDeleteConfirm();
    // Selects the choice of that index and no other; nothing when on is false.
    void SetDifficultyChoice(std::int32_t index, bool on);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetupChoice(ProfilesItemB& choice, std::int32_t index);
    void ResetRowButtons();
    // The input of each page.
    void HandlePlayerSelect();
    void HandleNewProfile();
    void HandleDeleteConfirm();
    // The profile of the typed name and the chosen difficulty in the target row's slot.
    void CreateProfile();
    // Accept enabled and Enter pressed, or accept clicked.
    bool AcceptChosen();
    // The page fades out toward the player list.
    void ReturnToPlayerSelect();
    // The screen fades out.
    void Close();
    // The state steps of Update; false once the screen has closed.
    bool StepStates(float seconds);
    void BuildRequestedPage();
    // Takes leading white space out of the box; the name without the white space at
    // either end.
    WideString TypedName();
    // Whether a used slot has the name in any letter case.
    static bool IsNameTaken(const WideString& name);
    void LayOutPage(float c);
    void LayOutRows(float c, float seconds);
    void LayOutChoices(float c, float seconds);
};
