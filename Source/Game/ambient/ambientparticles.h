#pragma once
// Set-up steps that the particle-built ambient effects share: the carrier whose one
// long-lived particle only feeds child emitters, and a named picture as a shader's one
// frame.
class ParticleShader0;

inline constexpr float carrierLife = 100000;

// The carrier: one particle living 100000 s, born in a 1 x 1 filled rectangle whose
// top-left is (left, top), drawing nothing itself. The child emitters come after.
void SetUpCarrier(ParticleShader0& carrier, float left, float top);

// The loaded picture of that name as one frame; a 32 x 32 empty frame without it.
void SetShaderImage(ParticleShader0& shader, const char* name);
