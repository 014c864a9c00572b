#pragma once
// Moving the whole picture while a set piece shakes, zooms or turns it. Both set the
// transforms for the rest of the frame; the frame loop puts the plain view back before
// the next one, and the last call in a frame is the one the frame is drawn with.

// Scales the picture by (1 + zoomX, 1 + zoomY) about the display centre and shifts it by
// (shakeX, shakeY) display pixels, right and down positive.
void ScreenTremor(float shakeX, float shakeY, float zoomX, float zoomY);

// Turns the scene by roll radians about the screen centre (the world transform), then
// scales it by (kx, ky) about the display centre and pans it by (panX, panY) pixels. With
// kx = ky = 1, no roll and no pan it is the plain view.
void ScreenSway(float kx, float ky, float roll, float panX, float panY);
