#pragma once
// The pre-run step and faintest drawn alpha of the ambient effects' drifting leaves and
// motes.

// Seconds per step of a pre-run.
inline constexpr float prerunStep = 0.1f;
// Fainter than this is not drawn.
inline constexpr float smallestAlpha = 1.2e-7f;
