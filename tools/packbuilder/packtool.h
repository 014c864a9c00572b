#pragma once
// Builds, lists and extracts the media archive. Errors come back as messages; an empty
// message means success.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct PackSource {
    std::string name;           // as stored: folders separated by '\'
    std::filesystem::path file; // where its bytes are
};

// One entry's zlib stream at this level; stored (level 0) instead when deflating would
// not save at least one byte in eight.
std::string DeflateEntry(const std::vector<std::uint8_t>& plain, int level, std::vector<std::uint8_t>& packed);

// Writes an archive of these entries, in this order, with the names as given. The file
// appears only when it is complete.
std::string WritePack(const std::filesystem::path& output, const std::vector<PackSource>& sources, int level);

// The files below a media tree, named and sorted by name. Refuses a name with upper
// case, '\', or one that would leave the folder.
std::string CollectTree(const std::filesystem::path& tree, std::vector<PackSource>& sources);

// The whole build: CollectTree, then WritePack. An archive inside the tree is not packed
// into itself.
std::string BuildPack(const std::filesystem::path& tree, const std::filesystem::path& output, int level);

// Checks the directory's digest and prints one line per entry: name, offset, unpacked
// and packed size, separated by tabs.
std::string ListPack(const std::filesystem::path& pack, std::ostream& out);

struct ExtractResult {
    std::string error; // the archive could not be opened
    int written = 0;
    int skipped = 0; // refused names and entries that could not be read or written
};

// Writes every entry below folder; each skipped entry is reported on warnings.
ExtractResult ExtractPack(const std::filesystem::path& pack, const std::filesystem::path& folder,
                          std::ostream& warnings);
