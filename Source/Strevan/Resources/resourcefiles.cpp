/*
 * Opens the files of one load or unload. OpenArchive decides whether Open searches the archive,
 * and Open remembers the creator of its stream for Close, so a stream must be closed before the
 * next Open.
 */
#include "Strevan/Resources/resourcefiles.h"

#include "Strevan/Resources/resourceloader.h"

bool ResourceFiles::OpenArchive(const MemPodPool<std::uint8_t>& key, NarrowString& packPath)
{
    packPath.Assign("");
    // Having no archive counts as success, and packOpen_ stays false.
    if (loader_.packFile.count == 0)
        return true;
    loader_.GetPackPath(packPath);
    packOpen_ = pack_.OpenArchive(packPath.data, key.data, static_cast<std::uint32_t>(key.count));
    return packOpen_;
}

void ResourceFiles::CloseArchive()
{
    pack_.CloseArchive();
    packOpen_ = false;
}

IIOStream* ResourceFiles::Open(const char* path)
{
    FilePath filePath(path);
    creator_ = loader_.OpenResourceStream(packOpen_ ? &pack_ : nullptr, &folder_, filePath);
    return creator_ ? creator_->Open(filePath, openForReading) : nullptr;
}

void ResourceFiles::Close(IIOStream* stream)
{
    if (stream)
        creator_->Close(stream);
}
