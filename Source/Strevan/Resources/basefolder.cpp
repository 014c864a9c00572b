/*
 * Splits the path at either slash and refuses it at the first part that is exactly two dots, so
 * "a/../b" is refused while "a..b" passes.
 */
#include "Strevan/Resources/basefolder.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

bool LeavesFolder(std::string_view path)
{
    if (path.find(':') != std::string_view::npos || (!path.empty() && IsSeparator(path.front())))
        return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}
