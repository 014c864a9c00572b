#pragma once
// The carrier whose one long-lived particle only feeds the child emitters of the
// particle-built ambient effects.
class ParticleShader0;

// The carrier: one particle living 100000 s, born in a 1 x 1 filled rectangle whose
// top-left is (left, top), drawing nothing itself. The child emitters come after.
void SetUpCarrier(ParticleShader0& carrier, float left, float top);

