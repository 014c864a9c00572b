#pragma once
// Flight recipes (.flight): camera flights as the game reads them, records of nine
// little-endian floats (position, angles, two unused, focal length).
//   flight <path.cinematic>                     a file; the keys that follow go into it
//   key <px> <py> <pz> <ax> <ay> <az> <focal>   angles in radians
#include <cstdint>
#include <filesystem>
#include <vector>

class RecipeLine;

// The bytes of one key's record.
std::vector<std::uint8_t> FlightKeyRecord(const RecipeLine& line);

// Writes every flight of the recipe into the media folder. A bad statement, or a flight
// without keys, throws RecipeError naming the file and line before anything is written.
void MakeFlights(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder);
