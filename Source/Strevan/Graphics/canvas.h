#pragma once
// The drawing surface, reached through its interface. The platform canvas registers
// itself when it is built and clears the registration when it is destroyed.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The registered canvas; raises when none exists. Never creates one.
    static Canvas* Instance();

protected:
    // For the platform canvas: itself in its constructor, null in its destructor.
    static void SetInstance(Canvas* canvas);
};
