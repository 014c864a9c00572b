/*
 * Runs FileStream against real files in a temporary folder and checks its results through
 * TempFolder's own reading and writing, so that a fault in the stream cannot hide itself. A
 * FileStream is both the opener and the stream it returns, and holds one file at a time. The tests
 * therefore close it before opening the next path or before reading the written bytes back.
 * Between them they cover what each way of opening may create or empty, which calls a mode
 * permits, how positions move and when the file is released.
 */
#include "Strevan/Resources/filestream.h"

#include "support/streambytes.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <string>

namespace {

FilePath PathOf(const std::filesystem::path& path) { return FilePath(path.c_str()); }

// Counts entries of Linux's per-process descriptor folder. The total includes ".", ".." and the
// descriptor opendir itself holds, so only the difference between two calls has a meaning.
int OpenDescriptors()
{
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    while (readdir(fds))
        ++count;
    closedir(fds);
    return count;
}

TEST(FileStream, OpenCreateAndExistsOnDisk)
{
    TempFolder folder;
    folder.Write("old.txt", "old bytes");
    std::filesystem::create_directory(folder / "dir");

    FileStream files;
    EXPECT_EQ(files.GetSize(), 0); // nothing open
    EXPECT_FALSE(files.IsOpen());

    // A missing file.
    EXPECT_EQ(files.Open(PathOf(folder / "missing"), openForReading), nullptr);
    EXPECT_EQ(files.handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(files.Exists(PathOf(folder / "missing")));

    // An existing file: CreateNew refuses it, Create empties it.
    EXPECT_EQ(files.CreateNew(PathOf(folder / "old.txt")), nullptr);
    EXPECT_EQ(TempFolder::Read(folder / "old.txt"), "old bytes");
    IIOStream* created = files.Create(PathOf(folder / "old.txt"));
    ASSERT_EQ(created, static_cast<IIOStream*>(&files));
    // Size 0 shows that Create emptied the nine bytes CreateNew had left alone.
    EXPECT_EQ(created->GetSize(), 0);
    EXPECT_TRUE(created->CanRead() && created->CanWrite());
    EXPECT_TRUE(files.Close(created));

    // A missing folder chain is made by CreateNew, not by Open.
    EXPECT_EQ(files.Open(PathOf(folder / "a/b/new.txt"), openForReadingAndWriting), nullptr);
    IIOStream* fresh = files.CreateNew(PathOf(folder / "a/b/new.txt"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Write("hello", 5), 5);
    // Null stands for whatever this object has open. The file is closed before its content is read
    // back from disk.
    EXPECT_TRUE(files.Close(nullptr));
    EXPECT_EQ(TempFolder::Read(folder / "a/b/new.txt"), "hello");

    // A folder exists but does not open.
    EXPECT_TRUE(files.Exists(PathOf(folder / "dir")));
    // On Linux a plain read-only open of a folder succeeds, so the refusal has to come from the
    // stream.
    EXPECT_EQ(files.Open(PathOf(folder / "dir"), openForReading), nullptr);
    EXPECT_FALSE(files.IsOpen());

    // A path written with '\' reaches the same file.
    std::string windowsPath = (folder / "a/b/new.txt").string();
    // Replaces the separators of the whole path, the leading one included.
    for (char& c : windowsPath)
        if (c == '/')
            c = '\\';
    IIOStream* opened = files.Open(FilePath(windowsPath.c_str()), openForReading);
    ASSERT_NE(opened, nullptr);
    // The name stays as the caller wrote it, although the file was reached through the converted
    // path.
    EXPECT_STREQ(opened->GetName(), windowsPath.c_str());
    EXPECT_EQ(ReadAll(*opened), "hello");
    EXPECT_TRUE(files.Close(opened));
}

TEST(FileStream, CloseOnlyClosesItsOwnStream)
{
    TempFolder folder;
    folder.Write("one", "1");
    // Two objects on the same file, so Close must go by the stream's identity and not by its path.
    FileStream mine, other;
    ASSERT_NE(mine.Open(PathOf(folder / "one"), openForReading), nullptr);
    ASSERT_NE(other.Open(PathOf(folder / "one"), openForReading), nullptr);
    EXPECT_FALSE(mine.Close(&other));
    EXPECT_TRUE(mine.IsOpen());
    EXPECT_TRUE(other.IsOpen());
    EXPECT_TRUE(mine.Close(&mine));
    EXPECT_FALSE(mine.Close(nullptr)); // nothing left to close
    EXPECT_TRUE(other.Close(nullptr));
}

TEST(FileStream, ModesDecideReadingAndWriting)
{
    TempFolder folder;
    folder.Write("f", "abc");
    FileStream files;
    char byte = 0;
    ASSERT_NE(files.Open(PathOf(folder / "f"), openForReading), nullptr);
    EXPECT_TRUE(files.CanRead());
    EXPECT_FALSE(files.CanWrite());
    EXPECT_EQ(files.Write("x", 1), 0);
    EXPECT_EQ(files.Read(&byte, 1), 1);
    files.Close(nullptr);

    // Opening for writing keeps the old content: one byte written at the start turns "abc" into
    // "xbc".
    ASSERT_NE(files.Open(PathOf(folder / "f"), openForWriting), nullptr);
    EXPECT_EQ(files.Read(&byte, 1), 0);
    EXPECT_EQ(files.Write("x", 1), 1);
    files.Close(nullptr);
    EXPECT_EQ(TempFolder::Read(folder / "f"), "xbc");
}

TEST(FileStream, SeekSizeAndPosition)
{
    TempFolder folder;
    FileStream files;
    ASSERT_NE(files.Create(PathOf(folder / "f")), nullptr);
    files.Write("0123456789", 10);
    EXPECT_EQ(files.GetPosition(), 10);
    EXPECT_EQ(files.Seek(4, seekFromStart), 4);
    EXPECT_EQ(files.Seek(-2, seekFromPosition), 2);
    // Unlike a pack entry, a file does not hold the position inside its size: 10 + 3 gives 13.
    EXPECT_EQ(files.Seek(3, seekFromEnd), 13); // adds to the size, as the system call does
    EXPECT_EQ(files.Seek(1, 7), 1);            // any other origin counts from the start
    EXPECT_FALSE(files.IsEnd());

    // The position was 1 before the cut and is 0 after it, and the first four bytes survive.
    EXPECT_EQ(files.SetSize(4), 0);
    EXPECT_EQ(files.GetSize(), 4);
    EXPECT_EQ(files.GetPosition(), 0);
    EXPECT_EQ(ReadAll(files), "0123");
    EXPECT_TRUE(files.IsEnd());
    files.Close(nullptr);
}

TEST(FileStream, DeleteAndRenameKeepAnExistingTarget)
{
    TempFolder folder;
    folder.Write("a", "A");
    folder.Write("b", "B");
    FileStream files;
    // POSIX rename replaces an existing target silently, so keeping "b" takes a check beyond the
    // plain call.
    EXPECT_FALSE(files.Rename(PathOf(folder / "a"), PathOf(folder / "b")));
    EXPECT_EQ(TempFolder::Read(folder / "b"), "B");
    EXPECT_TRUE(files.Rename(PathOf(folder / "a"), PathOf(folder / "c")));
    EXPECT_FALSE(files.Exists(PathOf(folder / "a")));
    EXPECT_TRUE(files.Delete(PathOf(folder / "c")));
    EXPECT_FALSE(files.Delete(PathOf(folder / "c")));
}

TEST(FileStream, DestructorClosesAFileStillOpen)
{
    TempFolder folder;
    folder.Write("f", "x");
    // Taken after the file is written and before the inner scope, so that the stream under test is
    // the one thing that can change the count.
    const int before = OpenDescriptors();
    {
        FileStream files;
        ASSERT_NE(files.Open(PathOf(folder / "f"), openForReading), nullptr);
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
