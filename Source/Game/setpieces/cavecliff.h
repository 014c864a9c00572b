#pragma once
// The cliff top in a 3-D view of its own: a far mountain, the castle across the valley,
// the cliff edge and the heroine's zeppelin, with drifting fog and falling snow. Once the
// puzzle is solved the ready zeppelin fades in and bobs; once it is launched the
// enchantress strikes, the view pulls away while the zeppelin sails out, a spell streak
// chases it, it explodes and burns, the screen shakes and the game travels on to the
// castle grounds.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Engine/spritelayer.h"
#include "Game/ambient/snowstorm.h"
#include "Game/setpieces/driftingcloud.h"
#include "Game/setpieces/enchantressinterfere.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class CaveCliff : public IEffect {
public:
    static constexpr std::int32_t stateAtCliff = 0;
    static constexpr std::int32_t stateFlight = 1;
    static constexpr std::int32_t cloudCount = 150;
    static constexpr std::int32_t sparkGroup = 0;
    static constexpr std::int32_t fireGroup = 1;
    static constexpr std::int32_t blastGroup = 2;
    static constexpr float focalLength = 800;
    static constexpr float zeppelinScale = 15;

    MemObjPoolFixed<DriftingCloud> clouds;
    MemObjPoolFixed<SpriteLayer> cloudLayers; // one per cloud, same index
    Camera camera;
    SnowStorm snow;
    Sprite mountainSprite; // flat, behind the rest
    Sprite castleSprite;
    Sprite cliffSprite;
    Sprite mooredSprite;   // before the puzzle is solved
    Sprite zeppelinSprite; // the ready zeppelin that flies
    Sprite cloudSprite;    // one instance per shown cloud
    EnchantressInterfere interfere;
    ParticleEmitter trailEmitter; // group 0 streak sparks, 1 streak fire, 2 explosion fire
    ParticleShader0 trailFireShader;
    ParticleShader0 trailSparkShader;
    ParticleShader0 blastShader;
    ParticleEmitter burnEmitter; // group 0: the burning zeppelin
    ParticleShader0 burnShader;
    LayerManager layers; // everything drawn in the 3-D view
    std::int32_t state = -1;
    float timer = 0;
    float bobClock = 0;   // since the puzzle flag was seen set
    float shakeClock = 0; // since the explosion
    float shakeLength = 0;
    float solvedFade = 0; // from the moored to the ready zeppelin
    Path cameraPath;
    Path zeppelinPath;
    Path trailPath;
    Vector3 zeppelinBase; // where the ready zeppelin rests

    CaveCliff() = default;
    ~CaveCliff() override;
    CaveCliff(const CaveCliff&) = delete;
    CaveCliff& operator=(const CaveCliff&) = delete;

    // The snowfall goes into the scene's layers.
    void Setup(LayerManager* sceneLayers);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // Places the sprite's top-left corner under the screen point at that depth, scaled to
    // show at its screen size there.
    void PlaceFromScreen(Sprite& sprite, const char* image, float sx, float sy, float z, float layerDepth);
    void StartCloud(DriftingCloud& cloud);
    void MakeClouds();
    void MakePaths();
    void SetUpShaders();
    void Launch();
    void Fly(float seconds, const Vector3& before, float bob);
    void Streak();
    void Explode(float seconds, const Vector3& before);
    void Burn(float seconds, const Vector3& before);
    void MoveClouds(float seconds);
    void Shake() const;
};
