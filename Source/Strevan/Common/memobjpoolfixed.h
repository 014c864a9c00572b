#pragma once
// Objects built in place in heap blocks that never move: a pointer to an element stays
// valid while the pool grows. Plain (trivially copyable) elements are zero-filled and
// never destroyed; others are constructed in place and destroyed through their
// (possibly virtual) destructor.
#include "Port/w32/allocation.h"
#include "Strevan/Common/poolgrowth.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

inline constexpr const char* memObjPoolFixedSource = "Source/Strevan/Common/memobjpoolfixed";

template <class T>
class MemObjPoolFixed {
public:
    struct Slot {
        T* item;
        std::int32_t blockEnd; // on a block's first slot: one past the block's last slot
    };

    Slot* slots = nullptr;
    std::int32_t growStep = 0; // 0: the capacity doubles
    std::int32_t capacity = 0;
    std::int32_t count = 0;

    explicit MemObjPoolFixed(std::int32_t step = 0) : growStep(step) {}

    // A copy is compact and grows by doubling, whatever the source's step.
    MemObjPoolFixed(const MemObjPoolFixed& other)
    {
        Resize(other.count);
        CopyElements(other);
    }

    // The growth step stays as it was.
    MemObjPoolFixed& operator=(const MemObjPoolFixed& other)
    {
        if (this != &other) {
            DestroyAll();
            count = 0;
            if (capacity < other.count)
                Resize(other.count);
            CopyElements(other);
        }
        return *this;
    }

    ~MemObjPoolFixed() { DestroyAll(); }

    T& element(std::int32_t i) { return *slots[i].item; }
    const T& element(std::int32_t i) const { return *slots[i].item; }
    T& operator[](std::int32_t i) { return element(i); }
    const T& operator[](std::int32_t i) const { return element(i); }

    // Allocates raw storage for n elements in one new block; n <= capacity does nothing.
    void Resize(std::int32_t n)
    {
        if (n <= capacity)
            return;
        const bool first = capacity == 0;
        auto* block = static_cast<T*>(port::Malloc(static_cast<std::size_t>(n - capacity) * sizeof(T)));
        if (!block)
            RaiseError(outOfMemoryMessage, memObjPoolFixedSource, first ? 214 : 238);
        slots = static_cast<Slot*>(first ? port::Malloc(static_cast<std::size_t>(n) * sizeof(Slot))
                                         : port::Realloc(slots, static_cast<std::size_t>(n) * sizeof(Slot)));
        if (!slots)
            RaiseError(outOfMemoryMessage, memObjPoolFixedSource, first ? 218 : 241);
        for (std::int32_t i = capacity; i < n; ++i)
            slots[i] = Slot{block + (i - capacity), 0};
        slots[capacity].blockEnd = n;
        capacity = n;
    }

    // Grows by one step when full; returns the index of the next free slot.
    std::int32_t MakeRoom()
    {
        if (count == capacity)
            Resize(NextCapacity(capacity, growStep, memObjPoolFixedSource, 238));
        return count;
    }

    // Builds a new element at slot count (plain elements are zero-filled first).
    template <class... Args>
    T* Add(Args&&... args)
    {
        T* item = &Construct(MakeRoom(), std::forward<Args>(args)...);
        ++count;
        return item;
    }

    T* AddCopy(const T& value) { return Add(value); }

    T* AddZeroed()
    {
        static_assert(std::is_trivially_copyable_v<T>, "only plain records are zero-filled");
        return Add();
    }

    // Destroys the elements; the storage is kept for later Adds.
    void Clear()
    {
        DestroyElements();
        count = 0;
    }

    // Frees every block and the slot table; elements must be destroyed already.
    void FreeBlocks()
    {
        if (!slots && capacity == 0)
            return;
        std::int32_t i = 0;
        do {
            const std::int32_t next = slots[i].blockEnd;
            port::Free(slots[i].item);
            i = next;
        } while (i < capacity);
        port::Free(slots);
        slots = nullptr;
        capacity = 0;
    }

    void DestroyAll()
    {
        DestroyElements();
        FreeBlocks();
        count = 0;
    }

    // Builds the element at slot i in place (storage must be raw).
    template <class... Args>
    T& Construct(std::int32_t i, Args&&... args)
    {
        T* item = slots[i].item;
        if constexpr (std::is_trivially_copyable_v<T> && sizeof...(Args) == 0)
            std::memset(static_cast<void*>(item), 0, sizeof(T));
        else
            ::new (static_cast<void*>(item)) T(std::forward<Args>(args)...);
        return *item;
    }

    // Destroys the element at slot i, leaving raw storage.
    void Destroy(std::int32_t i)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            std::destroy_at(slots[i].item);
    }

private:
    void DestroyElements()
    {
        for (std::int32_t i = 0; i < count; ++i)
            Destroy(i);
    }

    void CopyElements(const MemObjPoolFixed& other)
    {
        for (std::int32_t i = 0; i < other.count; ++i) {
            Construct(i, other.element(i));
            count = i + 1;
        }
    }
};
