#pragma once
// A flickering band of light between two points: two wavy strands, one from each end,
// meet at a midpoint that wobbles on a small circle. The strands are drawn as one
// untextured triangle strip whose colour runs from the first end's colour to the
// second's, and glow particles ride along each strand. The ends are set every frame by
// the owner; Start draws new waves.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/path.h"
#include "Engine/renderpresets.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class ShaderManager;

// One wave of a strand: a sine that travels along it and swells and fades in time.
struct RuneWave {
    float amplitude;  // pixels
    float speed;      // of the swell, radians per second
    float phase;      // radians
    float wavelength; // pixels
    float offset;     // pixels along the strand
    float travel;     // pixels per second
};

class RuneBeam : public IEffect {
public:
    // Glow particles that ride a strand: their distance along it in the motion's spare
    // field, their speed in its attraction, which the base update must see as 0.
    class PathShader : public ParticleShader0 {
    public:
        static constexpr float edgeFade = 48; // pixels of fade at both ends

        const Path* path = nullptr; // not owned

        ~PathShader() override = default;
        void InitParticle(Particle* p) override;
        void UpdateParticle(Particle* p, float dt) override;
    };

    static constexpr std::int32_t strandPoints = 31;
    static constexpr std::int32_t waveCount = 4;
    static constexpr std::int32_t runningSegments = 42;
    static constexpr float wobbleRadius = 16;
    static constexpr std::int32_t stripPreset = additiveVertexColour;

    ParticleEmitter emitter;           // group 0 rides strand A, group 1 strand B
    MemObjPoolFixed<PathShader> shaders;
    MemObjPoolFixed<RuneWave> wavesA;
    MemObjPoolFixed<RuneWave> wavesB;
    Path strandA; // from end A to the wobbling midpoint
    Path strandB; // from end B to it
    Vector2 endA;
    Vector2 endB;
    Vector2 midpoint;
    std::uint32_t colourA = 0;
    std::uint32_t colourB = 0;
    std::int32_t state = -1;
    float waveClock = 0;
    float wobblePhase = 0;
    float wobbleSpeed = 0;
    ShaderManager* shader = nullptr;
    std::int32_t batchGeneration = -1; // the shader manager's when reserved
    std::int32_t firstVertex = -1;
    std::int32_t segmentsBuilt = 0;
    std::int32_t segmentCount = 32;

    RuneBeam() = default;
    ~RuneBeam() override = default;

    // New shaders and waves; SetEnds must follow before the next Update.
    void Start(std::uint32_t newColourA, std::uint32_t newColourB);
    void SetEnds(const Vector2* a, const Vector2* b);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr float halfWidth = 3;

    void BuildStrand(Path& strand, const MemObjPoolFixed<RuneWave>& waves, const Vector2& from, const Vector2& to);
    // Reserves again when the shader manager has flushed since; false without room.
    bool Reserve();
    // One pair of strip vertices at fraction f of the strand, across its smoothed tangent.
    void WritePair(const Path& strand, float f, float halfWidth, bool flipped, std::int32_t pair);
    void BuildStrip();
};
