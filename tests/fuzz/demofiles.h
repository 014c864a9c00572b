#pragma once
// The demo adventure's own files, and bytes handed to a resource loader as a raw resource.
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

// A file under the demo's media folder, whole; empty when missing.
inline std::string DemoMediaFile(const char* path)
{
    std::ifstream file(std::string(DEMO_CONTENT_DIR "/media/") + path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

inline void AddRawResource(ResourceLoader& loader, const char* name, const void* bytes, std::size_t size)
{
    auto* resource = new RawResource(name, static_cast<int>(size));
    if (size > 0)
        std::memcpy(resource->Data(), bytes, size);
    loader.AddResource(resource);
}

} // namespace fuzz
