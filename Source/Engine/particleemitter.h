#pragma once
// The particle system: groups of particles, each driven by one shader, fed by emission
// sources, advanced in fixed steps of 1/60 s and drawn through one sprite with one
// instance per visible particle.
#include "Engine/iparticleshader.h"
#include "Engine/particle.h"
#include "Engine/renderlayer.h"
#include "Engine/sprite.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct ParticleGroup {
    MemObjList<Particle> particles; // nodes never move while they live; new ones at the tail
    IParticleShader* shader = nullptr; // not owned
    Vector3 offset;  // added to the drawn position of every particle
    float alpha = 1; // multiplies the first-pass alpha
    // Per node: the draw list the particle was entered into (0: none since it was made).
    MemPodPool<std::uint64_t> listedIn;
};

struct ParticleSource {
    std::int32_t group; // negative: emits nothing
    Vector3 offset;
    float rateMin, rateMax; // particles per second
    float rate;             // drawn anew after every emission
    float carry;            // the fraction of a particle owed
    float delayMin, delayMax;
};

class ParticleEmitter : public RenderLayer {
public:
    static constexpr float stepSeconds = 0.016666668f;
    static constexpr float advanceStepSeconds = 0.022f;

    Sprite sprite; // instance i draws draw list entry i
    MemObjPoolFixed<ParticleGroup> groups;
    // Drawing order, rebuilt by every Update; kills and Advance free particles without
    // touching it, so it is read only right after an Update.
    MemPodPool<Particle*> drawList;
    MemObjPoolFixed<ParticleSource> sources;
    bool stepped = false;   // the last Update or Advance stepped a particle
    bool depthSort = false; // draw from the farthest to the nearest
    bool twoPass = false;   // pass 0 of every particle before pass 1 of any
    float timeAccumulator = 0;
    RNGTwister rng;

    ParticleEmitter();
    ~ParticleEmitter() override = default;

    // Creates groups up to the index as needed. Shaders are not owned.
    void SetShader(std::int32_t group, IParticleShader* shader);

    void AddSource(std::int32_t group, const Vector2* rate, const Vector2* delay);
    void AddSourceAt(std::int32_t group, const Vector3* offset, const Vector2* rate, const Vector2* delay);
    std::int32_t GetSourceCount() const { return sources.count; }
    std::int32_t CountSources(std::int32_t group) const;
    void SetSourceOffset(std::int32_t index, const Vector3* offset);
    // Live particles stay.
    void ClearSources() { sources.Clear(); }
    void RemoveSources(std::int32_t group);

    // One particle now, starting after delay seconds. A group without a shader raises.
    void AddParticle(std::int32_t group, float delay);
    void AddParticleAt(std::int32_t group, const Vector3* offset, float delay);
    void SetParticlePositions(std::int32_t group, float x, float y, float z);

    // Indices outside the groups are ignored; the getters give 0 for them.
    void SetGroupAlpha(std::int32_t group, float alpha);
    float GetGroupAlpha(std::int32_t group) const;
    void SetGroupOffset(std::int32_t group, float x, float y, float z);
    void SetAllGroupOffsets(float x, float y, float z);
    std::int32_t GetParticleCount() const;
    std::int32_t GetGroupParticleCount(std::int32_t group) const;

    void KillAll();
    void KillGroup(std::int32_t group);
    // Frees the particles and sources, resets the group offsets and alphas and the clock;
    // groups and shaders stay.
    void Reset();
    void SetDepthSort(bool on) { depthSort = on; }

    // Runs the steps dt makes due (at least one, of length 0 when less than a step is
    // due) and sets up one sprite instance per listed particle.
    void Update(float dt);
    // Pre-runs in steps of 0.022 s without listing or drawing anything.
    void Advance(float seconds);
    void Render() override;

private:
    std::uint64_t drawListSerial = 0; // counts the draw lists Update built
    // The group of each instance set up by the last Update: Render reads no particle,
    // so particles killed since then are never touched.
    MemPodPool<std::int32_t> instanceGroups;

    bool IsValidGroup(std::int32_t group) const;
    // A cleared particle at the tail of the group; its node index.
    std::int32_t NewParticle(ParticleGroup& group);
    void EmitParticle(std::int32_t group, const Vector3* offset, float delay, int raiseLine);
    // Runs the loop of Update or Advance; listing enters started particles in the draw list.
    void RunSteps(float stepLength, bool listing);
    void EmitFromSources(float step);
    void StepGroups(float step, bool listing, bool firstListingStep);
    void StepParticle(std::int32_t group, Particle* p, float dt);
    void EnterDrawList(Particle* p, bool appendOnly);
    void RemoveFromDrawList(const Particle* p);
    void SetUpSprite();
};
