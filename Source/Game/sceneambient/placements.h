#pragma once
// The placements the location table and the triggers share: each takes an element of
// the manager's pool, sets it up, gives it its depth and hands it to a manager.
#include "Game/sceneambient/sceneambienteffects.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

class EffectManager;

bool EventSet(const char16_t* name);
// The current scene's 1st, 5th, 9th ... visit.
bool VisitRuleHolds();

struct ScreenLight {
    float x;
    float y;
    float depthFraction;
    float radius;
    float intensity;
    std::uint32_t colour;
};

struct BeamShape {
    std::int32_t rays;
    std::int32_t rows;
    Vector3 sourceFrom;
    Vector3 sourceTo;
    Vector3 farFrom;
    Vector3 farTo;
    float minIntensity;
    float maxIntensity;
    std::optional<std::uint32_t> colour; // the beam's default without one
};

struct VineStrand {
    Vector3 from;
    Vector3 to;
    float width;
};

struct FireflyArea {
    FRect area;
    float bottomDepth;
    float topDepth;
    float rate;
};

struct LeafFall {
    FRect area;
    Vector2 depthRange;
    Vector2 lifeRange;
    float rate;
    Vector3 velocity;
    float spreadDegrees;
    float flutter;
};

void PlaceFairyDust(SceneAmbientEffects& scene, float rate, std::uint32_t colour,
                    std::initializer_list<ScreenLight> lights, float depth);
void SetUpBeam(LightBeam& beam, const BeamShape& shape);
void PlaceBeam(SceneAmbientEffects& scene, const BeamShape& shape, float depth, EffectManager& manager);
void SetUpVines(Vines& vines, const FRect& area, float fadeSeconds, const WideString& removalEvent,
                std::initializer_list<VineStrand> strands);
void PlaceFireflies(SceneAmbientEffects& scene, const FireflyArea& flies, float depth, EffectManager& manager);
void PlaceLampGlow(SceneAmbientEffects& scene, float x, float y, float diameter, float alpha, float size,
                   std::int32_t count, std::uint32_t colour, float depth, EffectManager& manager);
GlowingEyes* PlaceGlowingEyes(SceneAmbientEffects& scene, const Vector3& point, std::uint32_t colour,
                              EffectManager& manager);
void PlaceSpider(SceneAmbientEffects& scene, const Vector2& point, const Vector3& normal, const Vector3& origin,
                 float radius, float scale, float alpha, float depth);
// Hangs a spiderling in the main manager, its shades near and far as given.
Spiderling* HangSpiderling(SceneAmbientEffects& scene, const Vector3& anchor, float swayDegrees, float scale,
                           float depth, float nearShade = 0.9f, float farShade = 0);
FallingLeaves* PlaceFallingLeaves(SceneAmbientEffects& scene, const LeafFall& fall, float depth,
                                  EffectManager& manager);
