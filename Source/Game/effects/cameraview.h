#pragma once
// Drawing in perspective through a camera: its view (the turn transposed), moved by half
// the screen, is multiplied into transform 0 and the screen projection at its focal
// length becomes transform 1. End puts both back.
struct Camera;

void BeginCameraView(const Camera& camera, float farPlane);
void EndCameraView();
