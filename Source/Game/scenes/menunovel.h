#pragma once
// The novel page of the extras screen: the chapters of the text "novel" in one column
// that scrolls by drag, wheel and keys and eases onto its target. Each chapter lays its
// text out once when the page opens; a fixed set of line boxes draws what is visible,
// fading at the column's top and bottom.
#include "Engine/sprite.h"
#include "Engine/textbox8.h"
#include "Game/scenes/menuelement.h"
#include "Strevan/Common/memobjpoolfixed.h"
#include "Strevan/Common/widestring.h"

#include <cstdint>

// One chapter: its boxes only lay the text out and are never drawn.
struct Menu_NovelItem {
    TextBox8 titleBox;
    TextBox8 bodyBox;
    WideString titleText;
    WideString bodyText;
    float height = 0; // pixels
};

class Menu_Novel : public MenuElement {
public:
    static constexpr float bandAlpha = 0.55f;
    static constexpr float edgeFadeHeight = 64;
    static constexpr float keyLines = 2;        // Up and Down
    static constexpr float pageFraction = 0.8f; // Page Up and Page Down
    static constexpr float wheelFactor = 0.75f;
    static constexpr float easeRate = 4;  // of the distance, per second
    static constexpr float leastSpeed = 10; // pixels per second

    Sprite background;
    Sprite band;
    MemObjPoolFixed<Menu_NovelItem> chapters;
    MemObjPoolFixed<TextBox8> lines; // draw the visible lines
    float position = 0;
    float speed = 0;
    float target = 0;
    float totalHeight = 0;
    float dragStartPosition = 0;
    float columnWidth = 680;
    float leftX = 0;
    float rightX = 0;
    float topY = 200;
    float bottomY = 670;
    float visibleHeight = 471;
    float lineHeight = 34;
    float titleGap = 64;
    float bodyOffset = 128;
    std::int32_t hover = -1; // 0 while the pointer is over the column
    std::int32_t drag = -1;  // 0 while the left button drags the text
    float dragStartY = 0;
    std::int32_t lastWheel = 0;

    void Open(bool shown) override;
    void HandleInput() override;
    void Update(float seconds) override;

private:
    // Appends the chapters of the decoded text, without laying them out.
    void ReadChapters(const WideString& text);
    void LayOutChapter(Menu_NovelItem& chapter);
    void MoveTarget(float newTarget);
    void Scroll(float seconds);
    // The chapters in view, through the line boxes in order while any is left.
    void DrawChapters(float alpha);
    // 1 well inside the column, falling to 0 at its top and bottom edges.
    float EdgeFade(float y) const;
    // The text drawn by the next unused line box; false when all are used.
    bool DrawLine(std::int32_t& used, const TextBox8& layout, std::uint32_t flags, float alpha, float y,
                       const WideString& text);
};
