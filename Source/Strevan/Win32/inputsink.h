#pragma once
// What the window writes the input it receives into (the pointer, the keys, the typed
// characters) and where it reads the cursor the game asks for. The engine's input devices
// implement these and offer themselves as the window's sinks when built; the window takes
// the sinks of the moment as it is created.
#include <cstdint>
#include <type_traits>

class IMouseSink {
public:
    virtual ~IMouseSink() = default;
    virtual void NextFrame() = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    // 0 up, 1 down, 2 double click; buttons 0 left, 1 right, 2 middle.
    virtual void SetButton(std::int32_t button, std::uint8_t state) = 0;
    virtual bool AnyButtonDown() const = 0;
    virtual void TurnWheel(std::int32_t delta) = 0;
    // The cursor the game asks for in this frame (0: none); the window drawing a cursor
    // image of its own marks it unasked.
    virtual std::int32_t RequestedCursor() const = 0;
    virtual void MarkCursorUnset() = 0;
};

class IKeyboardSink {
public:
    virtual ~IKeyboardSink() = default;
    virtual void NextFrame() = 0;
    virtual void PressKey(std::int32_t key) = 0;
    virtual void ReleaseKey(std::int32_t key) = 0;
};

class ITypingSink {
public:
    virtual ~ITypingSink() = default;
    virtual void NextFrame() = 0;
    virtual void Type(std::int32_t character) = 0;
};

// The sinks the window writes into; the first of each kind offered stays until it goes.
struct InputSinks {
    IMouseSink* mouse = nullptr;
    IKeyboardSink* keyboard = nullptr;
    ITypingSink* typing = nullptr;

    static InputSinks& Current();

    template <class Sink>
    static void Offer(Sink*& slot, std::type_identity_t<Sink>* sink)
    {
        if (!slot)
            slot = sink;
    }
    template <class Sink>
    static void Withdraw(Sink*& slot, std::type_identity_t<Sink>* sink)
    {
        if (slot == sink)
            slot = nullptr;
    }
};
