#pragma once
// The dark foyer: a darkness over the whole screen, 24 lamps with small rising flames and
// the silhouette of a spider above the stairs. While the foyer is unlit, each emblem flag
// that becomes set makes the lamps flare up for a moment (the longer the more emblems
// are back) and the spider shows; once "FoyerIlluminated" is set the darkness lifts, the
// lamps light for good and the spider fades away.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/memobjpoolfixed.h"

// The spider: its image in pass 0 and a black silhouette of it in pass 1, whose alpha is
// how dark it looks. The foyer's light drives it.
class FoyerSpider : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWatching = 0;
    static constexpr std::int32_t stateFading = 3;

    Sprite sprite;

    // Stays idle once the foyer is lit.
    void Setup();
    // While watching, the silhouette is no darker than 1 - level.
    void LimitSilhouette(float level);

    void Render() override;
    void Update(float seconds) override;
};

class FoyerLight : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateDark = 0;
    static constexpr std::int32_t stateLighting = 1;
    static constexpr std::int32_t stateFlare = 2;
    static constexpr std::int32_t emblemCount = 4;
    static constexpr const char16_t* emblemFlags[emblemCount] = {u"DiningEmblem", u"JewelryEmblem", u"ArmoryEmblem",
                                                                 u"CourtyardEmblem"};

    struct Lamp {
        Sprite glowSprite;
        ParticleShader0 flameShader;
        float glow = 0; // brightness 0..1
    };

    Sprite shadow;
    FoyerSpider spider;
    ParticleEmitter emitter; // group i: lamp i's flame
    MemObjPoolFixed<Lamp> lamps;
    bool emblemsSeen[emblemCount] = {};
    float clock = 0;
    float flicker = 0;

    void Setup();

    // The darkness, the spider, the lamps' glows, their flames.
    void Render() override;
    void Update(float seconds) override;

    // Seconds a flare lasts with that many emblems back.
    static float FlareSeconds(std::int32_t emblems) { return 0.2f + 0.8f * static_cast<float>(emblems); }

private:
    void AddLamp(float x, float y, bool lit);
    bool SeeNewEmblems();
    void Flare(float seconds);
    void UpdateLamps(float seconds);
};
