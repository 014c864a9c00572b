// The demo's end-to-end checker: writes a scenario's start state before a scripted run,
// and checks what the run left behind (the saved progress, read through the game's own
// code, and the pixels of its screenshots).
//
//   democheck prepare <game program> [options...]        (prepare.h)
//   democheck progress <game program> [expectations...]  (progresscheck.h)
//   democheck shot <file.bmp> <width> <height> [x y RRGGBB]...  (shotcheck.h)
//   democheck differs <file.bmp> <width> <height> <x> <y> <w> <h> <RRGGBB>
//   democheck holds <file.bmp> <width> <height> <x> <y> <w> <h> <RRGGBB>
//   democheck changed <a.bmp> <b.bmp> <x> <y> <w> <h>
//   democheck damage <data folder> [--empty-directory]   (damage.h)
//
// "prepare" and "progress" run in the program folder with the environment the game
// runs with. The checks print each mismatch and exit 1 when there was one; every mode
// exits 2 on bad arguments.
#include "e2e/democheck/damage.h"
#include "e2e/democheck/prepare.h"
#include "e2e/democheck/progresscheck.h"
#include "e2e/democheck/shotcheck.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    int result = 2;
    const char* mode = argc >= 2 ? argv[1] : "";
    if (std::strcmp(mode, "prepare") == 0)
        return Prepare(argc - 2, argv + 2);
    if (std::strcmp(mode, "progress") == 0)
        result = CheckProgress(argc - 2, argv + 2);
    else if (std::strcmp(mode, "shot") == 0)
        result = CheckShot(argc - 2, argv + 2);
    else if (std::strcmp(mode, "differs") == 0)
        result = CheckDiffers(argc - 2, argv + 2);
    else if (std::strcmp(mode, "holds") == 0)
        result = CheckHolds(argc - 2, argv + 2);
    else if (std::strcmp(mode, "changed") == 0)
        result = CheckChanged(argc - 2, argv + 2);
    else if (std::strcmp(mode, "damage") == 0)
        result = DamageProfile(argc - 2, argv + 2);
    if (result == 2)
        std::fprintf(stderr, "usage: democheck prepare <game program> [options...]\n"
                             "       democheck progress <game program> [expectations...]\n"
                             "       democheck shot <file.bmp> <width> <height> [x y RRGGBB]...\n"
                             "       democheck differs <file.bmp> <width> <height> <x> <y> <w> <h> <RRGGBB>\n"
                             "       democheck holds <file.bmp> <width> <height> <x> <y> <w> <h> <RRGGBB>\n"
                             "       democheck changed <a.bmp> <b.bmp> <x> <y> <w> <h>\n"
                             "       democheck damage <data folder> [--empty-directory]\n");
    return result;
}
