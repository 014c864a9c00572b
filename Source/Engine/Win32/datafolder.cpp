/*
 * Chooses and creates the folder for saves, logs and crash text. Three system folders are tried in
 * turn, and the first in which the game's own folder exists or can be made wins. When all fail,
 * the current directory serves instead.
 */
#include "Engine/Win32/gameprocess.h"

#include "Port/w32/environment.h"
#include "Port/w32/mutex.h" // ERROR_ALREADY_EXISTS
#include "Port/w32/nativepath.h"
#include "Port/w32/shell.h"
#include "Strevan/Common/exception.h"

#include <cstring>

namespace {

// In order of preference: the user's roaming data, the data shared by all users, the user's local
// data.
constexpr int folderKinds[] = {CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA};

// A name that becomes one folder of the path must not climb out of it or split.
bool IsFolderName(const char* name, const char* what)
{
    // A name such as "a/b" or ".." is refused, while "a..b" passes.
    if (std::strpbrk(name, "/\\:") == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        return true;
    DebugPrint("FindDataFolder: the %s \"%s\" is not a folder name\n", what, name);
    return false;
}

bool IsAccepted(int result)
{
    // A folder left by an earlier run is as good as a new one.
    return result == ERROR_SUCCESS || result == ERROR_FILE_EXISTS || result == static_cast<int>(ERROR_ALREADY_EXISTS);
}

// The folder is opened to every user of the machine: a grant that the folder and all
// below it inherit.
void GrantUsersAccess(const NarrowString& folder)
{
    EXPLICIT_ACCESS_A access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = const_cast<char*>("BUILTIN\\Users");
    ACL* list = nullptr;
    if (SetEntriesInAclA(1, &access, nullptr, &list) != ERROR_SUCCESS)
        return;
    SetNamedSecurityInfoA(folder.data, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
    // SetEntriesInAclA allocated the list, so it is released here once the folder has it.
    LocalFree(list);
}

} // namespace

void GameProcess::FindDataFolder(const char* vendorName, const char* shortTitle, NarrowString& out)
{
    const bool namesAreSafe = IsFolderName(vendorName, "vendor name") && IsFolderName(shortTitle, "short title");
    out.Assign("");
    for (const int kind : folderKinds) {
        char base[MAX_PATH];
        if (SHGetFolderPathA(nullptr, kind | CSIDL_FLAG_CREATE, nullptr, 0, base) < 0)
            continue;
        NarrowString candidate;
        candidate.Format("%s\\Lumenway\\%s\\%s", base, vendorName, shortTitle);
        // This result stands when the path is too long: 259 characters still fit MAX_PATH with
        // their terminator, 260 do not.
        int result = ERROR_FILENAME_EXCED_RANGE;
        // Refused names fail for every folder kind, which leads to the current directory below.
        if (!namesAreSafe)
            result = ERROR_BAD_PATHNAME;
        else if (candidate.count > 0 && candidate.count < MAX_PATH)
            result = SHCreateDirectoryExA(nullptr, candidate.data, nullptr);
        if (IsAccepted(result)) {
            // The closing backslash lets callers append a bare file name, as Run does for
            // debug.log.
            out.Format("%s\\", candidate.data);
            break;
        }
    }
    if (out.count == 0) {
        char current[MAX_PATH] = "";
        GetCurrentDirectoryA(MAX_PATH, current);
        out.Format("%s\\", current);
    }
    GrantUsersAccess(out);
    port::SetCrashFolder(port::NativePath(out.data).c_str());
}
