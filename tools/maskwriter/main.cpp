// maskwriter <image> <output.mask>: writes the mask of a picture's alpha (TGA, GIF or
// JPEG, decoded by the game's codecs).
#include "maskwriter.h"

#include "Strevan/Resources/codecs.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: maskwriter <image> <output.mask>\n");
        return 2;
    }
    const Codecs codecs;
    const std::string error = WriteMaskFile(argv[1], argv[2]);
    if (!error.empty()) {
        std::fprintf(stderr, "maskwriter: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
