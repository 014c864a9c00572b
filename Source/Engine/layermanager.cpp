/*
 * Keeps layers in a linked list whose order is the drawing order. Add inserts before the first
 * greater depth, and its batch form reuses that place for a run of equal depths. Render follows
 * the links without comparing depths, so a layer whose depth changes keeps its place until Sort
 * runs.
 */
#include "Engine/layermanager.h"

#include <unordered_set>

std::int32_t LayerManager::Find(const RenderLayer* layer) const
{
    for (std::int32_t i = layers.head; i != -1; i = layers.node(i).next)
        if (layers[i] == layer)
            return i;
    return -1;
}

std::int32_t LayerManager::FirstDeeper(float depth) const
{
    // Equal depths are passed over, so a new layer lands behind its equals; the scan relies on
    // ascending order.
    std::int32_t i = layers.head;
    while (i != -1 && layers[i]->GetDepth() <= depth)
        i = layers.node(i).next;
    return i;
}

void LayerManager::Add(RenderLayer* layer)
{
    if (!layer || Find(layer) != -1)
        return;
    layers[layers.InsertBefore(FirstDeeper(layer->GetDepth()))] = layer;
}

void LayerManager::Add(std::span<RenderLayer* const> batch)
{
    std::unordered_set<const RenderLayer*> listed;
    for (std::int32_t i = layers.head; i != -1; i = layers.node(i).next)
        listed.insert(layers[i]);
    // A layer of the last depth goes where the last went: just after it, before the same node.
    bool placed = false;
    float placedDepth = 0;
    std::int32_t before = -1;
    for (RenderLayer* layer : batch) {
        // The insert also rejects a layer repeated within the batch.
        if (!layer || !listed.insert(layer).second)
            continue;
        const float depth = layer->GetDepth();
        // With listed depths 1 and 5, a batch of 3, 3 scans once and puts both before the 5, in
        // batch order.
        if (!placed || depth != placedDepth) {
            before = FirstDeeper(depth);
            placedDepth = depth;
            placed = true;
        }
        layers[layers.InsertBefore(before)] = layer;
    }
}

void LayerManager::Remove(RenderLayer* layer)
{
    const std::int32_t i = Find(layer);
    if (i != -1)
        layers.Remove(i);
}

void LayerManager::Clear() { layers.Clear(); }

void LayerManager::Sort(bool ascending)
{
    if (layers.Count() < 2)
        return;
    // Whether a may not stand before b.
    const auto outOfOrder = [ascending](RenderLayer* a, RenderLayer* b) {
        return ascending ? a->GetDepth() > b->GetDepth() : a->GetDepth() < b->GetDepth();
    };
    std::int32_t i = layers.node(layers.head).next;
    while (i != -1) {
        // Read before the move, because removing node i gives up its links.
        const std::int32_t next = layers.node(i).next;
        RenderLayer* layer = layers[i];
        std::int32_t before = layers.node(i).prev;
        if (outOfOrder(layers[before], layer)) {
            // Ascending 1, 3, 2: the 2 passes the 3 and stops at the 1. Reaching -1 means it
            // passed every layer before it.
            while (before != -1 && outOfOrder(layers[before], layer))
                before = layers.node(before).prev;
            layers.Remove(i);
            layers[layers.InsertAfter(before)] = layer;
        }
        i = next;
    }
}

void LayerManager::Render()
{
    for (std::int32_t i = layers.head; i != -1; i = layers.node(i).next) {
        if (!layers.IsValidNode(i))
            return;
        RenderLayer* layer = layers[i];
        if (!layer->IsVisible())
            continue;
        // A hidden layer was skipped without being marked drawn, so it still gets its one drawing
        // once visible.
        if (layer->drawOnce) {
            if (layer->drawn)
                continue;
            layer->Render();
            layer->drawn = true;
        } else {
            layer->Render();
        }
    }
}
