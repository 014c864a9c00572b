#pragma once
// A small 3-D grid of cells carrying a velocity field and a density field: timed pushes
// stir the air, a constant wind blows through it, density differences push back, drag
// calms it and an optional swirl term livens it, while the density slowly evens out.
// Owners map their space into cell units (0 to n - 1 per axis) and drift their
// particles by the sampled velocity. Held by value; nothing is allocated while stepping.
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

struct FluidCell {
    std::int32_t x, y, z;
    float density;
    float nextDensity; // the transfer's buffer
    Vector3 velocity;
    Vector3 nextVelocity;
    Vector3 carried; // the next velocity as the transfer moves it, cut at the walls
    Vector3 gradient;
    Vector3 force;   // used by the next step's transfer
    Vector3 impulse; // collected until the force step
};

struct FluidPush {
    Vector3 position; // cell units
    Vector3 push;
    float remaining; // seconds
};
static_assert(sizeof(FluidPush) == 28);

class FluidGrid {
public:
    static constexpr float shortestStep = 1.0f / 120;
    static constexpr float longestStep = 1.0f / 30;
    static constexpr std::int32_t maxWallCuts = 6;

    float stepTime = 0; // not yet used by whole steps
    float secondValue = 0; // kept, not used by the solver
    float initialDensity = 0;
    float drag = 0;
    float vorticity = 0;
    float diffusion = 0;
    Vector3 wind;
    std::int32_t nx = 0, ny = 0, nz = 0;
    std::int32_t slice = 0; // nx ny
    MemObjPoolFixed<FluidCell> cells; // x + nx y + nx ny z
    MemObjList<FluidPush> pushes;     // in birth order

    // Rebuilds the grid at rest with every cell at the density; the settings go back to 0.
    void Init(float density, float second, std::int32_t cellsX, std::int32_t cellsY, std::int32_t cellsZ);
    void SetDrag(float value) { drag = value; }
    void SetVorticity(float value) { vorticity = value; }
    void SetDiffusion(float value) { diffusion = value; }
    void SetWind(float x, float y, float z) { wind.Set(x, y, z); }
    // Each step while it lasts adds the push, spread over the 8 cells around the position.
    void AddSource(const Vector3& position, const Vector3& push, float seconds);
    // Runs steps of dt held within 1/120..1/30 s while the gathered time holds one.
    void Step(float dt);
    // The trilinear blend of the velocities around the position; zero outside.
    void SampleVelocity(Vector3& out, const Vector3& position) const;

    FluidCell& Cell(std::int32_t x, std::int32_t y, std::int32_t z) { return cells[x + nx * y + slice * z]; }

private:
    // The 8 cells around a position and their weights; these extrapolate in the last
    // layer and below cell 0.
    struct Corners {
        std::int32_t index[8];
        float weight[8];
    };
    bool FindCorners(const Vector3& position, Corners& out) const;

    void Diffuse(float h);
    void Transfer(float h);
    void MoveAlongPath(FluidCell& cell, float h);
    void ApplyForces(float h);
    // Neighbour index, the cell itself beyond the border.
    std::int32_t Neighbour(std::int32_t i, std::int32_t axis, std::int32_t direction) const;
};
