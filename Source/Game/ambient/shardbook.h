#pragma once
// The storybook through which the player enters a storybook search: the screen darkens,
// an open book shows the story's page, then the view dives into the page, zooming and
// turning towards a glowing shard while streaks of light fly out of its outline, until
// the screen is black and the game travels to the scene. Input stays blocked and the
// music fades out while the book is open. The owner updates and draws it.
#include "Engine/ieffect.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class ShardBook : public IEffect {
public:
    // Particles drawn as streaks along their motion that grow over their life.
    class GlowShader : public ParticleShader0 {
    public:
        ~GlowShader() override = default;
        void OnVertices(Particle* p, Sprite* sprite) override;
    };

    enum State { opening, diving, done };
    static constexpr float openingSeconds = 0.14f;
    static constexpr float focalLength = 640;
    static constexpr float endZoom = 28; // the dive ends once the zoom has passed it
    static constexpr std::int32_t outlinePoints = 6;

    ParticleEmitter emitter; // group 0 flares, group 1 streaks
    GlowShader flares;
    GlowShader streaks;
    Sprite book;
    Sprite page;
    Sprite shardGlow;
    Sprite backdrop; // black, full screen
    Sprite curtain;  // black, full screen, drawn last
    WideString sceneName; // where the book travels to
    Vector3 centre;
    float viewportWidth = 0;
    float viewportHeight = 0;
    Path outline;       // the shard, in page pixels
    Path placedOutline; // the shard in the particles' space, every update
    std::int32_t state = -1; // -1 idle, then a State
    float clock = 0;
    float totalClock = 0;
    float zoomX = 1;
    float zoomY = 1;
    float turn = 0;     // radians
    float progress = 0; // of the dive, 0 to 1

    ShardBook();
    ~ShardBook() override = default;

    // Opens the book on the scene's page (page 0 for a name that is none of the four
    // stories) and travels there at the end; an open book starts afresh.
    void Open(const WideString* name);
    // The page of the sheet that shows the scene's story.
    static std::int32_t PageOf(const WideString& name);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    void SetUpSprites(std::int32_t pageIndex);
    void SetUpShaders();
    void Dive();
    // Transform 0 and the screen zoom for everything drawn this frame; returns transform 0.
    Matrix4 ApplyScreenDive(const Vector3& glowPoint);
    // The screen point at the depth, in the particles' space.
    Vector3 IntoParticleSpace(const Matrix4& space, float x, float y, float depth) const;
    void PlaceParticles(const Matrix4& screen, const Vector3& glowPoint, float seconds);
};
