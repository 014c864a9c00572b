#pragma once
// Pictures known by name in a test, so that the draws of a frame tell which picture each
// shows: the order they were drawn in and the alpha each was drawn with.
#include "Engine/spritevertex.h"
#include "Strevan/Graphics/texturegrid.h"
#include "support/recordingshadermanager.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One row of a draw-order table: how to reach the stage and the pictures it draws, in order.
struct DrawOrderCase {
    const char* what;
    std::function<void()> reach;
    std::vector<std::string> order;
};

class DrawnPictures {
public:
    using Draws = std::vector<RecordingShaderManager::Draw>;

    void Add(const TextureGrid* grid) { names[grid->slices[0].texture] = grid->GetName(); }

    // The named pictures in the order drawn, a run of one counted once; only the wanted
    // ones when some are given.
    std::vector<std::string> Order(const Draws& draws, const std::vector<std::string>& wanted = {}) const
    {
        std::vector<std::string> order;
        for (const RecordingShaderManager::Draw& draw : draws) {
            const auto found = names.find(draw.texture);
            if (found == names.end())
                continue;
            const std::string& name = found->second;
            const bool kept = wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
            if (kept && (order.empty() || order.back() != name))
                order.push_back(name);
        }
        return order;
    }

    // The alpha the picture's first quad was drawn with; 0 when it was not drawn.
    float Alpha(const RecordingShaderManager& shader, const Draws& draws, const std::string& name) const
    {
        for (const RecordingShaderManager::Draw& draw : draws) {
            const auto found = names.find(draw.texture);
            if (found != names.end() && found->second == name)
                return static_cast<float>(shader.VertexAt<SpriteVertex>(draw.key, draw.firstVertex).colour >> 24) / 255;
        }
        return 0;
    }

private:
    std::map<const ITexture*, std::string> names;
};
