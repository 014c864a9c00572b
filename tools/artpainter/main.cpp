// artpainter <recipe.art> <media folder>: paints the recipe's pictures and masks.
#include "artrecipe.h"
#include "recipe.h"

int main(int argc, char** argv) { return RunRecipeTool(argc, argv, "artpainter", "art", PaintArt); }
