#pragma once
// Small helpers that every effect shares: images and fonts looked up by name, a whole
// picture as a sprite's or a particle shader's one frame, shaders started afresh, emission
// boxes, key lists for shader curves, pre-runs of an emitter, directions that stay zero for a zero vector,
// uniform draws from the game's random generator, and the length of the fixed steps that
// frame-rate independent motion takes.
#include "Engine/particleshader.h"
#include "Engine/renderpresets.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/vector.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

class Font;
class ITexture;
class ParticleEmitter;
class Sprite;
struct CurveKey;

inline constexpr const char* effectsSource = "Source/Game/effects";

// Uniform in a..b.
inline float Uniform(float a, float b) { return globalRng.RandomFloat(a, b); }
// Uniform in 0..1.
inline float Uniform() { return globalRng.NextFloat(); }

// A carrier particle's life in seconds: it outlives any effect.
inline constexpr float carrierLife = 100000;

// The loaded texture of that name; null when nothing of that name is loaded or it is
// not a picture.
ITexture* FindTexture(const char* name);
// The loaded font of that name; null when there is none.
Font* FindFont(const char* name);

// The whole texture becomes the sprite's one frame; without one, an untextured 32 x 32
// frame.
void SetWholeImage(Sprite& sprite, ITexture* texture);
// The named picture, whole, as the sprite's one frame; without it the sprite is hidden.
void SetWholeImageOrHide(Sprite& sprite, const char* name);
// The texture cut in cells of that size from its top-left corner: frames laid out in
// columns x rows; frame 0 selected.
void SetGridImage(Sprite& sprite, ITexture* texture, std::int32_t cellWidth, std::int32_t cellHeight,
                  std::int32_t frames, std::int32_t columns, std::int32_t rows);
// Instances 0 to count - 1 of the sprite, in order.
void RenderInstances(Sprite& sprite, std::int32_t count);

// The whole texture as the shader's one frame; without one, an untextured 32 x 32 frame.
void SetWholeImage(ParticleShader0& shader, ITexture* texture);
// The shader's frames cut from the texture as SetGridImage cuts a sprite's.
void SetGridImage(ParticleShader0& shader, ITexture* texture, std::int32_t cellWidth, std::int32_t cellHeight,
                  std::int32_t frames, std::int32_t columns, std::int32_t rows);
// The named picture cut in square cells as SetGridImage cuts it; each particle is born on
// a frame drawn at random.
void SetRandomFrames(ParticleShader0& shader, const char* image, std::int32_t cell, std::int32_t frames,
                     std::int32_t columns, std::int32_t rows);

// The curves cleared, the blend preset drawn in pass 0 (0: chosen by the curves) and each
// particle living lifeMin to lifeMax seconds.
void StartShaderAfresh(ParticleShader0& shader, std::int32_t blend, float lifeMin, float lifeMax);
// Started afresh, drawing the whole named picture.
void StartPictureShader(ParticleShader0& shader, const char* image, std::int32_t blend, float lifeMin, float lifeMax);
// Started as a picture shader, the picture centred on each particle.
void StartCentredShader(ParticleShader0& shader, const char* image, std::int32_t blend, float lifeMin, float lifeMax);
// A centred picture added tinted on what lies behind, sized sizeMin to sizeMax and tinted
// between the two colours.
void StartCentredGlow(ParticleShader0& shader, const char* image, float lifeMin, float lifeMax, float sizeMin,
                      float sizeMax, std::uint32_t colourA, std::uint32_t colourB);

// Particles are born in the w x h box whose top-left corner is (x, y), inside it or on
// its edge.
void SetEmissionBox(ParticleShader0& shader, float x, float y, float w, float h, bool filled);

// Appends the keys to one of the shader's curves, in order.
void AddKeys(ParticleShader0& shader, KeyCurve& curve, std::initializer_list<CurveKey> keys);

// A source in the emitter's group, emitting at a rate of rateMin to rateMax, each particle
// delayed by delayMin to delayMax seconds.
void AddEmissionSource(ParticleEmitter& emitter, std::int32_t group, float rateMin, float rateMax, float delayMin,
                       float delayMax);
// A source as above whose particles start the moment they are emitted, undelayed.
void AddEmissionSource(ParticleEmitter& emitter, std::int32_t group, float rateMin, float rateMax);

// Runs the emitter ahead by the seconds in steps of the given length.
void AdvanceInSteps(ParticleEmitter& emitter, float seconds, float step);
// The step length the effects run their emitters ahead in.
inline constexpr float runAheadStep = 0.05f;

// The named picture, whole, as the shader's one frame.
void SetShaderImage(ParticleShader0& shader, const char* name);
// Particles start turned in the screen plane by an angle in the first range and spin by
// one in the second (radians per second).
void SetScreenSpin(ParticleShader0& shader, float startMin, float startMax, float spinMin, float spinMax);
// Adds the keys through one of the shader's key adders (AddAlphaKey, AddSizeKey, ...).
void AddKeys(ParticleShader0& shader, void (ParticleShader0::*add)(float, float), std::initializer_list<CurveKey> keys);
// Adds the colour keys (t, ARGB), in order.
void AddColourKeys(ParticleShader0& shader, std::initializer_list<std::pair<float, std::uint32_t>> keys);
// Size keys that ease out: count keys at t = i / (count - 1), i = 0..count - 1 (a single
// key at t = 0), each base + span x (1 - (1 - t)^power).
void AddEasedSizeKeys(ParticleShader0& shader, std::int32_t count, float base, float span, int power);

// v of length 1; a zero vector stays zero.
Vector3 Normalized(const Vector3& v);

// The frame time when it lies between 2^-23 and 0.01 s, otherwise 0.01 s.
float FixedStepLength(float seconds);
