#pragma once
// The witch's bog: bubbles and ripples rise on the bog as the three mermaid shells are
// placed ("MermaidShell1" to "MermaidShell3"), each step with a tremor of the screen; with
// all three the stepping stones fade in. "BogStonesRaised" at set-up shows the stones at
// once. The ripples, bubbles and splashes lie on the bog's surface in perspective.
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"

class BogStones : public EmitterSetPiece {
public:
    // Particles born on the bog's surface: a screen point at y 236 lies at depth 50000,
    // one at y 616 at depth 10000, and each is drawn back where it was born. Their start
    // size depends only on the focal length.
    class BogShader : public ParticleShader0 {
    public:
        Camera surfaceCamera; // identity view, focal length 640, no viewport until set

        BogShader() { surfaceCamera.Reset(0, 0, 640); }
        void SetCamera(const Camera& camera);
        // Children start around their parent's drawn position, without the depth rule.
        void InitChild(const Particle* parent, Particle* child) override;
        void InitParticle(Particle* p) override;

    private:
        void SetStartSize(Particle* p) const;
    };

    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateRaised = 1;
    static constexpr std::int32_t rippleGroup = 0;
    static constexpr std::int32_t bubbleGroup = 1;
    static constexpr std::int32_t splashGroup = 2;
    static constexpr std::int32_t bogAlpha = 250; // mask pixels at least this opaque bubble
    static constexpr float focalLength = 800;

    BogShader bubbleShader;
    BogShader rippleShader;
    BogShader splashShader;
    Camera camera;
    Sprite stones;
    float clock = 0;
    float tremorClock = 0;
    float tremorDuration = 0;

    void Setup();

    // The stones, then the bog's particles through the camera.
    void Render() override;
    void Update(float seconds) override;

private:
    static std::int32_t ShellsPlaced();
    void StartTremor(float seconds);
    void Tremble() const;
};
