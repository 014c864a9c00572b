/*
 * Clips integer and float rectangles with one shared routine, which treats each axis as a span:
 * low edges first, then high edges from the starts already moved.
 */
#include "Strevan/Common/rect.h"

namespace {

// One axis of ClipTo: false when the span is cut to nothing from the low side.
template <class T>
bool ClipLowEdge(T& start, T& length, T otherStart)
{
    if (start < otherStart) {
        length -= otherStart - start;
        start = otherStart;
        if (length <= 0) {
            length = 0;
            return false;
        }
    }
    return true;
}

template <class T>
void ClipHighEdge(T start, T& length, T otherStart, T otherLength)
{
    // Span 0..10 against 5..8 arrives as start 5, length 5 and leaves with length 3. A span
    // starting past the other's end gets a negative length, which ClipRect's last test rejects.
    if (otherStart + otherLength < start + length)
        length = otherStart + otherLength - start;
}

template <class R>
bool ClipRect(R& r, const R& o)
{
    if (r.width <= 0 || r.height <= 0 || o.width <= 0 || o.height <= 0)
        return false;
    if (!ClipLowEdge(r.x, r.width, o.x) || !ClipLowEdge(r.y, r.height, o.y))
        return false;
    ClipHighEdge(r.x, r.width, o.x, o.width);
    ClipHighEdge(r.y, r.height, o.y, o.height);
    return r.width > 0 && r.height > 0;
}

} // namespace

bool Rect::ClipTo(const Rect& o) { return ClipRect(*this, o); }

bool FRect::ClipTo(const FRect& o) { return ClipRect(*this, o); }
