#pragma once
// Layers drawn through a set piece's own 3-D view.
#include "Engine/layermanager.h"
#include "Strevan/Common/camera.h"

inline constexpr float setPieceFarPlane = 800000;

// The layers, sorted far to near, drawn through the camera.
void RenderLayersInView(const Camera& camera, LayerManager& layers, float far = setPieceFarPlane);
