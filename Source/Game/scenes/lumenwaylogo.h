#pragma once
// The portal brand's animated logo of the intro: eight letters fly in on damped springs
// while the backdrop fades in, the brand text fades in, everything holds, then the text
// and the backdrop fade out and the logo ends by itself. The letters' opacity follows
// the backdrop's.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

// One letter of the logo.
struct LogoLetter {
    std::int32_t frame = 0;  // of the letters picture, 0..7: the letter's index
    float timer = 0;         // seconds since the letter started; starts negative
    float restX = 0;         // where it comes to rest, virtual pixels
    float restY = 0;
    float alphaFactor = 0;   // 0..1, times the backdrop's opacity
    float scale = 0;
    float baseAngle = 0;     // radians
    float angle = 0;         // radians: the current direction of the offset
    float offset = 0;        // pixels from the rest point
    float offsetSpeed = 0;   // pixels per second
};

class LumenwayLogo : public IEffect {
public:
    static constexpr std::int32_t letterCount = 8;
    static constexpr std::int32_t letterWidth = 128;
    static constexpr std::int32_t letterHeight = 147;
    static constexpr float letterStep = 0.01f; // longest step of a letter's motion

    // phase
    static constexpr std::int32_t phaseIdle = -1;
    static constexpr std::int32_t phaseLetters = 0;
    static constexpr std::int32_t phaseText = 1;
    static constexpr std::int32_t phaseFadeOut = 2;

    Sprite background;
    Sprite text;
    Sprite letters; // one instance per letter
    MemObjPoolFixed<LogoLetter> letterRecords;
    std::int32_t phase = phaseIdle;
    float timer = 0;

    // Arms the logo: the pictures, and the letters with fresh distances from their rest
    // points (drawn from the global generator).
    void Start();

    void Render() override;
    bool IsActive() override { return phase >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // One step of a letter's motion; may end the letters' phase.
    void StepLetter(LogoLetter& letter, float h);
    void PlaceLetter(std::int32_t index);
};
