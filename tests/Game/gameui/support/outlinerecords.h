#pragma once
// Raw map outlines for the tests: records of three little-endian floats (x, y, running
// length) around a polygon, in the order given.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

struct OutlinePoint {
    float x, y;
};

inline std::vector<std::uint8_t> OutlineRecords(const std::vector<OutlinePoint>& points)
{
    std::vector<std::uint8_t> bytes;
    float length = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        for (float value : {points[i].x, points[i].y, length}) {
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
        }
    }
    return bytes;
}

// A regular octagon round (cx, cy), its corners at the radius, counter-clockwise on
// screen (y down) unless clockwise.
inline std::vector<OutlinePoint> Octagon(float cx, float cy, float radius, bool clockwise)
{
    std::vector<OutlinePoint> points;
    for (int k = 0; k < 8; ++k) {
        const float angle = (clockwise ? 1.0f : -1.0f) * static_cast<float>(k) * 3.14159265f / 4;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return points;
}
