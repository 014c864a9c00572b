#pragma once
// A light image (the glow of a lamp or torch painted as a texture of its own) laid over
// the location, its brightness swaying slowly and now and then breaking into an episode
// of fast flickering on a dip of the light. Low detail stops it. Pooled: Setup may be
// repeated and rebuilds everything.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Engine/particleshader.h"

#include <cstdint>

class XmlNode;

class SceneFlicker : public IEffect {
public:
    enum Type : std::int32_t { lamp = 0, plain = 1, torch = 2 };
    enum State : std::int32_t { idle = -1, steady = 0, episode = 1 };
    static constexpr float settleSeconds = 0.3f; // for the sway to regain its strength
    static constexpr float steadyLevel = 0.25f;
    static constexpr float swayStrength = 0.16f;

    Sprite sprite;
    std::int32_t state = idle;
    float episodeClock = 0;
    float phase = 0;      // rad
    float phaseSpeed = 0; // rad/s
    float baseLevel = 0;
    float amplitude = 0;
    std::int32_t halfTurns = 0;
    float calmTimer = 0;
    float episodeSpan = 0; // rad
    FloatRange slowSpeed;
    FloatRange fastSpeed;
    FloatRange episodeTurns;
    FloatRange calm;

    SceneFlicker() = default;

    // A `Flicker` element of a scene definition; null leaves it stopped.
    void Load(const XmlNode* element);
    // Stays idle without a name or a picture of that name.
    void Setup(const char* textureName, float x, float y, float width, float height, std::int32_t type);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

    // "lamp" and "torch" in any case; anything else is the plain type.
    static std::int32_t TypeFromName(const char16_t* name);

private:
    void UpdateSteady(float seconds);
    void UpdateEpisode(float seconds);
    void StartEpisode();
};
