#pragma once
// Hide and seek with the leprechaun. Called by the action scene's first interaction he
// arrives on a rainbow, speaks and vanishes on another; then his shadow shimmers in one
// of five hiding places. Each find sends him on a rainbow to a place not yet used in the
// hunt; the third find ends the hunt and completes its interaction (the second hunt only
// once "HoneyAcquired" is set). Between the hunts he waits for the scene's next
// interaction, completed through the ordinary interaction handling, and then leaves.
// His progress is rebuilt from the completed interactions at every Load.
#include "Engine/path.h"
#include "Engine/sprite.h"
#include "Game/director/actioninscene.h"
#include "Game/gameui/puzzleinfo.h"
#include "Game/setpieces/rainbow.h"
#include "Strevan/Common/camera.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/vector.h"

#include <cstdint>

class MaskResource;

// A hiding place: the shadow drawn from its top-left corner and the mask it is clicked
// through.
struct LeprechaunSprite {
    static constexpr std::int32_t unused = -1;
    static constexpr std::int32_t usedInHunt = 0;

    Sprite sprite;
    MaskResource* mask = nullptr;
    Vector3 position;
    std::int32_t used = unused;
    float fade = 0;
};

class Leprechaun : public Action_InScene {
public:
    static constexpr std::int32_t stateStopped = -1;
    static constexpr std::int32_t stateWaiting = 0;
    static constexpr std::int32_t stateStanding = 1;
    static constexpr std::int32_t stateLeaving = 2;
    static constexpr std::int32_t stateHiding = 3;
    static constexpr std::int32_t stateGone = 4;
    static constexpr std::int32_t placeCount = 5;
    static constexpr std::int32_t findsPerHunt = 3;
    static constexpr std::int32_t pathPoints = 32;

    // Picks the complaint when the second hunt is won without honey; kept for the whole
    // run of the program.
    static inline std::int32_t noHoneyCount = 0;

    MemObjPoolFixed<LeprechaunSprite> places;
    Rainbow rainbow;
    Sprite leprechaunSprite;
    Camera camera;
    Path rainbowPath;
    Vector3 basePosition;
    PuzzleInfo info;
    std::int32_t stage = 0; // the interactions complete: the one waited for next
    std::int32_t state = stateStopped;
    float timer = 0;
    float clock = 0; // never paused: the shadows' sway
    float shimmer = 0;
    std::int32_t hidingPlace = -1;
    std::int32_t finds = 0;
    bool clickedThisFrame = false;

    Leprechaun();
    ~Leprechaun() override;

    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    void Update(float seconds) override;
    void HandleInput() override;
    void Render() override;
    void RenderOverlay() override;
    bool IsActive() override { return state >= 0; }
    void Stop() override;
    bool IsBusy() override;

    bool IsHiding() const { return state == stateHiding && hidingPlace >= 0; }
    // The middle of the hiding place's mask on the screen; (-1000, -1000) unless hiding
    // in a place with a mask.
    void GetHintPosition(Vector2* position) const;
    bool HitTestHidingPlace(float x, float y) const;
    // A rainbow rising from the point on the screen.
    void PlayRainbow(const Vector3& at);

private:
    static constexpr float focalLength = 640;
    static constexpr float fadeInSeconds = 0.2f;
    static constexpr float showSeconds = 3;

    void AddPlaces();
    bool InteractionDone(std::int32_t index) const;
    void QueueVoice(const char16_t* set, std::int32_t line) const;
    void StepWaiting();
    void StepStanding();
    void StepLeaving();
    void StepHiding(float seconds);
    void StepPlaces(float seconds);
    void Found();
    void EndHunt();
};
