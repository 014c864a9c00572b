#pragma once
// The player's wand in the 3-D views of the enchantress fights, and the points those views
// map between the screen and their world.
#include "Strevan/Common/vector.h"

#include <cstdint>

struct Camera;
class LayerManager;
class Lightning;
class Sprite;

// The world point through the camera on the screen.
Vector3 ScreenPoint(const Camera& camera, const Vector3& world);
// The world point under the screen point at that depth.
Vector3 WorldPoint(const Camera& camera, float x, float y, float depth);

// The wand, additive, in the lower right at the depth of the focal length, added to the layers.
void SetUpWand(Sprite& wand, const Camera& camera, float focalLength, LayerManager& layers);
// A glowing wand while shown, hidden otherwise.
void StepWand(Sprite& wand, bool shown, float clock);
// A bolt from the wand, taken 12000 deep, to the world point 40000 deep under the screen
// target.
void BuildWandBolt(Lightning& bolt, const Sprite& wand, const Camera& camera, const Vector3& screenTarget,
                   float jag, float hold, float delay);
