// artpainter <recipe.art> <media folder>: paints the recipe's pictures and masks.
#include "artrecipe.h"
#include "recipe.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: artpainter <recipe.art> <media folder>\n");
        return 2;
    }
    try {
        PaintArt(argv[1], argv[2]);
        return 0;
    } catch (const RecipeError& error) {
        std::fprintf(stderr, "artpainter: %s\n", error.what());
        return 1;
    }
}
