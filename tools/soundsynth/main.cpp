// soundsynth <recipe.snd> <media folder>: synthesises the recipe's sounds.
#include "recipe.h"
#include "soundrecipe.h"

int main(int argc, char** argv) { return RunRecipeTool(argc, argv, "soundsynth", "snd", MakeSounds); }
