#pragma once
// A zone highlight made of a steady cloud of glowing particles and twinkling stars over
// the whole zone, pre-run so the zone is full when it shows. It fades in after its
// delay, and fades out while input is blocked and back when it is released. The
// minigame and puzzle highlights are this with their own colours and timing.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/positiongenerator.h"
#include "Game/effects/izonehl.h"

#include <cstdint>

struct GlowZoneLook {
    std::uint32_t glowColours[2];
    float glowPlateau; // alpha of the glow particles in mid-life
    std::uint32_t starColours[2];
    float fadeInSeconds;
};

// From the zone's area in square pixels: 2 up to 48 x 48, 10 from 240 x 240 on.
float ZoneEmissionFactor(float area);
// 0.6 up to 48 x 48, 1 from 240 x 240 on.
float ZoneSizeFactor(float area);

class GlowZoneHL : public IZoneHL {
public:
    static constexpr float prerunSeconds = 3;
    static constexpr float blockFadeSeconds = 0.3f;

    PositionGenerator zone;
    ParticleEmitter emitter; // groups: 0 glow, 1 large stars, 2 small stars
    ParticleShader0 glowShader;
    ParticleShader0 starShaders[2];
    std::int32_t state = -1; // -1 idle, 0 fading in (or waiting for its delay), 1 shown
    float clock = 0;
    float emissionFactor = 0;
    float sizeFactor = 1;

    explicit GlowZoneHL(const GlowZoneLook& zoneLook) : look(zoneLook) {}

    void SetRect(const FRect& rect, float delay) override;
    void SetImage(MaskResource* mask, float x, float y, float scale, float delay) override;
    void SetShape(SceneBuilder* builder, const SceneObject* object, float delay) override;

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    // The particles stay, neither updated nor drawn.
    void Stop() override { state = -1; }

private:
    const GlowZoneLook& look;

    void Build(float area, float delay);
    void SetUpGlow();
    void SetUpStars();
    void SetAlpha(float alpha);
};
