#pragma once
// Smoke in the cottage interior: ninety large puffs drifting through a 3-D view of the
// room, unseen until the Enchantress has vanished, then thickening within half a second.
// Opening the window sets "CottageGardenOpen" and "CottageSmokeRemoved" and draws the
// puffs out toward it, shrinking, fading and spinning away.
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Engine/spritelayer.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class CottageSmoke : public AmbientSetPiece {
public:
    static constexpr std::int32_t stateHidden = 0;
    static constexpr std::int32_t stateShown = 1;
    static constexpr std::int32_t stateDrawnOut = 2;
    static constexpr std::int32_t puffCount = 90;
    static constexpr float focalLength = 1000;

    struct Puff {
        Vector3 position; // world units
        Vector3 velocity;
        float rotation; // radians
        float spin;     // radians per second
        float scaleX;
        float scaleY;
        float alpha;
        std::int32_t frame; // of the cloud sheet
        float age;          // negative: not shown yet
        float lifetime;
        std::uint32_t topColor; // only the red, green and blue count
        std::uint32_t bottomColor;
        bool flip;
    };

    MemObjPoolFixed<Puff> puffs;
    MemObjPoolFixed<SpriteLayer> puffLayers; // one per puff, same index
    Camera camera;
    Vector3 cameraPosition;
    Vector3 cameraAngles; // degrees about x, y and z
    Sprite puffSprite;    // an instance per shown puff
    LayerManager layers;  // the puff layers, far to near
    float strength = 0;   // of the whole smoke

    void Setup();
    void Update(float seconds) override;
    void Render() override;
    // New random values for the puff.
    void ResetPuff(Puff& puff);
    // Ages, renews, moves and fades every puff.
    void Simulate(float seconds);

private:
    void Renew(std::int32_t index);
    void DrawOut(Puff& puff, float seconds) const;
    void FollowTarget(Puff& puff, const Vector3& view, float seconds) const;
    void CommitPuffs();
};
