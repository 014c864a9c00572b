#pragma once
// Half-open rectangles: [x, x + width) by [y, y + height).

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(int px, int py) const { return x <= px && px < x + width && y <= py && py < y + height; }
    // The integer edges taken as floats.
    bool ContainsPoint(float px, float py) const
    {
        return static_cast<float>(x) <= px && px < static_cast<float>(x + width) && static_cast<float>(y) <= py
            && py < static_cast<float>(y + height);
    }
    // Touching edges count as intersecting.
    bool Intersects(const Rect& o) const
    {
        return !(o.x + o.width < x || x + width < o.x || o.y + o.height < y || y + height < o.y);
    }
    // Cuts this rectangle down to o. False, and this unchanged, when either is empty;
    // false as well when nothing is left.
    bool ClipTo(const Rect& o);
};

struct FRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    void Set(float newX, float newY, float newWidth, float newHeight)
    {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }
    bool Contains(float px, float py) const { return x <= px && px < x + width && y <= py && py < y + height; }
    // As Rect::ClipTo.
    bool ClipTo(const FRect& o);
};
