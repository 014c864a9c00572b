/*
 * Adds a run state and an image layer to the common action. A runState of 0 or above is active, so
 * a finished scene is still updated and drawn, while input needs exactly running.
 */
#pragma once
// An action drawn and clicked in the scene itself, with the scene's decorative images.
#include "Engine/layermanager.h"
#include "Game/director/iaction.h"

class Action_InScene : public IAction {
public:
    static constexpr std::int32_t stopped = -1;
    static constexpr std::int32_t running = 0;
    static constexpr std::int32_t sceneDone = 1; // complete: no more input

    // Refers to the sprites in images, so it has to be cleared before that pool is cleared or
    // destroyed.
    LayerManager imageLayer;
    MemObjPoolFixed<ActionImage> images;
    std::int32_t runState = stopped;

    Action_InScene();
    ~Action_InScene() override;

    void Render() override;
    bool IsActive() override { return runState >= 0; }
    void Update(float seconds) override;
    void Stop() override;
    std::int32_t Load(const WideString& name, UIPanel* ownerPanel) override;
    bool CanUseItem(const HeldItem& item) override;
    std::int32_t UseItem(const HeldItem& item) override;
    void HandleInput() override;
    void RenderHighlights() override;
    void RenderHelpText() override;
    bool IsBusy() override { return busyState >= 0; }
    void StopHelpText() override { helpText.Stop(); }

private:
    bool TakesInput() const;
};
