#pragma once
// democheck prepare <game program> [--player <slot> <name>] [--difficulty <n>] [--mode <n>]
//     [--interaction <scene> <name>]... [--item <name> <count>]... [--event <name>]...
//     [--scene-data <scene> <hex bytes>]... [--location <scene>] [--extras-unlocked]
// A start state without playing: a new game for the player (slot 0 "Demo" unless given,
// as the new game's scenario names it on the profile screen), with the progress the options give, written
// through the game's own save store. The steps apply in their order to the mode's game
// state (mode 0 unless given): an interaction is completed with its awards, and item
// awards are picked up at once; items are acquired; events set; the location is saved
// as the place the title goes on to, not visited. Any name the definition does not know
// is an error that names it, and nothing is written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Players;

struct PreparedProgress {
    struct Step {
        enum class Kind { Interaction, Item, Event, SceneData };
        Kind kind = Kind::Event;
        std::string scene;                // Interaction, SceneData
        std::string name;                 // Interaction, Item, Event
        int count = 0;                    // Item
        std::vector<std::uint8_t> bytes;  // SceneData
    };

    int slot = 0;
    std::string playerName = "Demo";
    int mode = 0;
    std::optional<int> difficulty;
    std::vector<Step> steps;
    std::optional<std::string> location;
    bool extrasUnlocked = false;
};

// The options after the program; false with the reason for a bad one.
bool ReadPrepareOptions(int count, char** args, PreparedProgress& out, std::string& error);

// Checks every name against the mode's definition, then makes the player and its
// progress and saves the players. False with the reason, having changed nothing, for a
// name the definition does not know. The players must be loaded.
bool PrepareProgress(const PreparedProgress& progress, Players& players, std::string& error);

// democheck prepare: 0 when the progress is saved, 2 for bad options or names, 1 when
// the game's set-up failed.
int Prepare(int count, char** args);
