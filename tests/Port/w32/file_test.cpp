/*
 * Runs the file calls on real files in a temporary folder. Paths go in with backslashes, as the
 * game writes them, and the outcome is read back through native paths. GetLastError is asked right
 * after a failing call, before another call can change it, and handles are closed before the
 * contents are compared.
 */
#include "Port/w32/file.h"

#include "Port/w32/mutex.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string Native(const TempFolder& folder, const std::string& relative) { return (folder / relative).string(); }

// The path as the game writes it, with '\' between folders.
std::string Windows(const TempFolder& folder, const std::string& relative)
{
    // The whole path is converted, the temporary folder's part included: /tmp/x/file becomes
    // \tmp\x\file.
    std::string path = Native(folder, relative);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

TEST(CreateFileA, AccessDecidesWhatTheHandleMayDo)
{
    TempFolder folder;
    folder.Write("file", "abc");
    struct Case {
        DWORD access;
        bool reads;
        bool writes;
    } cases[] = {
        {GENERIC_READ, true, false},
        {GENERIC_WRITE, false, true},
        {GENERIC_READ | GENERIC_WRITE, true, true},
        {0, false, false},
    };
    for (const Case& c : cases) {
        HANDLE file = CreateFileA(Windows(folder, "file").c_str(), c.access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // The open succeeds even with access 0; it is the later read or write that gets refused.
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.access;
        char byte = 0;
        DWORD count = 0;
        // A BOOL is true for any nonzero value, so it is turned into a bool before it is compared
        // with the table.
        EXPECT_EQ(ReadFile(file, &byte, 1, &count, nullptr) != FALSE, c.reads) << c.access;
        if (!c.reads) {
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        }
        EXPECT_EQ(WriteFile(file, "x", 1, &count, nullptr) != FALSE, c.writes) << c.access;
        if (!c.writes) {
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        }
        EXPECT_TRUE(CloseHandle(file));
    }
}

TEST(CreateFileA, DispositionsAndFolders)
{
    TempFolder folder;
    folder.Write("old", "abc");
    std::filesystem::create_directory(folder / "dir");
    const std::string old = Windows(folder, "old");
    const DWORD readWrite = GENERIC_READ | GENERIC_WRITE;

    // The file exists, which CREATE_NEW does not accept; 80 is ERROR_FILE_EXISTS, not the
    // ERROR_ALREADY_EXISTS that MoveFileA gives.
    EXPECT_EQ(CreateFileA(old.c_str(), readWrite, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 80u);
    EXPECT_EQ(CreateFileA(Windows(folder, "missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 2u);
    // Linux itself lets a folder be opened for reading, though not for writing, so the read-only
    // case needs a refusal of its own to give the same error as the others.
    for (DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}, readWrite}) {
        EXPECT_EQ(CreateFileA(Windows(folder, "dir").c_str(), access, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }

    HANDLE file = CreateFileA(old.c_str(), readWrite, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file held three bytes, so a size of 0 shows that CREATE_ALWAYS emptied it.
    EXPECT_EQ(GetFileSize(file, nullptr), 0u);
    EXPECT_TRUE(CloseHandle(file));
    // A handle already closed is reported as invalid.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(SetFilePointer, MovesFromEachOriginAndRefusesNegativePositions)
{
    TempFolder folder;
    folder.Write("ten", "0123456789");
    HANDLE file = CreateFileA(Windows(folder, "ten").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_CURRENT), 3u);
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_END), 12u); // adds to the size
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    // Moving by 0 from the current position just reads it: the refused seek to 10 - 20 = -10 left
    // it at 12.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 12u);
    // Carries the upper 32 bits of the distance in and those of the new position out. Here the
    // target is 2^32 + 5, which comes back as 5 with high still 1.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 5, &high, FILE_BEGIN), 5u);
    EXPECT_EQ(high, 1);
    // Back to plain 5 before SetEndOfFile, which cuts at the current position; with high left at 1
    // it would stretch the file past 4 GB.
    high = 0;
    EXPECT_EQ(SetFilePointer(file, 5, &high, FILE_BEGIN), 5u);

    // Cut at 5, then extend to 8 with zeros.
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    SetFilePointer(file, 8, nullptr, FILE_BEGIN);
    EXPECT_TRUE(SetEndOfFile(file));
    // Starts at 7, so the 0 below must have been written by the call.
    DWORD high32 = 7;
    EXPECT_EQ(GetFileSize(file, &high32), 8u);
    EXPECT_EQ(high32, 0u);
    EXPECT_TRUE(CloseHandle(file));
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte.
    EXPECT_EQ(TempFolder::Read(folder / "ten"), std::string("01234\0\0\0", 8));
}

TEST(MoveFileA, NeverReplacesTheTarget)
{
    TempFolder folder;
    folder.Write("a", "first");
    folder.Write("b", "second");
    // A plain POSIX rename would replace b without a word, so the contents of both files are
    // checked after the refusal.
    EXPECT_FALSE(MoveFileA(Windows(folder, "a").c_str(), Windows(folder, "b").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(TempFolder::Read(folder / "a"), "first");
    EXPECT_EQ(TempFolder::Read(folder / "b"), "second");

    EXPECT_TRUE(MoveFileA(Windows(folder, "a").c_str(), Windows(folder, "c").c_str()));
    EXPECT_EQ(TempFolder::Read(folder / "c"), "first");
    // The move to c took a away, so this fails with 2, file not found, although the target is
    // free.
    EXPECT_FALSE(MoveFileA(Windows(folder, "a").c_str(), Windows(folder, "d").c_str()));
    EXPECT_EQ(GetLastError(), 2u);
}

TEST(RenameReplacing, ReplacesTheTargetInOneStep)
{
    TempFolder folder;
    folder.Write("a.tmp", "new");
    folder.Write("a", "old");
    // Unlike with MoveFileA, an existing target is no error here.
    EXPECT_TRUE(port::RenameReplacing(Windows(folder, "a.tmp").c_str(), Windows(folder, "a").c_str()));
    EXPECT_EQ(TempFolder::Read(folder / "a"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "a.tmp"));

    // A missing source must fail without harm to the target, which still holds "new" afterwards.
    EXPECT_FALSE(port::RenameReplacing(Windows(folder, "gone").c_str(), Windows(folder, "a").c_str()));
    EXPECT_EQ(GetLastError(), 2u);
    EXPECT_EQ(TempFolder::Read(folder / "a"), "new");
}

TEST(SyncFile, FilesSyncMissingOnesFail)
{
    TempFolder folder;
    folder.Write("a", "bytes");
    EXPECT_TRUE(port::SyncFile(Windows(folder, "a").c_str()));
    EXPECT_FALSE(port::SyncFile(Windows(folder, "none").c_str()));
    EXPECT_EQ(GetLastError(), 2u);
}

TEST(GetFileAttributesA, FoldersFilesAndNothing)
{
    TempFolder folder;
    // Writing the file also makes the folder sub, which the checks below rely on.
    folder.Write("sub/file", "x");
    EXPECT_EQ(GetFileAttributesA(Windows(folder, "sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(Windows(folder, "sub/file").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(Windows(folder, "none").c_str()), INVALID_FILE_ATTRIBUTES);

    // Folders are refused with access denied, so sub and the file in it are still there for the
    // next deletion.
    EXPECT_FALSE(DeleteFileA(Windows(folder, "sub").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DeleteFileA(Windows(folder, "sub/file").c_str()));
    EXPECT_EQ(GetFileAttributesA(Windows(folder, "sub/file").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(DeleteFileA(Windows(folder, "sub/file").c_str()));
}

} // namespace
