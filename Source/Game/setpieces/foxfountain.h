#pragma once
// The canopy's fox and the town square's fountain.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"

#include <vector>

class LayerManager;

// A point of the fox's path: its centre, its scale there and the speed of the segment
// that ends here (px/s).
struct FoxWaypoint {
    float x;
    float y;
    float scale;
    float speed;
};

// Once the meat is dropped the fox fades in beside it, eats it ("MysteryMeatEaten") and
// runs off the right edge along its path. With the meat eaten it never shows again.
class Fox : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateArmed = 0;
    static constexpr std::int32_t stateEating = 1;
    static constexpr std::int32_t stateRunning = 2;
    static constexpr float appearDelay = 1;  // s after the drop
    static constexpr float fadeInTime = 0.2f; // s
    static constexpr float eatenAt = 1;       // s into the eating
    static constexpr float eatingTime = 1.2f; // s

    std::vector<FoxWaypoint> path;
    Sprite sprite;
    float x = 0;
    float y = 0;
    float scale = 1;
    float runClock = 0;
    float runUntilLastSegment = 0; // s: the run over every segment but the last

    void Setup();
    void Render() override;
    void Update(float seconds) override;

private:
    void Run();
    std::int32_t RunFrame() const;
};

// The fountain's statues: the fairies rise once its puzzle is solved
// ("FountainFairiesRaised"), and once their wands are restored the demon is purged and
// the angel returns ("FountainAngelRestored", then "FountainAngelCurse"). Its sprites and
// emitters live in the layer manager it is set up with.
class Fountain : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateRising = 1;
    static constexpr std::int32_t stateRaised = 2;
    static constexpr std::int32_t stateRestoring = 3;
    static constexpr std::int32_t stateRestored = 4;
    static constexpr float riseTime = 5;    // s
    static constexpr float restoreTime = 4; // s

    Sprite well;
    Sprite demon;
    Sprite angel;
    Sprite fairies;
    Sprite glow;
    ParticleEmitter smoke; // group 1 stays empty
    ParticleShader0 smokeShader;
    ParticleEmitter curse;
    ParticleShader0 moteShader;
    ParticleEmitter light;
    ParticleShader0 rayShader;
    ParticleShader0 angelGlowShader;
    float x = 0; // the fairies' rest position, top-left
    float y = 0;

    void Setup(LayerManager* layers);
    void Render() override {}
    void Update(float seconds) override;

private:
    void SetUpShaders();
    void Rise();
    void Restore();
};
