// flightwriter <recipe.flight> <media folder>: writes the recipe's camera flights.
#include "flightrecipe.h"
#include "recipe.h"

int main(int argc, char** argv) { return RunRecipeTool(argc, argv, "flightwriter", "flight", MakeFlights); }
