#include "Game/ambient/pendulum.h"

#include <cmath>

void Pendulum::Simulate(float dt)
{
    accumulator += dt;
    // A negative frame time only takes time back: it never makes a negative step.
    const float h = dt >= minStep && dt <= maxStep ? dt : maxStep;
    const float lever = length / 2;
    const float inertia = mass * (length * length + (0.2f * length) * (0.2f * length)) / 12 + mass * lever * lever;
    while (accumulator >= h) {
        accumulator -= h;
        float a = inertia > 0 ? std::sin(swingAngle) * -lever * mass * gravity / inertia : 0;
        if (std::fabs(swingSpeed) > swingSpeedCap)
            a -= damping * swingSpeed;
        swingAngle += swingSpeed * h + a * h * h / 2;
        swingSpeed += a * h;
    }
}
