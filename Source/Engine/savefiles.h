#pragma once
// The data folder's files as the save store uses them: file streams, plus the two calls
// that make a save last. Tests put their own in its place to fail or stop any call.
#include "Strevan/Resources/filestream.h"

class SaveFiles : public FileStream {
public:
    // Writes the file's data through to the disk.
    virtual bool Sync(const FilePath& path);
    // Renames from over to in one step: an existing target is replaced, never lost.
    virtual bool RenameOver(const FilePath& from, const FilePath& to);
};
