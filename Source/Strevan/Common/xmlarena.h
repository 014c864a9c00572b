#pragma once
// Storage of one XML document: its elements, their attribute and child lists and the
// texts that cannot point into the document's text are handed out in order from large
// blocks and given back all at once, so a document costs a few allocations instead of
// several per element.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

// A text of the document: units and a terminator, not owned.
struct XmlText {
    const char16_t* data = u"";
    std::int32_t count = 0;

    std::u16string_view View() const { return {data, static_cast<std::size_t>(count)}; }
    bool Equals(std::u16string_view other) const { return View() == other; }
};

// A list of the document, not owned: data[0, count).
template <class T>
struct XmlList {
    T* data = nullptr;
    std::int32_t count = 0;

    T& operator[](std::int32_t i) const { return data[i]; }
};

class XmlArena {
public:
    XmlArena() = default;
    ~XmlArena();
    XmlArena(const XmlArena&) = delete;
    XmlArena& operator=(const XmlArena&) = delete;

    // Room for n values of T, not initialised.
    template <class T>
    T* Allocate(std::int32_t n)
    {
        static_assert(std::is_trivially_destructible_v<T>, "the arena runs no destructors");
        return static_cast<T*>(AllocateBytes(static_cast<std::size_t>(n) * sizeof(T), alignof(T)));
    }

    // A copy of text[0, n) with a terminator behind it.
    XmlText CopyText(const char16_t* text, std::int32_t n)
    {
        char16_t* copy = Allocate<char16_t>(n + 1);
        std::memcpy(copy, text, static_cast<std::size_t>(n) * sizeof(char16_t));
        copy[n] = 0;
        return {copy, n};
    }

    template <class T>
    XmlList<T> CopyList(const T* items, std::int32_t n)
    {
        if (n == 0)
            return {};
        T* copy = Allocate<T>(n);
        std::memcpy(static_cast<void*>(copy), items, static_cast<std::size_t>(n) * sizeof(T));
        return {copy, n};
    }

    // Takes back everything handed out. The largest block stays for the next document;
    // the others are freed.
    void Reset();

private:
    struct Block {
        Block* previous;
        std::size_t size; // bytes behind the header
    };

    Block* last_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;

    void* AllocateBytes(std::size_t bytes, std::size_t alignment)
    {
        const auto at = (reinterpret_cast<std::uintptr_t>(cursor_) + alignment - 1) & ~(alignment - 1);
        if (cursor_ && bytes <= static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(end_) - at)) {
            cursor_ = reinterpret_cast<char*>(at + bytes);
            return reinterpret_cast<void*>(at);
        }
        return AllocateInNewBlock(bytes, alignment);
    }
    void* AllocateInNewBlock(std::size_t bytes, std::size_t alignment);
    void StartBlock(Block* block);
};
