/*
 * Draws a band of light as one triangle strip laid over two wavy strands that run from the two
 * ends to a shared, wobbling midpoint. Start draws the waves and gives each strand a particle
 * shader that keeps a pointer to it and moves glow particles along it. Update shifts the waves and
 * rebuilds both strands first, because the particles and the strip are then placed on the fresh
 * curves. Render draws what the last Update wrote. Start leaves the ends as they were, so they
 * have to be set before the strands are built.
 */
#include "Game/puzzles/runebeam.h"

#include "Engine/spritevertex.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"

#include <cmath>

namespace {

// Each wave is three quarters as long as the one before it: 256, 192, 144 and 108 pixels.
constexpr float firstWavelength = 256;
constexpr float wavelengthStep = 0.75f;
// Divided by the wavelength this gives the travel speed, so short waves overtake long ones and the
// outline keeps changing: 64 pixels per second at 256, about 152 at 108.
constexpr float travelFactor = 16384;
constexpr float maxAlpha = 127;
constexpr float fadeSteps = 3;
constexpr float rideSpeedMin = 64;
constexpr float rideSpeedSpread = 36;

void DrawWaves(MemObjPoolFixed<RuneWave>& waves)
{
    waves.Clear();
    float wavelength = firstWavelength;
    for (std::int32_t k = 0; k < RuneBeam::waveCount; ++k) {
        RuneWave& wave = *waves.Add();
        wave.wavelength = wavelength;
        // 5 to 7 percent of the length. The four lengths add up to 700, so together the waves push
        // a strand at most 49 pixels aside.
        wave.amplitude = wavelength * (0.05f + 0.02f * globalRng.NextFloat());
        wave.speed = 0.6283185f + 2.1991148f * globalRng.NextFloat();
        wave.phase = twoPi * globalRng.NextFloat();
        wave.offset = wavelength * globalRng.NextFloat();
        wave.travel = travelFactor / wavelength;
        wavelength *= wavelengthStep;
    }
}

// The side-strip's swell at fraction f: a wave that runs along the strand.
float Swell(float f, float t, float rate)
{
    // Two periods fit on a strand and the pattern moves towards f = 1. Squaring keeps crests
    // narrow: the result runs from -0.4 to 1, so a half width of 3 varies between 1.8 and 6.
    const float g = std::sin(2 * twoPi * f - rate * pi * t);
    return g >= 0 ? g * g : -0.4f * g * g;
}

} // namespace

void RuneBeam::PathShader::InitParticle(Particle* p)
{
    ParticleShader0::InitParticle(p);
    if (!path)
        return;
    const float f = globalRng.NextFloat();
    Vector2 at;
    path->EvaluateV2(f, &at);
    p->position = Vector3{at.x, at.y, 0};
    // Kept in pixels rather than as a fraction, because the strand changes length whenever it is
    // rebuilt.
    p->motion.spare = path->GetLength() * f;
    // 64 to 100 pixels per second.
    p->motion.attraction = (128 + 72 * globalRng.NextFloat()) / 2;
}

void RuneBeam::PathShader::UpdateParticle(Particle* p, float dt)
{
    const float distance = p->motion.spare;
    const float speed = p->motion.attraction;
    p->motion.spare = 0;
    p->motion.attraction = 0;
    ParticleShader0::UpdateParticle(p, dt);
    // Put back before the path check, so a particle without a path keeps its distance and speed
    // too.
    p->motion.spare = distance + speed * dt;
    p->motion.attraction = speed;
    if (!path)
        return;

    const float length = path->GetLength();
    const float travelled = p->motion.spare;
    // A strand of no length (the midpoint on its end) holds its riders at the start.
    float f = length > 0 ? travelled / length : 0;
    // On a long strand a rider 24 pixels from either end has half its alpha. Past the far end the
    // value is negative and clamps to 0.
    const float edge = travelled <= edgeFade ? travelled : length - travelled;
    p->alpha *= Clamped01(edge / edgeFade);
    // A rider that has reached the midpoint ends its life early instead of waiting there.
    if (f >= 1 && p->age < p->life)
        p->age = p->life;
    f = Clamped01(f);
    Vector2 at;
    path->EvaluateV2(f, &at);
    p->position = Vector3{at.x, at.y, 0};
}

void RuneBeam::Start(std::uint32_t newColourA, std::uint32_t newColourB)
{
    // Clears the pools and particles of an earlier run before they are filled again.
    Stop();
    shader = ShaderManager::Instance();
    colourA = newColourA;
    colourB = newColourB;

    emitter.Reset();
    const std::uint32_t colours[2] = {colourA, colourB};
    const Path* strands[2] = {&strandA, &strandB};
    for (std::int32_t i = 0; i < 2; ++i) {
        PathShader& rider = *shaders.Add();
        // Points at a member of this beam, so the beam must stay at its address while the shaders
        // are in use.
        rider.path = strands[i];
        StartPictureShader(rider, "lampglow", additiveTinted, 1.1f, 1.5f);
        rider.SetColors(colours[i], colours[i]);
        rider.SetSize(0.5f, 0.8f);
        rider.SetPhase(0, 1);
        AddKeys(rider, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.2f, 0.4f}, {0.8f, 0.4f}, {1, 0}});
        emitter.SetShader(i, &rider);
        const Vector2 rate{10, 10};
        const Vector2 delay{0, 0.02f};
        emitter.AddSource(i, &rate, &delay);
    }

    DrawWaves(wavesA);
    DrawWaves(wavesB);
    waveClock = 0;
    state = 0;
    wobblePhase = twoPi * globalRng.NextFloat();
    wobbleSpeed = 0.9424779f + 0.3141592f * globalRng.NextFloat();
    // Neither value can pass for a reservation, so the first Update has to request vertices.
    batchGeneration = -1;
    firstVertex = -1;
    segmentsBuilt = 0;
    segmentCount = runningSegments;
}

void RuneBeam::SetEnds(const Vector2* a, const Vector2* b)
{
    endA = *a;
    endB = *b;
    midpoint = Vector2{(a->x + b->x) / 2, (a->y + b->y) / 2};
}

void RuneBeam::Stop()
{
    state = -1;
    // Particles go before the shaders that drive them, and the shaders before the strands they
    // point to.
    emitter.KillAll();
    shaders.Clear();
    wavesA.Clear();
    wavesB.Clear();
    strandA.Clear();
    strandB.Clear();
}

void RuneBeam::Update(float seconds)
{
    if (!IsActive())
        return;
    waveClock += seconds;
    const float t = waveClock;
    // The radius itself swings between -16 and 16, so the point loops through the centre and stays
    // within 16 pixels of it.
    const float rho = wobbleRadius * std::sin(1.5f * wobbleSpeed * t + wobblePhase);
    const float theta = wobbleSpeed * t + wobblePhase;
    const Vector2 wobbled{midpoint.x + rho * std::cos(theta), midpoint.y + rho * std::sin(theta)};

    for (MemObjPoolFixed<RuneWave>* waves : {&wavesA, &wavesB})
        for (std::int32_t k = 0; k < waves->count; ++k)
            (*waves)[k].offset += (*waves)[k].travel * seconds;
    BuildStrand(strandA, wavesA, endA, wobbled);
    BuildStrand(strandB, wavesB, endB, wobbled);

    emitter.Update(seconds);

    segmentsBuilt = 0;
    // Without room the count stays 0: Render then leaves out the band but still draws the
    // particles.
    if (Reserve())
        BuildStrip();
}

void RuneBeam::BuildStrand(Path& strand, const MemObjPoolFixed<RuneWave>& waves, const Vector2& from,
                           const Vector2& to)
{
    Vector2 d{to.x - from.x, to.y - from.y};
    const float length = std::hypot(d.x, d.y);
    // With both ends on one spot the direction and the normal stay zero, and all points fall on
    // that spot.
    if (length != 0)
        d = Vector2{d.x / length, d.y / length};
    const Vector2 n{d.y, -d.x};

    strand.Clear();
    for (std::int32_t j = 0; j < strandPoints; ++j) {
        const float f = static_cast<float>(j) / static_cast<float>(strandPoints - 1);
        const float s = length * f;
        float displacement = 0;
        for (std::int32_t k = 0; k < waves.count; ++k) {
            const RuneWave& wave = waves[k];
            // Runs from 0 to 1 and is squared below, so a wave spends longer near rest than at
            // full height.
            const float swell = (1 + std::cos(wave.speed * waveClock + wave.phase)) / 2;
            displacement += wave.amplitude * swell * swell * std::sin(twoPi * (s - wave.offset) / wave.wavelength);
        }
        // The envelope goes through one full turn along the strand, which damps its two ends
        // alike.
        const float e = RaisedCosine(twoPi * f);
        displacement *= EaseOut(e);
        const Vector2 point{from.x + d.x * s + n.x * displacement, from.y + d.y * s + n.y * displacement};
        strand.AddPointV2(&point);
    }
}

bool RuneBeam::Reserve()
{
    if (!shader)
        return false;
    if (firstVertex < 0 || shader->GetBatchGeneration() != batchGeneration) {
        // 42 segments need 43 pairs, or 86 vertices; this asks for 88.
        const std::int32_t count = 2 * segmentCount + 4;
        firstVertex = shader->RequestVertices(sharedVertexKey, count, count);
        batchGeneration = shader->GetBatchGeneration();
    }
    return firstVertex >= 0;
}

void RuneBeam::WritePair(const Path& strand, float f, float width, bool flipped, std::int32_t pair)
{
    const float half = static_cast<float>(segmentCount / 2);
    // f counts from the outer end on both strands, so the band fades there and not at the
    // midpoint. With 21 steps per strand, the first four pairs get alpha 0, 42, 84 and 127.
    const float fade = Clamped01(f * half / fadeSteps);
    Vector3 p;
    strand.EvaluateV3(f, &p);
    Vector3 tangent;
    strand.EvaluateDirection(f, &tangent);
    const Vector3 n = Normalized(Vector3{tangent.y, -tangent.x, 0});
    const std::uint32_t tint =
        Color::Lerp(colourA, colourB, static_cast<float>(pair) / static_cast<float>(segmentCount - 1));
    const auto alphaByte = static_cast<std::uint32_t>(TruncateToInt32(maxAlpha * fade));
    const std::uint32_t colour = Color::WithAlphaByte(tint, alphaByte);
    // Strand B is walked from the midpoint back to its end, against its tangent. Swapping the
    // sides keeps each edge of the strip on its own side; otherwise the band would cross itself at
    // the midpoint.
    const float side = flipped ? -width : width;
    const SpriteVertex first{p.x - n.x * side, p.y - n.y * side, p.z - n.z * side, colour, f, 0};
    const SpriteVertex second{p.x + n.x * side, p.y + n.y * side, p.z + n.z * side, colour, f, 1};
    shader->SetVertex(sharedVertexKey, firstVertex + 2 * pair, &first);
    shader->SetVertex(sharedVertexKey, firstVertex + 2 * pair + 1, &second);
}

void RuneBeam::BuildStrip()
{
    const std::int32_t half = segmentCount / 2;
    const std::int32_t rest = segmentCount - half;
    std::int32_t pair = 0;
    // Stops one step short of f = 1, as the midpoint itself is written once, by strand B. The
    // first pair has no predecessor and so closes no segment.
    for (std::int32_t j = 0; j < half; ++j, ++pair) {
        const float f = static_cast<float>(j) / static_cast<float>(half);
        const float width = j == 0 ? halfWidth : halfWidth * (1 + Swell(f, waveClock, 0.8f));
        WritePair(strandA, f, width, false, pair);
        if (j > 0)
            ++segmentsBuilt;
    }
    // Each pair here closes a segment, the first one joining the strands. For 42 segments that is
    // 20 from the loop above and 22 from this one.
    for (std::int32_t j = 0; j <= rest; ++j, ++pair) {
        const float f = 1 - static_cast<float>(j) / static_cast<float>(rest);
        const float width = j == 0 || j == rest ? halfWidth : halfWidth * (1 + Swell(f, waveClock, 0.7f));
        WritePair(strandB, f, width, true, pair);
        ++segmentsBuilt;
    }
}

void RuneBeam::Render()
{
    if (!IsActive())
        return;
    if (segmentCount >= 1 && firstVertex >= 0 && segmentsBuilt > 0) {
        shader->SetFFState(stripPreset);
        shader->SelectVertexBuffer(sharedVertexKey, firstVertex);
        shader->SetTexture(nullptr);
        // Two triangles per segment: 84 for 42 segments, using 86 vertices.
        shader->DrawPrimitive(ShaderManager::triangleStrip, firstVertex, 2 * segmentsBuilt);
    }
    emitter.Render();
}
