#pragma once
// Zero-terminated text in a MemPodPool buffer: what the wide and the narrow string
// share. A buffer always exists (an empty text has capacity 1); every reservation is
// exact, only PushBack grows by steps.
#include "Strevan/Common/mempodpool.h"

#include <cstdint>
#include <cstring>

template <class Unit>
class TextBuffer : private MemPodPool<Unit> {
    using Pool = MemPodPool<Unit>;

public:
    using Pool::data;
    using Pool::growStep;
    using Pool::capacity;
    using Pool::count; // units, without the terminator
    using Pool::Reserve;

    TextBuffer() : Pool(1, 0) { data[0] = 0; }
    TextBuffer(const TextBuffer& other) : TextBuffer() { CopyUnits(other.data, other.count); }
    TextBuffer& operator=(const TextBuffer& other)
    {
        if (this != &other)
            CopyUnits(other.data, other.count);
        return *this;
    }

    // Reserves n + 1 and cuts or extends the count to n; the units below n stay.
    void SetLength(std::int32_t n)
    {
        Reserve(n + 1);
        SetCount(n);
    }

    void PushBack(Unit unit)
    {
        if (count + 1 >= capacity)
            this->Grow();
        data[count++] = unit;
        data[count] = 0;
    }

    // A-Z only: no locale is ever consulted.
    void ToLower()
    {
        for (std::int32_t i = 0; i < count; ++i)
            if (data[i] >= 'A' && data[i] <= 'Z')
                data[i] = static_cast<Unit>(data[i] + ('a' - 'A'));
    }

protected:
    // The text may lie inside this buffer when it is not longer than the current one.
    void CopyUnits(const Unit* text, std::int32_t n)
    {
        Reserve(n + 1);
        if (n > 0)
            std::memmove(data, text, Bytes(n));
        SetCount(n);
    }

    void AppendUnits(const Unit* text, std::int32_t n)
    {
        Reserve(count + n + 1);
        AppendReserved(text, n);
    }

    // The other text may be this one: its data is read after the reservation.
    void AppendBuffer(const TextBuffer& other)
    {
        Reserve(count + other.count + 1);
        AppendReserved(other.data, other.count);
    }

    bool EqualsUnits(const Unit* text, std::int32_t n) const
    {
        return n == count && (n == 0 || std::memcmp(data, text, Bytes(n)) == 0);
    }

    void SetCount(std::int32_t n)
    {
        count = n;
        data[n] = 0;
    }

    // Format reserves this much once and keeps the room.
    static constexpr std::int32_t formatReservation = 1025;

    // Takes the result of a bounded printf into data with room for capacity - 1 units,
    // terminator included: text longer than capacity - 2 (or a failure) empties the string.
    void FinishFormat(int written)
    {
        SetCount(written < 0 || written > capacity - 2 ? 0 : written);
    }

    static std::size_t Bytes(std::int32_t n) { return static_cast<std::size_t>(n) * sizeof(Unit); }

private:
    void AppendReserved(const Unit* text, std::int32_t n)
    {
        if (n > 0)
            std::memcpy(data + count, text, Bytes(n));
        SetCount(count + n);
    }
};
