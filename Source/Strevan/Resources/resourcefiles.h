#pragma once
// Where one load job (or one unload) finds the files of its entries: the media archive
// while it is open, then the media folder. One file is open at a time.
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Resources/filepackstream.h"
#include "Strevan/Resources/filestream.h"

#include <cstdint>

class ResourceLoader;

class ResourceFiles {
public:
    explicit ResourceFiles(ResourceLoader& loader) : loader_(loader) {}
    ResourceFiles(const ResourceFiles&) = delete;
    ResourceFiles& operator=(const ResourceFiles&) = delete;

    // Opens the loader's archive with the key, when the loader names one. False when it
    // names one that does not open; packPath then holds its path.
    bool OpenArchive(const MemPodPool<std::uint8_t>& key, NarrowString& packPath);
    void CloseArchive();

    // The file of a script entry's path opened for reading, or null.
    IIOStream* Open(const char* path);
    // Closes the file through the creator that opened it; nothing for null.
    void Close(IIOStream* stream);

private:
    ResourceLoader& loader_;
    FilePackStream pack_;
    bool packOpen_ = false;
    FileStream folder_;
    IIOStreamCreator* creator_ = nullptr; // of the open file
};
