#pragma once
// The throne room's giant spider: a cut-out figure of one picture, a body with a rocking
// head, five legs, two fangs, three eyelids and a ground shadow, each animated on its own.
// The battle moves it (offset), turns it round (mirrored), makes it rear (lunge) and opens
// sword wounds on its head. It fades out once "GiantSpiderDefeated" is set.
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Game/setpieces/ambientsetpiece.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

// A piece that turns about its pivot, a point of the body picture.
struct GiantSpiderPart {
    Sprite sprite;
    float pivotX = 0;
    float pivotY = 0;
    float anchorX = 0; // fractions of the part's frame
    float anchorY = 0;
    float angleA = 0; // the ends of the swing, radians
    float angleB = 0;
    float angle = 0;
    float scale = 1;
    float timer = 0;
    float phase = 0;
    float rate = 0; // radians per second
};

struct GiantSpiderWound {
    Sprite sprite;
    float x = 0; // from the head's anchor, pixels
    float y = 0;
    float angle = 0; // added to the head's
    float scale = 1; // of the head's
    std::int32_t open = 0;
};

class GiantSpider : public AmbientSetPiece {
public:
    static constexpr std::int32_t eyelidCount = 3;
    static constexpr std::int32_t legCount = 5;
    static constexpr std::int32_t fangCount = 2;
    static constexpr std::int32_t woundCount = 8;
    static constexpr float width = 512;     // of the body's span
    static constexpr float spanLeft = 256;  // the span's left edge at rest
    static constexpr float floorY = 288;    // the body's top at rest
    static constexpr float riseToHide = 96; // the ground shadow is gone this high up

    Sprite bodySprite;
    Sprite detailSprite;
    Sprite groundShadow;
    MemObjPoolFixed<GiantSpiderPart> eyelids;
    MemObjPoolFixed<GiantSpiderPart> legs;
    MemObjPoolFixed<GiantSpiderPart> fangs;
    GiantSpiderPart headPart;
    MemObjPoolFixed<GiantSpiderWound> wounds;
    LayerManager layers;
    Vector3 offset;
    bool mirrored = false;
    float clock = 0;
    float lunge = 0; // 0 to 1: how far it rears back

    GiantSpider() = default;
    GiantSpider(const GiantSpider&) = delete;
    GiantSpider& operator=(const GiantSpider&) = delete;
    ~GiantSpider() override { layers.Clear(); }

    void Setup();
    // The left edge and the top of the body's span, whichever way it faces.
    void GetBodyPosition(Vector3* out) const;
    // The first closed wound opens; false when all are open.
    bool OpenWound();
    std::int32_t CountOpenWounds() const;

    void Render() override;
    void Update(float seconds) override;

private:
    // What every piece of one update reads: the facing, the anchor base of the flipped
    // frame, the breath, the figure's alpha and the body's corner.
    struct Pose {
        float side;
        float anchorBase;
        float breath;
        float alpha;
        Vector3 corner;
    };

    // Places the part at its pivot with its anchor, flipped with the figure.
    void PlacePart(GiantSpiderPart& part, const Pose& pose, float pivotScaleY) const;
    Vector3 UpdateHead(const Pose& pose);
    void UpdateWounds(float seconds, const Pose& pose, const Vector3& headPoint);
    void UpdateEyelids(float seconds, const Pose& pose);
    void UpdateFangs(float seconds, const Pose& pose);
    void UpdateLegs(float seconds, const Pose& pose);
    void StepLeg(std::int32_t index, GiantSpiderPart& leg, float seconds) const;
};
