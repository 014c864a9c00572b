#pragma once
// The highlight of an interaction zone. For now only the per-frame count of the
// highlights updated, which spreads their idle sparkles over the frames.
#include <cstdint>

class ActionHL {
public:
    // Keeps how many highlights were updated in the frame that ends and starts the
    // count of the next at 0. The director calls it at the start of every update.
    static void EndFrame();

    static inline std::int32_t updatedThisFrame = 0;
    static inline std::int32_t updatedLastFrame = 0;
};
