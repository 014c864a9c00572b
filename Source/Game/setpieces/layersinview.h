#pragma once
// A set piece's own 3-D view: its camera over the screen and the layers drawn through it.
#include "Engine/layermanager.h"
#include "Strevan/Common/camera.h"

inline constexpr float setPieceFarPlane = 800000;

// The layers, sorted far to near, drawn through the camera.
void RenderLayersInView(const Camera& camera, LayerManager& layers, float farPlane = setPieceFarPlane);

// The camera over the virtual screen at that focal length, looking straight in.
void PlaceCameraOverScreen(Camera& camera, float focalLength);
