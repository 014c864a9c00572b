#pragma once
// One bird of the perch puzzle: its picture and shadow, the mask it is clicked on, its
// two perches and the hop (or, for the hovering bird, the glide) between them.
#include "Engine/sprite.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class MaskResource;

class BirdPuzzleItem {
public:
    static constexpr std::int32_t resting = 0;
    static constexpr std::int32_t takingOff = 1;
    static constexpr std::int32_t hopping = 2;
    static constexpr std::int32_t landing = 3;
    static constexpr std::int32_t gliding = 4;
    static constexpr float frameHeight = 170;

    Sprite sprite;
    Sprite shadow;
    MaskResource* mask = nullptr; // null: never hit
    Vector2 position; // where the sprite's anchor is drawn, before display offsets
    Vector2 start;
    Vector2 home;
    Vector2 anchor; // in frame pixels
    std::int32_t state = resting;
    float stateTimer = 0; // negative while a start delay runs
    float frameTimer = 0;
    bool homeBound = true; // home, or on its way home

    // Off to its home perch (homeward) or its start perch after the delay; the hovering
    // bird glides, the others hop.
    void SetOff(bool homeward, bool hovers, float delay);
    // The alpha test of the mask centred on the frame's centre.
    bool HitTest(float x, float y) const;
    // Runs the current phases by the seconds and flips the resting frame now and then;
    // a hovering bird bobs on the total time, beats its wings and casts its shadow below.
    void Update(float seconds, float totalTime, bool hovers);

private:
    static constexpr float squashSeconds = 0.14f;
    static constexpr float hopSeconds = 0.2f;
    static constexpr float glideSeconds = 0.3f;
    static constexpr float arcHeight = 50;

    // How long the phase lasts.
    static float PhaseSeconds(std::int32_t state);
    // The pose of the phase at t (0 to 1) of its length; returns the display offset.
    Vector2 Pose(float t);
};
