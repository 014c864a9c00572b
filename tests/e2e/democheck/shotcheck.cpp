#include "e2e/democheck/shotcheck.h"

#include "e2e/democheck/mismatch.h"
#include "support/bitmapfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int CheckShot(int count, char** args)
{
    if (count < 3 || (count - 3) % 3 != 0)
        return 2;
    const Bitmap shot = Bitmap::Read(args[0]);
    if (shot.pixels.empty()) {
        Mismatch(std::string("not a whole 24-bit BMP file: ") + args[0]);
        return 1;
    }
    if (shot.width != std::atoi(args[1]) || shot.height != std::atoi(args[2])) {
        Mismatch("picture is " + std::to_string(shot.width) + "x" + std::to_string(shot.height));
        return 1;
    }
    for (int at = 3; at < count; at += 3) {
        const int x = std::atoi(args[at]);
        const int y = std::atoi(args[at + 1]);
        const auto expected = static_cast<std::uint32_t>(std::strtoul(args[at + 2], nullptr, 16));
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
            return 2;
        const std::uint32_t found = shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                                                static_cast<std::size_t>(x)];
        for (int shift = 0; shift < 24; shift += 8) {
            const int difference = static_cast<int>(found >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
            if (difference > 8 || difference < -8) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, not %06X", x, y, found, expected);
                Mismatch(text);
                break;
            }
        }
    }
    return CheckStatus();
}
