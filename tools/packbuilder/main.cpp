// packbuilder: makes the media archive from a media tree, lists it, or unpacks it.
#include "packtool.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr const char* usage =
    "usage: packbuilder build <media folder> <archive> [level 0-9, default 9]\n"
    "       packbuilder list <archive>\n"
    "       packbuilder extract <archive> <folder>\n";

int Fail(const std::string& error)
{
    std::cerr << "packbuilder: " << error << '\n';
    return 1;
}

// The range is checked by the build.
bool ParseLevel(const char* text, int& level)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use, so *end tells "9x" from "9". Empty text
    // needs its own test, because end then rests on the terminator. The bounds only keep the value
    // well inside an int.
    if (*text == 0 || *end != 0 || value < -1 || value > 99)
        return false;
    level = static_cast<int>(value);
    return true;
}

} // namespace

// Returns 0 for success, 1 for a failed job and 2 for a wrong call.
int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    int level = 9;
    // A level that does not parse makes the whole condition false, so control falls through to the
    // usage text.
    if (mode == "build" && (argc == 4 || (argc == 5 && ParseLevel(argv[4], level)))) {
        const std::string error = BuildPack(argv[2], argv[3], level);
        return error.empty() ? 0 : Fail(error);
    }
    if (mode == "list" && argc == 3) {
        const std::string error = ListPack(argv[2], std::cout);
        return error.empty() ? 0 : Fail(error);
    }
    if (mode == "extract" && argc == 4) {
        const ExtractResult result = ExtractPack(argv[2], argv[3], std::cerr);
        if (!result.error.empty())
            return Fail(result.error);
        std::cout << result.written << " written, " << result.skipped << " skipped\n";
        // A skipped entry gives status 1 even though the others were written, so that scripts
        // notice.
        return result.skipped == 0 ? 0 : 1;
    }
    std::cerr << usage;
    return 2;
}
