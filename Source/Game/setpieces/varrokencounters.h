#pragma once
// The title character's encounter zoom and the soul-shard release of the canopy (0), the
// cave (1), the courtyard (2) and the throne (3). Idle for now.
#include "Game/setpieces/navsetpiece.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

class UIPanel;

class VarrokZoom : public NavSetPiece {
public:
    std::int32_t index = -1;
    WideString seenEvent; // set once the encounter has shown
    UIPanel* hud = nullptr; // not owned

    void Setup(std::int32_t location, const WideString& seen, UIPanel* panel)
    {
        NoteSetup();
        index = location;
        seenEvent.Assign(seen);
        hud = panel;
    }
};

class VarrokExplode : public NavSetPiece {
public:
    UIPanel* hud = nullptr; // not owned
    std::int32_t index = -1;
    WideString shardEvent;
    WideString freedEvent;
    WideString releasedEvent; // may be empty

    void Setup(UIPanel* panel, std::int32_t location, const WideString& shard, const WideString& freed,
               const WideString& released)
    {
        NoteSetup();
        hud = panel;
        index = location;
        shardEvent.Assign(shard);
        freedEvent.Assign(freed);
        releasedEvent.Assign(released);
    }
};
