#pragma once
// Growable array of plain values, moved by byte copies. Also the storage of the strings.
#include "Port/w32/allocation.h"
#include "Strevan/Common/poolgrowth.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

inline constexpr const char* memPodPoolSource = "Source/Strevan/Common/mempodpool";

template <class T>
class MemPodPool {
    static_assert(std::is_trivially_copyable_v<T>, "MemPodPool holds plain values only");

public:
    T* data = nullptr;
    std::int32_t growStep = 0; // 0: the capacity doubles
    std::int32_t capacity = 0;
    std::int32_t count = 0;

    explicit MemPodPool(std::int32_t initialCapacity = 0, std::int32_t step = 0) : growStep(step), capacity(initialCapacity)
    {
        if (initialCapacity > 0) {
            data = static_cast<T*>(port::Malloc(Bytes(initialCapacity)));
            if (!data)
                RaiseError(outOfMemoryMessage, memPodPoolSource, 83);
        }
    }

    // A copy takes the source's elements (all of its capacity) but not its growth step.
    MemPodPool(const MemPodPool& other) : growStep(0)
    {
        CopyFrom(other);
    }

    MemPodPool& operator=(const MemPodPool& other)
    {
        if (this != &other) {
            growStep = other.growStep;
            CopyFrom(other);
        }
        return *this;
    }

    ~MemPodPool()
    {
        port::Free(data);
        data = nullptr;
        capacity = 0;
        count = 0;
    }

    T& operator[](std::int32_t i) { return data[i]; }
    const T& operator[](std::int32_t i) const { return data[i]; }

    // Makes room for exactly n elements when there is less; never shrinks.
    void Reserve(std::int32_t n)
    {
        if (capacity >= n)
            return;
        Reallocate(n, 239);
    }

    // One growth step; returns the new capacity.
    std::int32_t Grow()
    {
        Reallocate(NextCapacity(capacity, growStep, memPodPoolSource, 226), 226);
        return capacity;
    }

    void PushBack(const T& value)
    {
        if (count == capacity)
            Grow();
        data[count++] = value;
    }

    // The index is clamped to 0..count.
    void Insert(std::int32_t index, const T& value)
    {
        if (index < 0)
            index = 0;
        if (index > count)
            index = count;
        if (count == capacity)
            Grow();
        std::memmove(data + index + 1, data + index, Bytes(count - index));
        data[index] = value;
        ++count;
    }

    // Removes element index (0..count-1), keeping the order of the rest.
    void RemoveAt(std::int32_t index)
    {
        std::memmove(data + index, data + index + 1, Bytes(count - index - 1));
        --count;
    }

private:
    static std::size_t Bytes(std::int32_t n) { return static_cast<std::size_t>(n) * sizeof(T); }

    void Reallocate(std::int32_t n, int failureLine)
    {
        data = static_cast<T*>(capacity == 0 ? port::Malloc(Bytes(n)) : port::Realloc(data, Bytes(n)));
        if (!data)
            RaiseError(outOfMemoryMessage, memPodPoolSource, failureLine);
        capacity = n;
    }

    void CopyFrom(const MemPodPool& other)
    {
        Reserve(other.capacity);
        if (other.capacity > 0)
            std::memcpy(data, other.data, Bytes(other.capacity));
        count = other.count;
    }
};
