#pragma once
// Sound recipes (.snd): placeholder sounds, 44.1 kHz mono 16-bit.
//   sound <path.wav|path.ogg> <seconds> <sine|square|noise> <hz> <volume 0..1>
// For noise, hz is how often a new random level is drawn (low: a rumble, high: a hiss).
#include <filesystem>

// Writes every sound of the recipe into the media folder. A bad statement throws
// RecipeError naming the file and line before anything is written.
void MakeSounds(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder);
