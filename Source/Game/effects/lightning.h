#pragma once
// Jagged bolts between two points: each bolt is a textured strip that faces the viewer,
// tapering and changing colour from its start to its end, with a glow stretched along
// each segment. The bolts wait, fade in, hold, fade out and stop by themselves; with
// re-forking each one morphs into a fresh random shape every few hundredths of a second.
#include "Engine/ieffect.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Game/effects/ribbon.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ShaderManager;
class TextureGrid;

class Lightning : public IEffect {
public:
    static constexpr std::int32_t maxGenerations = 3;
    static constexpr float shortestFade = 0.0001f;

    struct Bolt {
        Sprite glow; // one instance per segment
        Ribbon strip;
        Path shape;
        Path nextShape;
        float jitterTime = 0;
        float jitterPeriod = -1; // negative: no re-forking
        float blend = 0;         // from the shape towards the next one
        std::int32_t segments = 0;
        std::int32_t glows = 0;

        Bolt() = default;
    };

    ShaderManager* shader = nullptr;
    TextureGrid* texture = nullptr;
    Camera view; // the viewer sits at its translation row
    MemObjPoolFixed<Bolt> bolts;
    std::uint32_t startColour = 0xFFFFFFFF;
    std::uint32_t endColour = 0xFFFFFFFF;
    float endWidth = 100;
    float startWidth = 100;
    std::int32_t state = -1; // -1 idle, 0 waiting or fading in, 1 holding or fading out
    float clock = 0;         // negative while waiting or holding
    float age = 0;
    float hold = 0; // 0 or less: until Stop
    float fadeIn = 0.15f;
    float fadeOut = 0.2f;
    float jagSize = 0;
    std::int32_t generations = 0;
    float alpha = 0;
    float flickerFrequency = 0; // radians per second
    float flareAlpha = 0.75f;

    Lightning() = default;

    // Builds count bolts from one point to the other and starts them after the delay.
    // Nothing without the "lightning3" texture or with more than 3 generations.
    void Build(const Vector3* from, const Vector3* to, std::uint32_t newStartColour, std::uint32_t newEndColour,
               float newJagSize, std::int32_t count, std::int32_t newGenerations, float newHold, float delay,
               bool reforking);
    // After Build, which sets both to 100.
    void SetWidth(float start, float end);
    void SetFadeTimes(float in, float out);
    void SetFlickerFrequency(float radiansPerSecond) { flickerFrequency = radiansPerSecond; }
    void SetFlareAlpha(float value) { flareAlpha = value; }
    // Points are then taken in that camera's space; after Build, which resets the view.
    void SetTransform(const Camera& camera);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // A random jagged polyline of 2, 5, 17 or 65 points for 0 to 3 generations.
    void BuildShape(const Vector3& from, const Vector3& to, Path& path) const;
    void Refork(Bolt& bolt, float seconds);
    void BuildStrip(Bolt& bolt, std::uint32_t alphaByte);
    void BuildGlows(Bolt& bolt, std::uint32_t alphaByte, float glowAlpha);
    Vector3 BlendedPoint(const Bolt& bolt, std::int32_t i) const;
    std::uint32_t PointColour(float t, std::uint32_t alphaByte) const;
};
