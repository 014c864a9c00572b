#pragma once
// A folder of the fuzz run's own, for the targets that read files by path (the archive,
// the save store); in memory when it can be, where the store's flushes to disk cost
// nothing.
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

namespace fuzz {

// Made in memory under /dev/shm when the system has it, else under the temporary
// folder; removed with what it holds when the run ends.
class OwnedFolder {
public:
    OwnedFolder()
    {
        std::error_code error;
        const std::filesystem::path memory("/dev/shm");
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        path_ = base / ("orvendel-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path_);
    }
    ~OwnedFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    OwnedFolder(const OwnedFolder&) = delete;
    OwnedFolder& operator=(const OwnedFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& ScratchFolder()
{
    static const OwnedFolder folder;
    return folder.Path();
}

inline void WriteScratchFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace fuzz
