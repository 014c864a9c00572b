#pragma once
// A rigid hanging body that swings about its suspension point, integrated in fixed
// sub-steps. Above the swing-speed cap the excess is damped away; below it the swing
// is undamped, so a body keeps swinging at the speed it was started with.
struct Pendulum {
    static constexpr float maxStep = 0.01f;
    static constexpr float minStep = 1.2e-7f;
    static constexpr float damping = 0.4f; // per second, on the speed above the cap

    float mass = 60;
    float gravity = 200;
    float length = 0;      // pixels
    float swingSpeed = 0;  // rad/s
    float swingAngle = 0;  // rad
    float accumulator = 0; // unspent seconds
    float swingSpeedCap = 0;

    // Runs every whole step the accumulated time holds: the frame time itself when it is
    // a usable step, else steps of 0.01 s; the rest waits for the next call.
    void Simulate(float dt);
};
