/*
 * Turns backslashes into slashes in a copy; the path must not be null.
 */
#include "Port/w32/nativepath.h"

namespace port {

std::string NativePath(const char* path)
{
    std::string native = path;
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

} // namespace port
