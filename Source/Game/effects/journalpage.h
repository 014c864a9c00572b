#pragma once
// A new journal note: a quill writes lines of invisible script above the journal button
// for seven seconds, trailing fading ghosts of itself.
#include "Engine/ieffect.h"
#include "Engine/layermanager.h"
#include "Engine/sprite.h"
#include "Strevan/Common/memobjpoolfixed.h"

#include <cstdint>

// One quill: its sprite and its pose.
struct QuillEntry {
    Sprite sprite;
    float angle = 0;       // radians
    float targetAngle = 0; // radians
    float progress = 0;    // along the line, 0 to 1
    float line = 0;
    float direction = 1;   // 1 writing, 0 returning
    float alpha = 0;
    float clock = 0;       // negative: a ghost not yet started
};

class JournalPage : public IEffect {
public:
    static constexpr std::int32_t quillCount = 16; // the writing quill and 15 ghosts
    static constexpr float stepSeconds = 0.0125f;
    static constexpr float lengthSeconds = 7;
    static constexpr float lineWidth = 30;  // pixels
    static constexpr float lineHeight = 8;  // pixels
    static constexpr float ghostAlpha = 0.3f;

    LayerManager quillLayers;
    MemObjPoolFixed<QuillEntry> quills;
    std::int32_t state = -1; // -1 idle, 100 started, 0 running
    float clock = 0;
    float secondClock = 0;
    float stepClock = 0; // unspent step time
    float envelope = 0;  // overall opacity
    float baseX = 0;
    float baseY = 0;

    JournalPage() = default;
    JournalPage(const JournalPage&) = delete;
    JournalPage& operator=(const JournalPage&) = delete;

    // Writes with the nib starting at (x, y). Without the quill's picture nothing happens.
    void Start(float x, float y, float delay);

    void Render() override;
    bool IsActive() override { return state >= 0; }
    void Update(float seconds) override;
    void Stop() override;

private:
    // The share of the gap to its target angle the writing quill closes per second.
    static constexpr float angleFollowRate = 20;

    void Step();
    void StepWriter(QuillEntry& writer);
    void StepGhost(QuillEntry& ghost, const QuillEntry& writer);
    void Place(QuillEntry& quill);
};
