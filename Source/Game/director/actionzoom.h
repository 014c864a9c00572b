#pragma once
// An action whose interactions live in a close-up window. In the scene it shows a
// highlighted trigger spot; clicking it or dropping an item on it opens the framed
// window over the darkened scene, which holds the acts, their images and the help text.
// A click outside or on the close button closes it; so does finishing every playable
// interaction inside, a moment later.
#include "Engine/layermanager.h"
#include "Game/director/iaction.h"
#include "Game/director/zoomborder.h"
#include "Game/director/zonehelper.h"
#include "Game/effects/actionhl.h"
#include "Strevan/Common/rect.h"

#include <cstdint>

class Action_Zoom : public IAction {
public:
    static constexpr std::int32_t stopped = -1;
    static constexpr std::int32_t closed = 0;
    static constexpr std::int32_t open = 1;
    static constexpr std::int32_t closing = 2;
    static constexpr float zoomCursorPriority = 100;
    static constexpr float actDepth = 30;
    static constexpr float borderDepth = 40;
    static constexpr float helpTextDepth = 50;
    static constexpr std::int32_t defaultWindowSize = 256;
    static constexpr float fadeSeconds = 0.16f;
    static constexpr float autoCloseDelay = 0.8f;
    static constexpr float soundVolume = 0.75f;

    LayerManager sceneLayer;
    MemObjPoolFixed<ActionImage> sceneImages;
    LayerManager zoomLayer;
    MemObjPoolFixed<ActionImage> zoomImages;
    ZoomBorder border;
    ZoneHelper trigger;
    ActionHL triggerHighlight;
    FRect window;
    std::int32_t zoomState = stopped;
    float timer = 0; // since the last open or close began; negative while a close waits
    float windowAlpha = 0;

    Action_Zoom();
    ~Action_Zoom() override;

    // The zoom whose window is open; null when none.
    static Action_Zoom* GetOpenZoom() { return openZoom; }

    void Render() override;
    bool IsActive() override { return zoomState >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    bool CanUseItem(const HeldItem& item) override;
    std::int32_t UseItem(const HeldItem& item) override;
    void HandleInput() override;
    void RenderOverlay() override;
    bool IsBusy() override { return busyState >= 0 || zoomState == open || zoomState == closing; }
    void StopHelpText() override { helpText.Stop(); }

    // Opens a closed window, or closes an open one after the delay (the exit sound
    // waits as long).
    void ToggleZoom(float delay);
    const FRect& GetWindowRect() const { return window; }

private:
    static inline Action_Zoom* openZoom = nullptr;

    void RememberOpenZoom();
    void ForgetOpenZoom();
    void UpdateTriggerHighlight(bool playable, bool zoomImagesSettled);
    bool AnyActObjectiveSet() const;
};
