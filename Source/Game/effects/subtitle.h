#pragma once
// One voice-over line centred on a point: it waits for its delay, fades in while its
// characters are revealed, holds for 4 to 11 s by its length and fades out. It slides
// smoothly to a new place when told, and leaves early when dismissed or pushed above
// the top of the screen. The dark band behind it is prepared but not drawn.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class Subtitle : public IEffect {
public:
    static constexpr std::uint32_t layoutFlags = 0xA4; // wrapped, centred both ways
    static constexpr float lineSpacing = -6;
    static constexpr float fadeInSeconds = 0.8f;
    static constexpr float fadeOutSeconds = 0.6f;
    static constexpr float holdPerCharacter = 0.18f;
    static constexpr float shortestHold = 4;
    static constexpr float longestHold = 11;
    static constexpr float bandAlpha = 0.4f;
    static constexpr float pastAnyHold = 20; // a clock that ends the hold at once

    Sprite band;
    TextBox8 text;
    std::int32_t style = 0;
    std::int32_t state = -1; // -1 idle, 0 showing (waiting, fading in, holding), 5 fading out
    float clock = 0;         // negative during the delay
    float stepTime = 0;      // slide time not yet stepped
    float x = 0;             // the centre
    float y = 0;
    float targetX = 0;
    float targetY = 0;

    // Shows the text centred on (x, y) after the delay; style is held within 0..1.
    void Show(const char16_t* line, std::int32_t newStyle, float newX, float newY, float delay);
    // Moves there at once.
    void SetPosition(float newX, float newY);
    // Slides from where it is now by (dx, dy).
    void SlideBy(float dx, float dy);
    // While showing, ends the hold so the next Update starts the fade-out.
    void Dismiss();
    float GetTargetY() const { return targetY; }
    std::int32_t GetStyle() const { return style; }
    const WideString& GetText() const { return text.GetText(); }

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetFade(float fade);
    void StepSlide(float seconds);
};
