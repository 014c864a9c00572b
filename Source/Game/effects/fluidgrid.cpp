/*
 * Moves velocity and density through a box of cells in steps of bounded length. Step banks the
 * frame time and for each whole step runs Diffuse, Transfer and ApplyForces in that order; the
 * force worked out last is what the following step's Transfer applies. Transfer carries each
 * cell's content along a path and shares it among the eight cells around the end point, writing to
 * separate next values so that cells still to be moved read unchanged ones. FindCorners supplies
 * those eight cells and their weights to transfer, pushes and sampling alike.
 */
#include "Game/effects/fluidgrid.h"

#include "Strevan/Common/mathutil.h"

#include <cmath>

namespace {

float Component(const Vector3& v, std::int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

float& Component(Vector3& v, std::int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// |(a.p - p)(a.q - q)| for the velocity components p and q.
float SwirlPart(const Vector3& neighbour, const Vector3& own, std::int32_t p, std::int32_t q)
{
    return std::fabs((Component(neighbour, p) - Component(own, p)) * (Component(neighbour, q) - Component(own, q)));
}

} // namespace

// Call this before choosing drag, wind and the other settings or adding pushes, since it resets
// the former and drops the latter.
void FluidGrid::Init(float density, float second, std::int32_t cellsX, std::int32_t cellsY, std::int32_t cellsZ)
{
    stepTime = 0;
    secondValue = second;
    initialDensity = density;
    drag = vorticity = diffusion = 0;
    wind = {};
    pushes.Clear();
    nx = cellsX;
    ny = cellsY;
    nz = cellsZ;
    slice = nx * ny;
    cells.Clear();
    // x runs innermost and z outermost, which puts each cell at index x + nx y + slice z, the
    // layout that the strides elsewhere rely on.
    for (std::int32_t z = 0; z < nz; ++z)
        for (std::int32_t y = 0; y < ny; ++y)
            for (std::int32_t x = 0; x < nx; ++x) {
                FluidCell& cell = *cells.AddZeroed();
                cell.x = x;
                cell.y = y;
                cell.z = z;
                // Both copies must start equal: Transfer only adds and subtracts shares in
                // nextDensity and then copies it over density, so a zero there would lose the
                // initial fill.
                cell.density = cell.nextDensity = density;
            }
}

void FluidGrid::AddSource(const Vector3& position, const Vector3& push, float seconds)
{
    pushes.PushBack(FluidPush{position, push, seconds});
}

void FluidGrid::Step(float dt)
{
    stepTime += dt;
    float h = dt;
    // A long frame is split and a short one waits: dt 0.05 runs one step of 1/30 and keeps about
    // 0.017 s, while dt 0.004 runs its first step of 1/120 on the third call.
    ClampFloat(h, shortestStep, longestStep);
    while (stepTime >= h) {
        stepTime -= h;
        Diffuse(h);
        Transfer(h);
        ApplyForces(h);
    }
}

bool FluidGrid::FindCorners(const Vector3& position, Corners& out) const
{
    const std::int32_t counts[3] = {nx, ny, nz};
    std::int32_t base[3];
    float fraction[3];
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        const float p = Component(position, axis);
        const std::int32_t n = counts[axis];
        // Truncation gives a base inside 0..n - 1 exactly for -1 < p < n.
        if (!(p > -1 && p < static_cast<float>(n)))
            return false;
        std::int32_t b = static_cast<std::int32_t>(p);
        // In the last layer the base moves back one cell so that base + 1 still exists. With n = 5
        // and p = 4 the base is 3 and the fraction 1, which gives cell 4 the whole weight.
        if (b == n - 1)
            b = n - 2;
        // Reached when an axis has a single cell: there is no pair to blend, so the position
        // counts as outside.
        if (b < 0)
            return false;
        base[axis] = b;
        fraction[axis] = p - static_cast<float>(b);
    }
    for (std::int32_t corner = 0; corner < 8; ++corner) {
        float weight = 1;
        std::int32_t index = 0;
        const std::int32_t strides[3] = {1, nx, slice};
        for (std::int32_t axis = 0; axis < 3; ++axis) {
            // Bit 0 of the corner number steps in x, bit 1 in y and bit 2 in z; corner 5 is
            // therefore one cell further in x and z. The eight weights add up to 1, so sharing by
            // them keeps the total.
            const std::int32_t step = (corner >> axis) & 1;
            weight *= step ? fraction[axis] : 1 - fraction[axis];
            index += (base[axis] + step) * strides[axis];
        }
        out.index[corner] = index;
        out.weight[corner] = weight;
    }
    return true;
}

void FluidGrid::SampleVelocity(Vector3& out, const Vector3& position) const
{
    out = {};
    Corners corners;
    if (!FindCorners(position, corners))
        return;
    for (std::int32_t corner = 0; corner < 8; ++corner)
        out += cells[corners.index[corner]].velocity * corners.weight[corner];
}

std::int32_t FluidGrid::Neighbour(std::int32_t i, std::int32_t axis, std::int32_t direction) const
{
    const FluidCell& cell = cells[i];
    const std::int32_t coordinate = axis == 0 ? cell.x : axis == 1 ? cell.y : cell.z;
    const std::int32_t count = axis == 0 ? nx : axis == 1 ? ny : nz;
    const std::int32_t stride = axis == 0 ? 1 : axis == 1 ? nx : slice;
    const std::int32_t moved = coordinate + direction;
    // Returning the cell itself at a border makes differences across that side zero, and callers
    // need no border case.
    return moved < 0 || moved >= count ? i : i + direction * stride;
}

void FluidGrid::Diffuse(float h)
{
    for (std::int32_t i = 0; i < cells.count; ++i) {
        float neighbours = 0;
        // At a border the cell's own density stands in for the absent neighbour, so six values are
        // summed everywhere and nothing flows through the walls.
        for (std::int32_t axis = 0; axis < 3; ++axis)
            neighbours += cells[Neighbour(i, axis, 1)].density + cells[Neighbour(i, axis, -1)].density;
        FluidCell& cell = cells[i];
        cell.density += h * diffusion * (neighbours - 6 * cell.density);
    }
}

void FluidGrid::Transfer(float h)
{
    for (std::int32_t i = 0; i < cells.count; ++i) {
        FluidCell& cell = cells[i];
        cell.nextVelocity += cell.force * h;
        // All cells take this copy before any of them moves, because moving one cell adds to the
        // nextVelocity of others.
        cell.carried = cell.nextVelocity;
    }
    for (std::int32_t i = 0; i < cells.count; ++i)
        MoveAlongPath(cells[i], h);
    for (std::int32_t i = 0; i < cells.count; ++i) {
        FluidCell& cell = cells[i];
        cell.density = cell.nextDensity;
        cell.velocity = cell.nextVelocity;
    }
}

void FluidGrid::MoveAlongPath(FluidCell& cell, float h)
{
    const float highest[3] = {static_cast<float>(nx - 1), static_cast<float>(ny - 1), static_cast<float>(nz - 1)};
    // The path uses the velocity from before this step's force, plus the force's own h squared / 2
    // part.
    Vector3 path = cell.velocity * h + cell.force * (h * h / 2);
    Vector3 position{static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
    const Vector3 before = cell.carried;
    bool cut = false;
    for (std::int32_t pass = 0; pass < maxWallCuts; ++pass) {
        // The wall the path meets first, as a fraction of the path.
        std::int32_t wall = -1;
        float first = 1;
        for (std::int32_t axis = 0; axis < 3; ++axis) {
            const float p = Component(position, axis);
            const float d = Component(path, axis);
            const float end = p + d;
            float used = 2;
            if (end > highest[axis])
                used = (highest[axis] - p) / d;
            else if (end < 0)
                used = -p / d;
            // Axes that meet no wall hold 2 and never pass. From x = 3 with highest 4 and a path
            // of 2 the value is 0.5: half the path is walked, and the rest goes on without its x
            // part, sliding along the wall.
            if (used <= first) {
                first = used;
                wall = axis;
            }
        }
        if (wall < 0)
            break;
        position += path * first;
        path = path * (1 - first);
        Component(path, wall) = 0;
        Component(cell.carried, wall) = 0;
        cut = true;
    }
    // The share subtracted below lacks the cut part, so that part stays in nextVelocity. This
    // impulse becomes a force that takes it out in the next transfer: a cut from 3 to 0 at h =
    // 0.01 gives -300, and -300 x 0.01 = -3.
    if (cut)
        cell.impulse += (cell.carried - before) * (1 / h);
    cell.velocity = cell.carried;

    Corners corners;
    // Leaving before the subtraction lets a cell without corners keep its content in place.
    if (!FindCorners(position + path, corners))
        return;
    for (std::int32_t corner = 0; corner < 8; ++corner) {
        FluidCell& target = cells[corners.index[corner]];
        target.nextDensity += cell.density * corners.weight[corner];
        target.nextVelocity += cell.velocity * corners.weight[corner];
    }
    // Taken away only after the shares are handed out, so the sum over the grid is kept. A cell at
    // rest gives itself the full weight and ends unchanged.
    cell.nextDensity -= cell.density;
    cell.nextVelocity -= cell.velocity;
}

void FluidGrid::ApplyForces(float h)
{
    for (std::int32_t i = pushes.head; i != -1;) {
        FluidPush& push = pushes[i];
        Corners corners;
        if (FindCorners(push.position, corners))
            for (std::int32_t corner = 0; corner < 8; ++corner)
                cells[corners.index[corner]].impulse += push.push * corners.weight[corner];
        // The time is charged after use and also for a push outside the grid, so a push acts for
        // at least one step and does not linger: 0.05 s at steps of 1/30 lasts two steps.
        push.remaining -= h;
        i = push.remaining <= 0 ? pushes.Remove(i) : pushes.node(i).next;
    }
    const bool swirls = !IsNearZero(vorticity);
    for (std::int32_t i = 0; i < cells.count; ++i) {
        const FluidCell& right = cells[Neighbour(i, 0, 1)];
        const FluidCell& left = cells[Neighbour(i, 0, -1)];
        const FluidCell& down = cells[Neighbour(i, 1, 1)];
        const FluidCell& up = cells[Neighbour(i, 1, -1)];
        const FluidCell& front = cells[Neighbour(i, 2, 1)];
        const FluidCell& back = cells[Neighbour(i, 2, -1)];
        FluidCell& cell = cells[i];
        // The plain difference across both neighbours, not halved. With 3 on the right and 1 on
        // the left it is 2, and its subtraction below drives the cell toward the thinner left
        // side.
        cell.gradient = {right.density - left.density, down.density - up.density, front.density - back.density};
        Vector3 swirl;
        if (swirls) {
            const Vector3& v = cell.velocity;
            // Each axis compares the two velocity components across it. Velocities are not written
            // in this loop, so the order of the cells does not matter.
            swirl = {SwirlPart(right.velocity, v, 2, 1) - SwirlPart(left.velocity, v, 2, 1),
                     SwirlPart(down.velocity, v, 0, 2) - SwirlPart(up.velocity, v, 0, 2),
                     SwirlPart(front.velocity, v, 0, 1) - SwirlPart(back.velocity, v, 0, 1)};
        }
        cell.force = cell.impulse + wind - cell.gradient + swirl * vorticity - cell.velocity * drag;
        // Emptied once it is part of the force, otherwise pushes and wall corrections would act
        // again in later steps.
        cell.impulse = {};
    }
}
