// Checks what a scripted run of the demo left behind: the saved progress of the current
// player, read through the game's own code, and the pixels of a screenshot.
//
//   democheck progress <game program> [--item name acquired held] [--event name]
//                      [--complete scene] [--location scene] [--journal entry]
//   democheck shot <file.bmp> <width> <height> [x y RRGGBB]...
//   democheck damage <data folder>
//
// "progress" runs in the program folder with the environment the game ran with, so it
// finds the same media, vendor settings and data folder. "damage" flips four bytes in
// the middle of the folder's "profile1.sav", as a failing disk would, for a run on a
// damaged save. Prints each mismatch; exit 1 when there was one, 2 on bad arguments.
#include "Engine/Win32/savedigests.h"
#include "Engine/gamesave.h"
#include "Game/app/tmrprocess.h"
#include "Game/core/gamestate.h"
#include "Game/core/globalobjects.h"
#include "Game/core/players.h"
#include "Game/core/startupconfig.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Makers/resourcemakers.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/bitmapfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Grows through the whole run and decides the status at the end, so a check can go on after a
// mismatch and report the next one too.
int mismatches = 0;

void Mismatch(const std::string& what)
{
    std::fprintf(stderr, "democheck: %s\n", what.c_str());
    ++mismatches;
}

WideString Wide(const char* text)
{
    WideString wide;
    NarrowToWide(NarrowString(text), wide);
    return wide;
}

// The loader, the save store and the players as the game sets them up at start-up.
void LoadSavedGame(const char* gameProgram)
{
    TmrProcess process;
    VendorInfo vendor;
    process.GetVendorInfo(vendor);

    // Loading takes the canvas's lock; nothing here draws, so it needs no device.
    CanvasDX::Create();
    ResourceLoader& loader = *ResourceLoader::Instance();
    const ArchiveKey archiveKey = DeriveArchiveKey();
    loader.SetPackKey(archiveKey.data(), archiveKeyLength);
    static ResourceMakers makers;
    makers.RegisterWith(loader);
    loader.SetBaseDirectory(process.mediaFolder.data);
    loader.SetPackFile(process.packFile.data);
    loader.SetPathPrefix(vendor.locale.data);

    SaveDigest buildDigest;
    DigestFile(gameProgram, buildDigest);
    SaveDigest vendorDigest;
    // The vendor's key file is digested through the loader, so the loader has its pack key,
    // folder, pack file and prefix by now.
    DigestVendorKey(loader, vendor.keyFile, vendorDigest);
    NarrowString dataFolder;
    GameProcess::FindDataFolder(vendor.name.data, process.shortTitle.data, dataFolder);
    // The store gets its folder and both digests before the players are loaded from it.
    GameSave::Instance()->Init(dataFolder.data, GameProcess::saveVersion, buildDigest, vendorDigest);

    LoadStartupConfiguration();
    LoadPlayers();
}

// Returns 2 for bad arguments, 1 after a mismatch and 0 otherwise. A game that does not load, has
// no current player or lacks its definition ends the check at once, as the expectations need all
// three.
int CheckProgress(int count, char** args)
{
    if (count < 1)
        return 2;
    try {
        LoadSavedGame(args[0]);
    } catch (const Exception& error) {
        Mismatch(std::string("the saved game did not load: ") + error.message + " @ " + error.sourceFile);
        return 1;
    }
    Players& players = *Players::Instance();
    if (!players.HasCurrentProfile()) {
        Mismatch("no current player");
        return 1;
    }
    // The player's mode picks the state, so the expectations apply to the game this player is in.
    GameState& state = globalObjects.gameStates[players.GetCurrentProfile().mode];
    if (!state.IsLoaded()) {
        Mismatch("the game definition did not load");
        return 1;
    }

    // args[0] is the game program, so the expectations start at 1.
    for (int at = 1; at < count; ++at) {
        const std::string option = args[at];
        // Gives null past the last argument, which sends an option short of values to the
        // bad-option branch. With count 4 and --item at 1, value(3) asks for index 4 and gets
        // null.
        const auto value = [&](int offset) -> const char* {
            return at + offset < count ? args[at + offset] : nullptr;
        };
        if (option == "--item" && value(3)) {
            const ItemInfo* item = state.FindItem(Wide(value(1)));
            const int acquired = std::atoi(value(2));
            const int held = std::atoi(value(3));
            if (!item)
                Mismatch(std::string("no item ") + value(1));
            else if (item->acquired != acquired || item->held != held)
                Mismatch(std::string("item ") + value(1) + ": acquired " + std::to_string(item->acquired) + ", held " +
                         std::to_string(item->held));
            // Skips the three values; the loop's own ++at then passes the option.
            at += 3;
        } else if (option == "--event" && value(1)) {
            if (!state.IsEventSet(Wide(value(1))))
                Mismatch(std::string("event not set: ") + value(1));
            ++at;
        } else if (option == "--complete" && value(1)) {
            const SceneInfo* scene = state.FindScene(Wide(value(1)));
            // An unknown scene is reported the same way as one that is not complete.
            if (!scene || !scene->complete)
                Mismatch(std::string("scene not complete: ") + value(1));
            ++at;
        } else if (option == "--location" && value(1)) {
            NarrowString location;
            WideToNarrow(state.location, location);
            if (std::strcmp(location.data, value(1)) != 0)
                Mismatch(std::string("location is \"") + location.data + "\", not " + value(1));
            ++at;
        } else if (option == "--journal" && value(1)) {
            // Stays false for an empty journal, which is then a mismatch.
            bool unlocked = false;
            for (std::int32_t i = 0; i < state.journal.count; ++i)
                unlocked |= state.journal[i].Equals(Wide(value(1)));
            if (!unlocked)
                Mismatch(std::string("journal entry not unlocked: ") + value(1));
            ++at;
        } else {
            // Earlier expectations have been checked and printed by now, but 2 takes the place of
            // their status.
            std::fprintf(stderr, "democheck: bad option %s\n", option.c_str());
            return 2;
        }
    }
    return mismatches ? 1 : 0;
}

int CheckShot(int count, char** args)
{
    // Three arguments check the size alone, and each pixel adds three more. With 5 arguments (5 -
    // 3) % 3 is 2, so the call is refused.
    if (count < 3 || (count - 3) % 3 != 0)
        return 2;
    const Bitmap shot = Bitmap::Read(args[0]);
    // An empty pixel list is how a failed read shows.
    if (shot.pixels.empty()) {
        Mismatch(std::string("not a whole 24-bit BMP file: ") + args[0]);
        return 1;
    }
    if (shot.width != std::atoi(args[1]) || shot.height != std::atoi(args[2])) {
        Mismatch("picture is " + std::to_string(shot.width) + "x" + std::to_string(shot.height));
        return 1;
    }
    for (int at = 3; at < count; at += 3) {
        const int x = std::atoi(args[at]);
        const int y = std::atoi(args[at + 1]);
        const auto expected = static_cast<std::uint32_t>(std::strtoul(args[at + 2], nullptr, 16));
        // Also keeps the index below within the picture.
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
            return 2;
        // At width 640, pixel (3, 2) has index 2 * 640 + 3 = 1283. The casts come before the
        // multiplication, so it is not done in int.
        const std::uint32_t found = shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                                                static_cast<std::size_t>(x)];
        // Compares the three colour bytes one by one, from the lowest up, and allows each to be
        // off by 8: hex 80 against 88 passes, 80 against 89 does not.
        for (int shift = 0; shift < 24; shift += 8) {
            const int difference = static_cast<int>(found >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
            if (difference > 8 || difference < -8) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, not %06X", x, y, found, expected);
                Mismatch(text);
                // One mismatch for a pixel is enough, even when several of its colour bytes are
                // off.
                break;
            }
        }
    }
    return mismatches ? 1 : 0;
}

int DamageProfile(int count, char** args)
{
    if (count != 1)
        return 2;
    const std::filesystem::path file = std::filesystem::path(args[0]) / "profile1.sav";
    std::string bytes;
    {
        // The inner block closes the file before it is opened again for writing.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The minimum of four also keeps the subtraction below from wrapping under 0.
        if (!in.is_open() || bytes.size() < 4) {
            Mismatch("no profile1.sav of four bytes or more: " + file.string());
            return 1;
        }
    }
    // For 10 bytes this is 3, so bytes 3 to 6 are flipped; for 4 bytes it is 0 and the whole file
    // is flipped.
    const std::size_t middle = bytes.size() / 2 - 2;
    // Inverting all bits is sure to change each of the four bytes, and a second run puts the file
    // back as it was.
    for (std::size_t at = middle; at < middle + 4; ++at)
        bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushed here so that a failed write is noticed before 0 is returned.
    if (!out.flush()) {
        Mismatch("profile1.sav could not be written: " + file.string());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Stays 2 when the mode is missing or unknown.
    int result = 2;
    if (argc >= 2 && std::strcmp(argv[1], "progress") == 0)
        result = CheckProgress(argc - 2, argv + 2);
    else if (argc >= 2 && std::strcmp(argv[1], "shot") == 0)
        result = CheckShot(argc - 2, argv + 2);
    else if (argc >= 2 && std::strcmp(argv[1], "damage") == 0)
        result = DamageProfile(argc - 2, argv + 2);
    // A check can return 2 as well, for instance for a pixel outside the picture, and the usage
    // then follows.
    if (result == 2)
        std::fprintf(stderr, "usage: democheck progress <game program> [expectations...]\n"
                             "       democheck shot <file.bmp> <width> <height> [x y RRGGBB]...\n"
                             "       democheck damage <data folder>\n");
    return result;
}
