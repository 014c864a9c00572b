// cursorpainter <folder>: writes the game's cursor pictures as <folder>/<id>.png.
#include "cursorart.h"

#include "Port/w32/cursor.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cursorpainter <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // An existing folder is no error here, and missing parents are made too.
    std::filesystem::create_directories(folder);
    for (int id = port::firstOwnCursor; id <= port::lastOwnCursor; ++id) {
        const CursorPicture picture = DrawCursor(id);
        const std::string path = (folder / (std::to_string(id) + ".png")).string();
        // The last argument is the length of a row in bytes, 32 * 4 = 128. The writer returns 0 on
        // failure; the run then stops, and pictures already written stay in the folder.
        if (!stbi_write_png(path.c_str(), cursorSide, cursorSide, 4, picture.data(), cursorSide * 4)) {
            std::fprintf(stderr, "cursorpainter: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
