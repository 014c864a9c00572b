/*
 * Spoils save files so that a later run can be tried on them: four bytes in the middle of a
 * profile are inverted, or system.sav is cut to nothing. Both ways end in Rewrite, which replaces
 * the whole file and reports a failed write through Mismatch.
 */
#include "e2e/democheck/damage.h"

#include "e2e/democheck/mismatch.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool Rewrite(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (out.flush())
        return true;
    Mismatch(file.filename().string() + " could not be written: " + file.string());
    return false;
}

int EmptyDirectory(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "system.sav";
    // Checked first, as opening the file for writing would create a missing one and hide a wrong
    // folder.
    if (!std::filesystem::is_regular_file(file)) {
        Mismatch("no system.sav: " + file.string());
        return 1;
    }
    return Rewrite(file, "") ? 0 : 1;
}

} // namespace

int DamageProfile(int count, char** args)
{
    if (count == 2 && std::string(args[1]) == "--empty-directory")
        return EmptyDirectory(args[0]);
    if (count != 1)
        return 2;
    const std::filesystem::path file = std::filesystem::path(args[0]) / "profile1.sav";
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.is_open() || bytes.size() < 4) {
            Mismatch("no profile1.sav of four bytes or more: " + file.string());
            return 1;
        }
    }
    // For 10 bytes this is 3, so bytes 3 to 6 are inverted; the minimum of four keeps it from
    // wrapping below 0.
    const std::size_t middle = bytes.size() / 2 - 2;
    for (std::size_t at = middle; at < middle + 4; ++at)
        bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    return Rewrite(file, bytes) ? 0 : 1;
}
