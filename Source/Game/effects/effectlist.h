#pragma once
// A fixed pool of effects of one class, built in one go and handed out while play goes
// on, so placing an effect allocates nothing. An element is free while it is idle
// (IsActive false); Acquire does not mark it, so the caller starts it before the next
// Acquire. The list owns its elements: managers that draw them only borrow them, and
// their owner empties those managers before Create or Clear deletes the elements.
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

template <class T>
class EffectList {
public:
    MemPodPool<T*> elements; // in creation order, the order Acquire searches
    float defaultDepth = 0;

    EffectList() = default;
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;
    virtual ~EffectList() { Clear(); }

    // Deletes the old elements, then builds count idle ones.
    void Create(std::int32_t count, float depth)
    {
        Clear();
        for (std::int32_t i = 0; i < count; ++i) {
            if (elements.count == elements.capacity)
                elements.Grow();
            elements[elements.count++] = new T();
        }
        defaultDepth = depth;
    }

    // The first idle element, at the default depth; null when all are busy.
    T* Acquire()
    {
        for (std::int32_t i = 0; i < elements.count; ++i) {
            T* element = elements[i];
            if (!element->IsActive()) {
                element->SetDepth(defaultDepth);
                return element;
            }
        }
        return nullptr;
    }

    // Stops and deletes every element; the array's storage stays.
    void Clear()
    {
        for (std::int32_t i = 0; i < elements.count; ++i) {
            elements[i]->Stop();
            delete elements[i];
        }
        elements.count = 0;
    }
};
