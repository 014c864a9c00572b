#pragma once
// The throne room's ending: it waits for "ThroneVarrokRose", then hides the in-game panel,
// stops the music and ambience, plays the game's end and blocks the input while a rose of
// light blooms at the screen point (640, 380) among glow streaks and falling stars and the
// view slowly zooms in. After a fade-in of 1 s, a hold of 7 s and a cross-fade of 5 s it
// asks for the conclusion.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class UIPanel;

class FinalRose : public IEffect {
public:
    // Particles drawn as streaks along their motion.
    class GlowShader : public ParticleShader0 {
    public:
        void OnVertices(Particle* p, Sprite* sprite) override;
    };

    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateFadeIn = 0;
    static constexpr std::int32_t stateCrossFade = 1; // after the hold
    static constexpr std::int32_t stateFinished = 5;
    static constexpr std::int32_t stateWaiting = 10;
    static constexpr float fadeInSeconds = 1;
    static constexpr float holdSeconds = 7;
    static constexpr float crossFadeSeconds = 5;
    static constexpr float zoomSeconds = 14;
    static constexpr float focalLength = 720;
    static constexpr float depth = 20000;

    UIPanel* hud = nullptr; // not owned; stopped when the rose starts
    ParticleEmitter glowEmitter; // group 2 the glow
    ParticleEmitter starEmitter; // group 0 the stars, group 1 their sparkles
    ParticleShader0 starShader;
    ParticleShader0 sparkleShader;
    GlowShader glowShader;
    Sprite roseSprite;
    Sprite roseGlowSprite; // drawn additively
    Vector3 position;
    Camera camera;
    std::int32_t state = stateIdle;
    float timer = 0;     // seconds in the state
    float zoomClock = 0; // seconds since the rose started
    float depthScale = 0; // world units per screen pixel at the rose
    float zoomX = 1;
    float zoomY = 1;

    void Setup(UIPanel* panel);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr std::int32_t glowGroup = 2;

    void SetUpShaders();
    void Start();
    void Fade();
    void Zoom(float seconds);
};
