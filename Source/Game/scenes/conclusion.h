#pragma once
// The ending shown by the conclusion scene: a painted panel with the closing text
// scrolling up in a column on its right half, rose petals drifting down its left half
// and a Continue button on a ribbon; then the screen darkens and the lion fades in; then
// the text gives way to the game-over picture and, after the main game, the news that
// the extras are unlocked. Reaching that last stage records that the conclusion was
// shown. The bonus ending follows the bonus chapter's rooftop, the main one anything else.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/gameui/buttonview.h"
#include "Game/scenes/petal.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class Conclusion : public IEffect {
public:
    // stage
    static constexpr std::int32_t stageStopped = -1;
    static constexpr std::int32_t stageText = 0;
    static constexpr std::int32_t stageLion = 1;
    static constexpr std::int32_t stageEnd = 2;
    static constexpr std::int32_t stageDone = 10;

    static constexpr std::int32_t petalCount = 32;
    static constexpr float skipOffset = 16; // of the scroll left after Continue
    static constexpr float lionFadeSeconds = 3;
    static constexpr float endFadeSeconds = 1.2f;
    static constexpr float lineFadePixels = 64; // below the block
    static constexpr float buttonRiseSeconds = 0.2f;
    static constexpr float buttonFallSeconds = 0.4f;
    static constexpr float buttonDimAlpha = 0.5f;

    MemObjPoolFixed<Petal> petals;
    MemObjPoolFixed<TextBox8> lines; // one per laid-out line of the closing text
    Sprite panel;
    Sprite darkening;
    Sprite lion;
    Sprite gameOver;
    TextBox8 extrasText;
    ButtonView button; // Continue
    WideString flag;   // set once the end stage is reached
    std::int32_t stage = stageStopped;
    float timer = 0;
    float textAlpha = 0;
    float lionFade = 0;
    float endFade = 0;
    float scrollOffset = 0; // pixels of the scroll still to go
    float columnWidth = 560;
    float columnLeft = 560;
    float lineHeight = 28;
    float blockHeight = 0;
    float blockTop = 0;
    float blockBottom = 0;
    float petalAccumulator = 0; // petals owed

    Conclusion() = default;
    Conclusion(const Conclusion&) = delete;
    Conclusion& operator=(const Conclusion&) = delete;

    // Sets the ending up for the scene the player came from and starts it.
    void Start();
    // Continue moves the stages on.
    void HandleInput();

    void Render() override;
    bool IsActive() override { return stage >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetupButton();
    // The panel, the lion, the game-over picture and the extras text.
    void SetupPictures(const char* panelName, const char* lionName);
    void SetupLines(const char16_t* variable);
    void StartPetals(float seconds);
    void PlaceLines();
    void UpdateDarkening();
};
