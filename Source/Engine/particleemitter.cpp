/*
 * Steps particle groups through time and turns the started ones into sprite instances. Update
 * feeds a time accumulator; RunSteps then alternates emission with stepping, StepGroups fills the
 * draw list, and SetUpSprite writes one instance per entry for Render. The draw list holds bare
 * particle pointers, so a particle that dies during an Update must leave the list before its node
 * is freed. A group needs a shader before particles can be added to it.
 */
#include "Engine/particleemitter.h"

#include "Engine/particleseeds.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* particleSourceFile = "Source/Engine/particle";
constexpr const char* invalidShaderMessage = "ParticleEmitter::AddParticle > Invalid shader";

// Larger z counts as farther away and is drawn earlier. Group offsets and any camera transform are
// not part of the key.
float DepthKey(const Particle* p)
{
    return p->DrawnPosition().z;
}

} // namespace

ParticleEmitter::ParticleEmitter()
{
    rng.Seed(NextEmitterSeed());
}

// The range test has to come first, since it guards the index that follows. A group that exists
// only because a higher index was set has no shader and counts as invalid.
bool ParticleEmitter::IsValidGroup(std::int32_t group) const
{
    return group >= 0 && group < groups.count && groups[group].shader;
}

void ParticleEmitter::SetShader(std::int32_t group, IParticleShader* shader)
{
    // Setting group 3 on an empty emitter creates groups 0 to 3, the first three without shaders.
    // Passing null later stops emission into the group, while its live particles keep ageing in
    // StepParticle.
    while (groups.count <= group)
        groups.Add();
    groups[group].shader = shader;
}

void ParticleEmitter::AddSource(std::int32_t group, const Vector2* rate, const Vector2* delay)
{
    const Vector3 none;
    AddSourceAt(group, &none, rate, delay);
}

void ParticleEmitter::AddSourceAt(std::int32_t group, const Vector3* offset, const Vector2* rate, const Vector2* delay)
{
    // The group is not checked here: a source aimed at a group without a shader raises only once
    // it owes its first particle. With nothing carried over, that comes after about 1/rate
    // seconds, so 0.1 s at 10 per second.
    const float current = rng.RandomFloat(rate->x, rate->y);
    *sources.Add() = ParticleSource{group, *offset, rate->x, rate->y, current, 0, delay->x, delay->y};
}

std::int32_t ParticleEmitter::CountSources(std::int32_t group) const
{
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < sources.count; ++i)
        n += sources[i].group == group ? 1 : 0;
    return n;
}

void ParticleEmitter::SetSourceOffset(std::int32_t index, const Vector3* offset)
{
    if (index >= 0 && index < sources.count)
        sources[index].offset = *offset;
}

void ParticleEmitter::RemoveSources(std::int32_t group)
{
    // Compacts in place and keeps the order; kept never runs ahead of i, so no unread source is
    // overwritten. Indices used with SetSourceOffset shift down past each removed source.
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < sources.count; ++i)
        if (sources[i].group != group)
            sources[kept++] = sources[i];
    sources.count = kept;
}

std::int32_t ParticleEmitter::NewParticle(ParticleGroup& group)
{
    const std::int32_t node = group.particles.InsertBefore(-1);
    MemPodPool<std::uint64_t>& listedIn = group.listedIn;
    while (listedIn.count <= node)
        listedIn.PushBack(0);
    // A node index can come back after a removal. Its old mark could equal the current serial and
    // make the new particle look listed already; serials start at 1, so 0 never matches.
    listedIn[node] = 0;
    return node;
}

void ParticleEmitter::EmitParticle(std::int32_t group, const Vector3* offset, float delay, int raiseLine)
{
    // Checked before a node is made, so an invalid group leaves no half-built particle behind.
    if (!IsValidGroup(group))
        RaiseError(invalidShaderMessage, particleSourceFile, raiseLine);
    ParticleGroup& target = groups[group];
    Particle& p = target.particles[NewParticle(target)];
    target.shader->InitParticle(&p);
    // Offset and age are applied after InitParticle, which would otherwise overwrite them. The
    // delay given here therefore replaces the one the shader drew: a delay of 0.5 gives age -0.5,
    // and the particle stays hidden until its age reaches 0.
    if (offset)
        p.position += *offset;
    p.group = group;
    p.age = -delay;
}

void ParticleEmitter::AddParticle(std::int32_t group, float delay)
{
    EmitParticle(group, nullptr, delay, 36);
}

void ParticleEmitter::AddParticleAt(std::int32_t group, const Vector3* offset, float delay)
{
    EmitParticle(group, offset, delay, 52);
}

void ParticleEmitter::SetParticlePositions(std::int32_t group, float x, float y, float z)
{
    if (!IsValidGroup(group))
        RaiseError(invalidShaderMessage, particleSourceFile, 227);
    MemObjList<Particle>& particles = groups[group].particles;
    // Nodes are linked by index and -1 ends the chain. Only the base position changes; offsets
    // built up by motion, oscillation and orbit stay.
    for (std::int32_t node = particles.head; node != -1; node = particles.node(node).next)
        particles[node].position.Set(x, y, z);
}

void ParticleEmitter::SetGroupAlpha(std::int32_t group, float alpha)
{
    if (group >= 0 && group < groups.count)
        groups[group].alpha = alpha;
}

float ParticleEmitter::GetGroupAlpha(std::int32_t group) const
{
    return group >= 0 && group < groups.count ? groups[group].alpha : 0;
}

void ParticleEmitter::SetGroupOffset(std::int32_t group, float x, float y, float z)
{
    if (group >= 0 && group < groups.count)
        groups[group].offset.Set(x, y, z);
}

void ParticleEmitter::SetAllGroupOffsets(float x, float y, float z)
{
    for (std::int32_t g = 0; g < groups.count; ++g)
        groups[g].offset.Set(x, y, z);
}

std::int32_t ParticleEmitter::GetParticleCount() const
{
    std::int32_t n = 0;
    for (std::int32_t g = 0; g < groups.count; ++g)
        n += groups[g].particles.Count();
    return n;
}

std::int32_t ParticleEmitter::GetGroupParticleCount(std::int32_t group) const
{
    return group >= 0 && group < groups.count ? groups[group].particles.Count() : 0;
}

void ParticleEmitter::KillAll()
{
    for (std::int32_t g = 0; g < groups.count; ++g)
        groups[g].particles.Clear();
}

void ParticleEmitter::KillGroup(std::int32_t group)
{
    if (group >= 0 && group < groups.count)
        groups[group].particles.Clear();
}

// The random generator is not reseeded, so emission after a reset continues its sequence instead
// of repeating it.
void ParticleEmitter::Reset()
{
    KillAll();
    ClearSources();
    SetAllGroupOffsets(0, 0, 0);
    for (std::int32_t g = 0; g < groups.count; ++g)
        groups[g].alpha = 1;
    timeAccumulator = 0;
    stepped = false;
}

void ParticleEmitter::Update(float dt)
{
    drawList.count = 0;
    // A new serial unlists every particle at once without touching the marks: after going from 5
    // to 6, a particle marked 5 counts as not listed.
    ++drawListSerial;
    timeAccumulator += dt;
    RunSteps(stepSeconds, true);
    SetUpSprite();
}

void ParticleEmitter::Advance(float seconds)
{
    timeAccumulator += seconds;
    // The remainder stays in the accumulator shared with Update: Advance(0.05) from zero runs two
    // steps and leaves about 0.006 s for the next call.
    RunSteps(advanceStepSeconds, false);
}

void ParticleEmitter::RunSteps(float stepLength, bool listing)
{
    stepped = false;
    bool first = true;
    // The body must run at least once, because Update has just emptied the draw list and a step of
    // length 0 refills it. With 0.04 s due and steps of 1/60 s, two passes run and about 0.0067 s
    // remains.
    do {
        const float step = timeAccumulator >= stepLength ? stepLength : 0;
        timeAccumulator -= step;
        // Emission comes first so that new particles are stepped, and can be listed, in the same
        // pass.
        EmitFromSources(step);
        StepGroups(step, listing, first);
        first = false;
    } while (timeAccumulator >= stepLength);
}

void ParticleEmitter::EmitFromSources(float step)
{
    for (std::int32_t i = 0; i < sources.count; ++i) {
        ParticleSource& source = sources[i];
        // Fractions carry over, so slow rates still add up. A constant rate of 90 per second owes
        // about 1.5 per 1/60 s step: one particle now with 0.5 carried, then two.
        const float owed = source.rate * step + source.carry;
        const auto n = static_cast<std::int32_t>(owed);
        source.carry = owed - static_cast<float>(n);
        // Leaving before the redraw means a rate holds until it has produced a particle. The carry
        // is already reduced to its fraction, so a source with a negative group never builds up a
        // backlog.
        if (n < 1 || source.group < 0)
            continue;
        source.rate = rng.RandomFloat(source.rateMin, source.rateMax);
        for (std::int32_t k = 0; k < n; ++k) {
            const float delay = rng.RandomFloat(source.delayMin, source.delayMax);
            AddParticleAt(source.group, &source.offset, delay);
        }
    }
}

void ParticleEmitter::StepGroups(float step, bool listing, bool firstListingStep)
{
    // In the first step of an Update nothing listed moves again before the step ends, so
    // inserting each particle before the first nearer one is a stable sort at the end.
    const bool sortAtEnd = listing && depthSort && firstListingStep;
    for (std::int32_t g = 0; g < groups.count; ++g) {
        ParticleGroup& group = groups[g];
        MemObjList<Particle>& particles = group.particles;
        for (std::int32_t node = particles.head; node != -1;) {
            Particle* p = &particles[node];
            stepped = true;
            StepParticle(g, p, step);
            // Children may have been appended behind this particle: read its link now.
            const std::int32_t next = particles.node(node).next;
            const bool listed = group.listedIn[node] == drawListSerial;
            // A particle listed in an earlier step of this Update can die in a later one. Its
            // pointer has to leave the list before the node is freed, or SetUpSprite would read
            // it.
            if (p->IsDead()) {
                if (listing && listed)
                    RemoveFromDrawList(p);
                particles.Remove(node);
            } else if (listing && p->age >= 0 && !listed) {
                EnterDrawList(p, sortAtEnd || !depthSort);
                group.listedIn[node] = drawListSerial;
            }
            node = next;
        }
    }
    if (sortAtEnd)
        std::stable_sort(drawList.data, drawList.data + drawList.count,
                         [](const Particle* a, const Particle* b) { return DepthKey(a) > DepthKey(b); });
}

void ParticleEmitter::EnterDrawList(Particle* p, bool appendOnly)
{
    if (appendOnly) {
        drawList.PushBack(p);
        return;
    }
    const float key = DepthKey(p);
    // Passes entries at least as far away, so equal depths keep their order of entry. With depths
    // 9, 5, 5, 2, a new 5 goes in at index 3.
    std::int32_t at = 0;
    while (at < drawList.count && !(DepthKey(drawList[at]) < key))
        ++at;
    drawList.Insert(at, p);
}

void ParticleEmitter::RemoveFromDrawList(const Particle* p)
{
    Particle** end = drawList.data + drawList.count;
    Particle** found = std::find(drawList.data, end, p);
    if (found == end)
        return;
    std::copy(found + 1, end, found);
    --drawList.count;
}

void ParticleEmitter::StepParticle(std::int32_t group, Particle* p, float dt)
{
    // A particle that was dead before the step emits no children and no burst.
    if (p->IsDead())
        return;
    if (IParticleShader* shader = groups[group].shader)
        shader->UpdateParticle(p, dt);
    else
        p->age = std::min(p->age + dt, p->life); // nothing moves it, but it still ages
    if (p->age < 0)
        return;
    // True only in the step that ends the life. StepGroups removes the particle right after, so
    // the burst is made once.
    const bool died = p->IsDead();
    for (std::int32_t k = 0; k < p->childCount; ++k) {
        ChildEmitterState& state = p->children[k];
        // A negative timer means the child emitter is still waiting; if the parent dies meanwhile,
        // its burst is skipped too.
        if (state.timer < 0)
            continue;
        // The time not used up stays in the timer: 0.25 s at rate 10 gives two children and leaves
        // 0.05 s. A rate of 0 makes none and must not reach the division.
        auto n = static_cast<std::int32_t>(state.timer * state.rate);
        if (state.rate > 0)
            state.timer -= static_cast<float>(n) / state.rate;
        if (died)
            n += state.burst;
        // A child emitter aimed at a group without a shader makes nothing.
        if (!IsValidGroup(state.group))
            continue;
        ParticleGroup& target = groups[state.group];
        for (std::int32_t i = 0; i < n; ++i) {
            // Adding to the parent's own group is fine while p is in use, because live nodes do
            // not move.
            Particle& child = target.particles[NewParticle(target)];
            target.shader->InitChild(p, &child);
            // Groups are walked in ascending order, so a child in a later group is still to be
            // reached. Taking dt off now cancels that extra step.
            if (state.group > group)
                child.age -= dt; // stepped once more in this same pass
            child.group = state.group;
        }
    }
}

void ParticleEmitter::SetUpSprite()
{
    instanceGroups.count = 0;
    for (std::int32_t i = 0; i < drawList.count; ++i) {
        Particle* p = drawList[i];
        // Recorded even when the group has no shader, so that entry i, instance i and draw list
        // position i stay aligned.
        instanceGroups.PushBack(p->group);
        const ParticleGroup& group = groups[p->group];
        IParticleShader* shader = group.shader;
        if (!shader)
            continue; // nothing to draw it with: Render passes its instance over
        ParticleRenderParams params;
        shader->GetRenderParams(p, &params);
        const ImageInfo* image = shader->GetImage();
        sprite.SelectInstance(i);
        sprite.SetImageInfo(image);
        sprite.SetBlend(0, shader->GetBlend(0));
        sprite.SetBlend(1, shader->GetBlend(1));
        sprite.SetFlipX(params.flipX);
        sprite.SetFlipY(params.flipY);
        sprite.SetAnchor(shader->GetPivotX(), shader->GetPivotY());
        // The offset is added to the position the shader returned, so with a camera in
        // ParticleShader0 it applies after projection.
        const Vector3 position = params.position + group.offset;
        sprite.SetPosition(position.x, position.y, position.z);
        sprite.SetAlpha(0, group.alpha * params.alpha);
        if (shader->GetBlend(1) != 0)
            sprite.SetAlpha(1, params.glowAlpha);
        sprite.SetScale(params.size, params.size);
        sprite.SetRotationX(params.rotX);
        sprite.SetRotationY(params.rotY);
        sprite.SetRotation(params.rotZ);
        sprite.SetFrame(PhaseToIndex(params.phase, image->frameCount));
        sprite.SetColor(params.colour);
        sprite.Commit();
        shader->OnVertices(p, &sprite);
    }
}

void ParticleEmitter::Render()
{
    const auto drawPass = [this](int pass) {
        for (std::int32_t i = 0; i < instanceGroups.count; ++i) {
            if (!groups[instanceGroups[i]].shader)
                continue;
            sprite.SelectInstance(i);
            if (pass < 0)
                sprite.Render();
            else
                sprite.RenderPass(pass);
        }
    };
    if (!twoPass) {
        drawPass(-1);
        return;
    }
    // Two full loops keep a later particle's first pass from covering an earlier one's second
    // pass.
    drawPass(0);
    drawPass(1);
}
