#pragma once
// Updates a set of effects it does not own, drops those that are no longer active and
// draws them through a layer manager: its own, or one that someone else draws.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Strevan/Common/mempodpool.h"

class EffectManager : public RenderLayer {
public:
    MemPodPool<IEffect*> effects; // in order of addition
    LayerManager* layers;         // where the effects are drawn
    LayerManager ownLayers;

    EffectManager() : layers(&ownLayers) {}
    explicit EffectManager(LayerManager* external) : layers(external) {}
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;

    // Appends the effect (moving it to the end when it is listed) and adds it to the
    // layer manager at its depth.
    void Add(IEffect* effect);
    void Remove(IEffect* effect);
    // Takes every effect out of the layer manager and the list; deletes none.
    void Clear();
    // Empties the list and the own manager; an external manager is left as it is.
    void ClearAll();
    // Empties the list and the own manager; later effects go to the given manager.
    void SetLayerManager(LayerManager* manager);
    // Updates every effect (also those added meanwhile), then drops the inactive ones.
    void Update(float seconds);
    // Draws only through the own manager; an external one is drawn by its owner.
    void Render() override;

private:
    // Out of the layer manager and the list.
    void RemoveAt(std::int32_t index);
};
