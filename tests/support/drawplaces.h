#pragma once
// Where a layer's draws fall among a frame's recorded draws: the layer is drawn again on
// its own (its vertices as the frame left them) and its draws are found by buffer and
// first vertex.
#include "Engine/renderlayer.h"
#include "support/recordingshadermanager.h"

#include <cstddef>
#include <utility>
#include <vector>

// The first and last place of the layer's draws among the frame's; -1 for none.
inline std::pair<std::ptrdiff_t, std::ptrdiff_t> DrawPlaces(RecordingShaderManager& shader,
                                                            const std::vector<RecordingShaderManager::Draw>& frame,
                                                            RenderLayer& layer)
{
    shader.draws.clear();
    layer.Render();
    std::pair<std::ptrdiff_t, std::ptrdiff_t> places{-1, -1};
    for (std::size_t i = 0; i < frame.size(); ++i)
        for (const RecordingShaderManager::Draw& own : shader.draws)
            if (own.key == frame[i].key && own.firstVertex == frame[i].firstVertex) {
                if (places.first < 0)
                    places.first = static_cast<std::ptrdiff_t>(i);
                places.second = static_cast<std::ptrdiff_t>(i);
            }
    return places;
}
