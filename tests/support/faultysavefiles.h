#pragma once
// Save-store files that fail chosen calls, or stop after a number of calls that change
// the folder, as when the game is killed there: every later call fails and changes
// nothing. A failed write still writes half its bytes, as on a full disk. Nothing is
// synced to the disk: these tests look at what a stop leaves, not at a power cut.
#include "Engine/savefiles.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>

class FaultySaveFiles : public SaveFiles {
public:
    enum class Call { create, write, close, sync, rename, remove };

    // Calls for which this answers true fail; a rename is named by its target.
    std::function<bool(Call, const std::string& fileName)> failing = [](Call, const std::string&) { return false; };
    int stopAfter = INT_MAX;
    int changes = 0; // calls made that could change the folder

    IIOStream* Open(const FilePath& path, std::int32_t mode) override
    {
        return changes < stopAfter ? SaveFiles::Open(path, mode) : nullptr;
    }
    IIOStream* CreateNew(const FilePath& path) override
    {
        return Allow(Call::create, path) ? SaveFiles::CreateNew(path) : nullptr;
    }
    std::int32_t Write(const void* buffer, std::int32_t n) override
    {
        if (changes >= stopAfter)
            return 0;
        return Allow(Call::write, name) ? SaveFiles::Write(buffer, n) : SaveFiles::Write(buffer, n / 2);
    }
    bool Close(IIOStream* stream) override
    {
        const bool allowed = Allow(Call::close, name);
        return SaveFiles::Close(stream) && allowed;
    }
    bool Sync(const FilePath& path) override { return Allow(Call::sync, path); }
    bool RenameOver(const FilePath& from, const FilePath& to) override
    {
        return Allow(Call::rename, to) && std::rename(Slashed(from).c_str(), Slashed(to).c_str()) == 0;
    }
    bool Delete(const FilePath& path) override { return Allow(Call::remove, path) && SaveFiles::Delete(path); }

private:
    static std::string Slashed(const FilePath& path)
    {
        std::string text = path.path.data;
        std::replace(text.begin(), text.end(), '\\', '/');
        return text;
    }

    bool Allow(Call call, const FilePath& path)
    {
        if (changes >= stopAfter || failing(call, path.fileName.data))
            return false;
        ++changes;
        return true;
    }
};
