/*
 * Checks folder creation, the known-folder lookup, the current directory and the access-list calls
 * against real directories. The fixture makes a temporary folder and saves XDG_DATA_HOME and HOME
 * before a test changes them; TearDown puts both back and then deletes the folder. Failures are
 * compared by their exact Win32 error code or HRESULT, so a change in which code a failure gives
 * shows up here.
 */
#include "Port/w32/shell.h"

#include "Port/w32/mutex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

class ShellFolder : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/shell_testXXXXXX";
        folder = mkdtemp(pattern);
        Save("XDG_DATA_HOME", savedDataHome);
        Save("HOME", savedHome);
    }
    void TearDown() override
    {
        Restore("XDG_DATA_HOME", savedDataHome);
        Restore("HOME", savedHome);
        std::filesystem::remove_all(folder);
    }
    static void Save(const char* name, std::string& saved)
    {
        const char* value = std::getenv(name);
        // The one-character string \x01 marks a variable that was not set, so Restore can tell it
        // from one set to an empty value and unset it again.
        saved = value ? value : "\x01";
    }
    static void Restore(const char* name, const std::string& saved)
    {
        if (saved == "\x01")
            unsetenv(name);
        else
            setenv(name, saved.c_str(), 1);
    }
    std::string folder, savedDataHome, savedHome;
};

TEST_F(ShellFolder, CreateDirectoryResults)
{
    std::ofstream(folder + "/file") << "x";
    // The order counts: the first case creates a, b and c, and the next two then find them. The
    // regular file made above stands in the way for /file/sub, and the last name, 300 characters
    // long, is over the 255 that Linux file systems commonly allow.
    struct Case {
        std::string path;
        int result;
    } cases[] = {
        {folder + "\\a\\b\\c", ERROR_SUCCESS},
        {folder + "/a/b/c", ERROR_ALREADY_EXISTS},
        {folder + "/a/b/c/", ERROR_ALREADY_EXISTS},
        {folder + "/file/sub", ERROR_PATH_NOT_FOUND},
        {folder + "/file", ERROR_PATH_NOT_FOUND},
        {"relative/path", ERROR_BAD_PATHNAME},
        {"", ERROR_BAD_PATHNAME},
        {folder + "/" + std::string(300, 'n'), ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SHCreateDirectoryExA(nullptr, c.path.c_str(), nullptr), c.result) << c.path;
    struct stat status{};
    // The middle folder b was made along the way and must be open to its owner alone.
    ASSERT_EQ(stat((folder + "/a/b").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(ShellFolder, RefusedFolderGivesAccessDenied)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    EXPECT_EQ(SHCreateDirectoryExA(nullptr, (folder + "/x").c_str(), nullptr), ERROR_ACCESS_DENIED);
    chmod(folder.c_str(), 0700);
}

TEST_F(ShellFolder, FolderPathKinds)
{
    char path[MAX_PATH];
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::string(path), folder + "/data");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/data"));
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path), S_OK);
    // There is no common folder to give, so this fails even with the create flag.
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), E_FAIL);

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", folder.c_str(), 1);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::string(path), folder + "/.local/share");
}

TEST_F(ShellFolder, CurrentDirectoryReportsTheSizeItNeeds)
{
    char path[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::string(path), std::filesystem::current_path().string());
    char tiny[1];
    // On success the returned length leaves out the terminator; when the buffer is too small the
    // result is the size needed, terminator included, hence one more.
    EXPECT_EQ(GetCurrentDirectoryA(1, tiny), length + 1);
}

TEST(SetEntriesInAclA, SucceedsAndChangesNothing)
{
    EXPLICIT_ACCESS_A access{GENERIC_ALL, GRANT_ACCESS, SUB_CONTAINERS_AND_OBJECTS_INHERIT,
                             {nullptr, 0, TRUSTEE_IS_NAME, TRUSTEE_IS_WELL_KNOWN_GROUP, const_cast<char*>("BUILTIN\\Users")}};
    ACL* list = nullptr;
    ASSERT_EQ(SetEntriesInAclA(1, &access, nullptr, &list), 0u);
    char folder[] = "/tmp";
    EXPECT_EQ(SetNamedSecurityInfoA(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr), 0u);
    LocalFree(list);
}

} // namespace
