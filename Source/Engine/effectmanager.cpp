/*
 * Keeps the effect list and the layer manager in step: adding or removing an effect changes both.
 * The effects are borrowed pointers and are not deleted here.
 */
#include "Engine/effectmanager.h"

void EffectManager::RemoveAt(std::int32_t index)
{
    // Reads the pointer from the list, so it must precede the list removal.
    layers->Remove(effects[index]);
    effects.RemoveAt(index);
}

void EffectManager::Add(IEffect* effect)
{
    if (!effect)
        return;
    // Keeps an effect from being listed twice.
    Remove(effect);
    effects.PushBack(effect);
    layers->Add(effect);
}

void EffectManager::Remove(IEffect* effect)
{
    if (!effect)
        return;
    for (std::int32_t i = 0; i < effects.count; ++i)
        if (effects[i] == effect) {
            RemoveAt(i);
            return;
        }
}

void EffectManager::Clear()
{
    for (std::int32_t i = 0; i < effects.count; ++i)
        layers->Remove(effects[i]);
    effects.count = 0;
}

void EffectManager::ClearAll()
{
    effects.count = 0;
    ownLayers.Clear();
}

void EffectManager::SetLayerManager(LayerManager* manager)
{
    ClearAll();
    layers = manager;
}

void EffectManager::Update(float seconds)
{
    for (std::int32_t i = 0; i < effects.count; ++i)
        effects[i]->Update(seconds);
    // After a removal the next effect stands at i, so i advances only past effects that stay.
    for (std::int32_t i = 0; i < effects.count;) {
        if (effects[i]->IsActive())
            ++i;
        else
            RemoveAt(i);
    }
}

void EffectManager::Render()
{
    if (layers != &ownLayers)
        return;
    ownLayers.Sort(true);
    ownLayers.Render();
}
