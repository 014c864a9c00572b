// soundsynth <recipe.snd> <media folder>: synthesises the recipe's sounds.
#include "recipe.h"
#include "soundrecipe.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundsynth <recipe.snd> <media folder>\n");
        return 2;
    }
    try {
        MakeSounds(argv[1], argv[2]);
        return 0;
    } catch (const RecipeError& error) {
        std::fprintf(stderr, "soundsynth: %s\n", error.what());
        return 1;
    }
}
