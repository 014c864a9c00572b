/*
 * Passes both calls on to the port layer with the raw path data.
 */
#include "Engine/savefiles.h"

bool SaveFiles::Sync(const FilePath& path) { return port::SyncFile(path.path.data); }

bool SaveFiles::RenameOver(const FilePath& from, const FilePath& to)
{
    return port::RenameReplacing(from.path.data, to.path.data);
}
