#pragma once
// A depth-ordered list of layers it does not own, drawn from the head (smallest depth)
// to the tail. Being a layer itself, a manager can be drawn by another manager.
#include "Engine/renderlayer.h"
#include "Strevan/Common/memobjlist.h"

#include <span>

class LayerManager : public RenderLayer {
public:
    MemObjList<RenderLayer*> layers; // head to tail in draw order

    // Before the first listed layer of greater depth; nothing for null or a listed layer.
    void Add(RenderLayer* layer);
    // Each layer as Add places it, in turn, in time linear in the list and the batch
    // when a run of the batch shares one depth.
    void Add(std::span<RenderLayer* const> batch);
    // The first node holding the layer, when there is one.
    void Remove(RenderLayer* layer);
    // The layers themselves are untouched.
    void Clear();
    // A stable insertion sort: layers of equal depth keep their order.
    void Sort(bool ascending);
    // Visible layers from head to tail; a draw-once layer only while it is not drawn.
    void Render() override;

private:
    std::int32_t Find(const RenderLayer* layer) const;
    // The first node whose layer is deeper, or -1.
    std::int32_t FirstDeeper(float depth) const;
};
