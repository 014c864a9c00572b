#pragma once
// The Enchantress's portal: fourteen glowing bands fanned like spokes about a point far
// behind the picture, each showing a picture through swirled and pinched texture
// coordinates, with streaks of light along it. It opens with a springy bounce, rests at
// full or half strength and collapses when closed. Its owner places it in its own 3-D
// view, hands it its camera and updates it.
#include "Engine/ieffect.h"
#include "Engine/sprite.h"
#include "Game/effects/ribbon.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class IResource;
class RNGTwister;

// One band of the portal.
class PortalItem {
public:
    static constexpr std::int32_t pointCount = 9;
    static constexpr std::uint32_t endColour = 0xFFE4E55B;
    static constexpr std::uint32_t middleColour = 0xFF81DA20;

    struct Point {
        Vector3 position;
        Vector3 tangent; // unit, or zero where neighbours coincide
    };

    MemObjPoolFixed<Point> points;
    Ribbon ribbon;  // pointCount rows by 2 columns
    Sprite flare;   // one instance per row
    Vector3 offset; // from the centre, scaled by growth
    float tilt = 0;    // radians
    float azimuth = 0; // of the tilt
    float breathRate = 0;
    float breathPhase = 0;
    float length = 0; // of the full spoke
    float width = 0;  // half-width of the band
    float spinRate = 0;
    float spinPhase = 0;
    float clock = 0; // seconds since set up
    float growth = 0;
    std::uint32_t ends = endColour;
    std::uint32_t middle = middleColour;
    std::int32_t flareCount = 0; // instances filled this frame

    // Eleven draws of the generator give the band its shape and motion.
    void Randomize(RNGTwister& rng);
    // The spoke of the fraction's place in the fan, through the origin.
    void BuildLine(float fraction);
};

class Portal : public IEffect {
public:
    static constexpr std::int32_t itemCount = 14;
    static constexpr std::int32_t stateIdle = -1;
    static constexpr std::int32_t stateSetUp = 0;
    static constexpr std::int32_t stateOpening = 1;
    static constexpr std::int32_t stateOpen = 2;
    static constexpr std::int32_t stateClosing = 3;

    MemObjPoolFixed<PortalItem> items;
    MemPodPool<PortalItem*> drawList; // refilled by each Render
    Camera camera; // for texture coordinates and streak sizes; owners copy theirs in
    Vector3 centre;
    std::int32_t state = stateIdle;
    float timer = 0;
    float openAmount = 0;  // spoke length and pinch
    float widthAmount = 0; // band width
    bool fullyOpen = false; // rest at 1 and 1, else at 0.4 and 0.6

    Portal();
    Portal(const Portal&) = delete;
    Portal& operator=(const Portal&) = delete;

    void Setup(bool fully);
    // From the set-up state only: animated with its sound, else at rest at once.
    void Open(bool animated);
    void Close();
    void SetTexture(IResource* resource);
    void SetColors(std::uint32_t ends, std::uint32_t middle);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    static constexpr float focalLength = 800;

    void StepState(float seconds);
    // The amounts the open state rests at.
    float OpenTarget() const { return fullyOpen ? 1.0f : 0.4f; }
    float WidthTarget() const { return fullyOpen ? 1.0f : 0.6f; }
    void BuildBand(PortalItem& item) const;
    // A world point on the screen through the camera; false at or behind its plane,
    // where the camera-space x and y are given as they are.
    bool ToScreen(const Vector3& world, float& x, float& y, float& depth) const;
    void AddFlare(PortalItem& item, std::int32_t row, const Vector3& at, std::uint32_t colour, float alpha,
                  float halfWidth) const;
};
