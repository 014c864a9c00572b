#include "Strevan/Common/rect.h"

namespace {

// One axis of ClipTo: false when the span is cut to nothing from the low side.
bool ClipLowEdge(int& start, int& length, int otherStart)
{
    if (start < otherStart) {
        length -= otherStart - start;
        start = otherStart;
        if (length < 1) {
            length = 0;
            return false;
        }
    }
    return true;
}

void ClipHighEdge(int start, int& length, int otherStart, int otherLength)
{
    if (otherStart + otherLength < start + length)
        length = otherStart + otherLength - start;
}

} // namespace

bool Rect::ClipTo(const Rect& o)
{
    if (width <= 0 || height <= 0 || o.width <= 0 || o.height <= 0)
        return false;
    if (!ClipLowEdge(x, width, o.x) || !ClipLowEdge(y, height, o.y))
        return false;
    ClipHighEdge(x, width, o.x, o.width);
    ClipHighEdge(y, height, o.y, o.height);
    return width > 0 && height > 0;
}
