#pragma once
// The base of every puzzle: an action of the puzzle scene (its zones, help texts and
// item drops) with the puzzle's own operations. The host creates one puzzle per visit,
// feeds it updates and input, draws it after its background and asks whether it is busy
// or solved. State -1 is idle, 0 created, 1 playing, 10 and above solved.
#include "Game/director/iaction.h"

#include <cstdint>
#include <span>

class LayerManager;
class UIPanel;

class IPuzzle : public IAction {
public:
    static constexpr float helpTextDepth = 1001;
    static constexpr float zoneDepth = 1000;

    LayerManager* layers = nullptr; // the host's; null until Create

    IPuzzle();
    ~IPuzzle() override;

    // Interactions that are only shown complete at once; then the zones and help text.
    void Update(float seconds) override;
    // An item dropped from the bar goes to the zones; otherwise hover and clicks.
    void HandleInput() override;
    std::int32_t UseItem(const HeldItem& item) override { return DropItemOnZones(item); }
    void StopHelpText() override { helpText.Stop(); }
    // Called once by the host right after construction; a puzzle runs this first.
    virtual void Create(UIPanel* panel, LayerManager* layerManager);
    // The player used the skip meter: from playing to solving.
    virtual void Skip() = 0;
    virtual bool IsSolved() = 0;
    virtual bool WasSolvedByPlay() = 0;

protected:
    // Opens every puzzle's HandleInput: active, unsolved, and not a hint-mirror click
    // that a ready hint takes. Runs the base input and tells whether the puzzle's own
    // input may follow.
    bool PassesInputGuard();

    // The saved block of the current scene, byte for byte with no header: as many bytes
    // as both hold are copied, the rest of the block keeps its values.
    void LoadState(std::span<std::uint8_t> block);
    // Replaces the current scene's saved bytes with the block.
    void SaveState(std::span<const std::uint8_t> block);
    // The forms for a block of one byte.
    void LoadState(std::uint8_t& first) { LoadState(std::span<std::uint8_t>(&first, 1)); }
    void SaveState(std::uint8_t first) { SaveState(std::span<const std::uint8_t>(&first, 1)); }

    // Plays the effect unless a channel started it at most the given seconds ago, so a
    // sound repeated every frame or two is heard once. True when it played.
    static bool PlaySfxOnce(const char* name, float volume, float seconds);
};
