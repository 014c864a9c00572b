#pragma once
// The start every shader of the enchantress battles shares: the named picture, whole, as
// its one frame, pass 0 drawn additively tinted, a random start turn in the screen plane
// and no keys yet.
class ParticleShader0;

void SetUpBattleShader(ParticleShader0& shader, const char* image);
