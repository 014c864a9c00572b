#pragma once
// Screen positions turned into what sound and drawing need: a stereo pan, a perspective
// projection of the display, and the display pixel a transformed point lands on.
struct Matrix4;

// 0.35 at the left edge of the virtual screen, 0.5 in the middle, 0.65 at the right;
// clamped beyond the edges.
float ScreenXToPan(float x);
// The off-centre perspective of the display in which, at the distance depth, one unit
// is one display pixel times the zoom. A display shorter than the virtual screen is
// moved down by half the rows it lacks.
void SetScreenProjection(float depth, float zoom, float far, Matrix4& out);
// Maps the point through the shader manager's current transforms onto the back
// buffer, in place; unchanged while the canvas has no back buffer.
void ScreenToWorld(float point[2]);
