/*
 * Helpers that turn plain numbers into running effects. The Place and Hang functions acquire an
 * element from the scene's pool, set it up and pass it to SceneAmbientEffects::Show, which sets
 * its depth and adds it to an effect manager. The SetUp functions work on an element the caller
 * already holds and leave showing it to the caller. Two small queries on the game state let
 * callers make a placement depend on an event or a visit count.
 */
#include "Game/sceneambient/placements.h"

#include "Game/core/gamestate.h"
#include "Strevan/Common/mathutil.h"

bool EventSet(const char16_t* name) { return GetGameState()->IsEventSet(WideString(name)); }

bool VisitRuleHolds()
{
    const SceneInfo* scene = GetGameState()->GetCurrentSceneInfo();
    // Visits 1 and 5 give 0 and 4, which divide by 4, while visit 3 gives 2 and fails. Without a
    // current scene the rule does not hold.
    return scene && (scene->visits - 1) % 4 == 0;
}

void PlaceFairyDust(SceneAmbientEffects& scene, float rate, std::uint32_t colour,
                    std::initializer_list<ScreenLight> lights, float depth)
{
    FairyDust* dust = scene.fairyDust.Acquire();
    dust->Setup(rate, colour);
    // Lights are added one at a time to dust that is already set up; an empty list adds none.
    for (const ScreenLight& light : lights)
        dust->AddLight(light.x, light.y, light.depthFraction, light.radius, light.intensity, light.colour);
    SceneAmbientEffects::Show(*dust, depth, scene.mainEffects);
}

void SetUpBeam(LightBeam& beam, const BeamShape& shape)
{
    beam.Setup(shape.rays, shape.rows, shape.sourceFrom, shape.sourceTo, shape.farFrom, shape.farTo);
    // The optional is read only when it holds a value; otherwise the beam keeps the colour it has
    // after Setup.
    if (shape.colour)
        beam.SetColour(*shape.colour);
    beam.SetIntensityRange(shape.minIntensity, shape.maxIntensity);
}

void PlaceBeam(SceneAmbientEffects& scene, const BeamShape& shape, float depth, EffectManager& manager)
{
    LightBeam* beam = scene.lightBeams.Acquire();
    SetUpBeam(*beam, shape);
    SceneAmbientEffects::Show(*beam, depth, manager);
}

void SetUpVines(Vines& vines, const FRect& area, float fadeSeconds, const WideString& removalEvent,
                std::initializer_list<VineStrand> strands)
{
    // Setup takes an array of areas, so the single area goes in by address with a count of 1. The
    // strands follow one by one.
    vines.Setup(&area, 1, fadeSeconds, &removalEvent);
    for (const VineStrand& strand : strands)
        vines.AddVine(&strand.from, &strand.to, strand.width);
}

void PlaceFireflies(SceneAmbientEffects& scene, const FireflyArea& flies, float depth, EffectManager& manager)
{
    Fireflies* swarm = scene.fireflies.Acquire();
    swarm->Setup(flies.area, flies.bottomDepth, flies.topDepth, flies.rate);
    SceneAmbientEffects::Show(*swarm, depth, manager);
}

void PlaceLampGlow(SceneAmbientEffects& scene, float x, float y, float diameter, float alpha, float size,
                   std::int32_t count, std::uint32_t colour, float depth, EffectManager& manager)
{
    LampGlow* glow = scene.lampGlows.Acquire();
    glow->Setup(x, y, diameter, alpha, size, count, colour);
    SceneAmbientEffects::Show(*glow, depth, manager);
}

GlowingEyes* PlaceGlowingEyes(SceneAmbientEffects& scene, const Vector3& point, std::uint32_t colour,
                              EffectManager& manager)
{
    GlowingEyes* eyes = scene.glowingEyes.Acquire();
    eyes->Setup(&point, colour);
    // The depth is fixed at 0 here, unlike the other placements, whose callers choose it. The eyes
    // are returned so the caller can go on working with them.
    SceneAmbientEffects::Show(*eyes, 0, manager);
    return eyes;
}

void PlaceSpider(SceneAmbientEffects& scene, const Vector2& point, const Vector3& normal, const Vector3& origin,
                 float radius, float scale, float alpha, float depth)
{
    Spider* spider = scene.spiders.Acquire();
    spider->Setup(point, normal, origin, radius, scale, alpha);
    SceneAmbientEffects::Show(*spider, depth, scene.mainEffects);
}

Spiderling* HangSpiderling(SceneAmbientEffects& scene, const Vector3& anchor, float swayDegrees, float scale,
                           float depth, float nearShade, float farShade)
{
    Spiderling* spiderling = scene.spiderlings.Acquire();
    // The caller gives the sway in degrees and Setup gets radians: 90 becomes about 1.571.
    spiderling->Setup(anchor, DegToRad(swayDegrees), scale);
    spiderling->SetTarget(nearShade, farShade);
    SceneAmbientEffects::Show(*spiderling, depth, scene.mainEffects);
    return spiderling;
}

FallingLeaves* PlaceFallingLeaves(SceneAmbientEffects& scene, const LeafFall& fall, float depth,
                                  EffectManager& manager)
{
    FallingLeaves* leaves = scene.fallingLeaves.Acquire();
    leaves->Setup(&fall.area, &fall.depthRange, &fall.lifeRange, fall.rate, true);
    // The source is set on leaves that already have their area and rate. The spread is converted
    // from degrees, as for the spiderling's sway.
    leaves->SetSource(&fall.velocity, DegToRad(fall.spreadDegrees), fall.flutter);
    SceneAmbientEffects::Show(*leaves, depth, manager);
    return leaves;
}
