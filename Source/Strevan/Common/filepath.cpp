/*
 * Splits a path in two steps: SplitDirectory fills the file name, and SplitExtension then works on
 * that file name, so it has to run second. "Data/a.tar.gz" gives directory "Data\", file name
 * "a.tar.gz", base name "a.tar" and extension "gz".
 */
#include "Strevan/Common/filepath.h"

FilePath::FilePath(const char* text) : path(text)
{
    SplitDirectory();
    SplitExtension();
}

void FilePath::SplitDirectory()
{
    directory.Assign("");
    fileName.Assign("");
    for (std::int32_t i = 0; i < path.count; ++i)
        if (path.data[i] == '/')
            path.data[i] = '\\';
    std::int32_t i = path.count - 1;
    // A ':' also ends the directory, so "C:a.txt" splits into "C:" and "a.txt".
    while (i >= 0 && path.data[i] != '\\' && path.data[i] != ':')
        --i;
    if (i < 0) {
        fileName.Assign(path);
        return;
    }
    directory.Assign(path);
    directory.SetLength(i + 1);
    fileName.Assign(path.data + i + 1);
}

void FilePath::SplitExtension()
{
    extension.Assign("");
    baseName.Assign("");
    std::int32_t i = fileName.count - 1;
    while (i >= 0 && fileName.data[i] != '.')
        --i;
    // Without a dot the whole name is the base name; ".cfg" has an empty base name and extension
    // "cfg".
    if (i < 0) {
        baseName.Assign(fileName);
        return;
    }
    baseName.Assign(fileName);
    baseName.SetLength(i);
    extension.Assign(fileName.data + i + 1);
}

void FilePath::SetDirectory(const char* text)
{
    directory.Assign(text);
    const char last = directory.count > 0 ? directory.data[directory.count - 1] : 0;
    if (directory.count > 0 && last != '\\' && last != '/')
        directory.PushBack('\\');
    path.AssignJoined({directory.data, directory.count}, {fileName.data, fileName.count});
}
