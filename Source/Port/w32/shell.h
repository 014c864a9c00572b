#pragma once
// Folders: the per-user data folder, folder chains and the current directory. Paths
// may use '\' or '/'; '\' is turned into '/' before the system sees it.
#include "Port/w32/types.h"

constexpr int CSIDL_APPDATA = 26;
constexpr int CSIDL_LOCAL_APPDATA = 28;
constexpr int CSIDL_COMMON_APPDATA = 35;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int MAX_PATH = 260;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);

constexpr int ERROR_SUCCESS = 0;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_FILE_EXISTS = 80;
constexpr int ERROR_BAD_PATHNAME = 161;
constexpr int ERROR_FILENAME_EXCED_RANGE = 206;

// CSIDL_APPDATA and CSIDL_LOCAL_APPDATA: $XDG_DATA_HOME, else $HOME/.local/share
// (made with user-only rights under CSIDL_FLAG_CREATE). CSIDL_COMMON_APPDATA and
// anything else fail. path holds MAX_PATH characters.
HRESULT SHGetFolderPathA(HWND window, int folder, HANDLE token, DWORD flags, char* path);

// mkdir -p with user-only rights: 0 when made, 183 when the folder is there already,
// 3 when a part of the path is not a folder or is missing, 5 when refused, 161 for a
// relative or empty path, 206 for a name too long.
int SHCreateDirectoryExA(HWND window, const char* path, void* security);

// The current directory; the length without terminator, or the size needed (with
// terminator) when it does not fit.
DWORD GetCurrentDirectoryA(DWORD size, char* path);

// Access lists: the data folder is made with user-only rights already, so these
// succeed and change nothing.
constexpr DWORD GENERIC_ALL = 0x10000000;
constexpr int GRANT_ACCESS = 1;
constexpr DWORD SUB_CONTAINERS_AND_OBJECTS_INHERIT = 3;
constexpr int TRUSTEE_IS_NAME = 1;
constexpr int TRUSTEE_IS_WELL_KNOWN_GROUP = 5;
constexpr int SE_FILE_OBJECT = 1;
constexpr DWORD DACL_SECURITY_INFORMATION = 4;

struct TRUSTEE_A {
    void* pMultipleTrustee;
    int MultipleTrusteeOperation;
    int TrusteeForm;
    int TrusteeType;
    char* ptstrName;
};

struct EXPLICIT_ACCESS_A {
    DWORD grfAccessPermissions;
    int grfAccessMode;
    DWORD grfInheritance;
    TRUSTEE_A Trustee;
};

struct ACL;

DWORD SetEntriesInAclA(ULONG_PTR count, EXPLICIT_ACCESS_A* entries, ACL* oldList, ACL** newList);
DWORD SetNamedSecurityInfoA(char* objectName, int objectType, DWORD securityInfo, void* owner, void* group,
                            ACL* dacl, ACL* sacl);
// Frees a list made by SetEntriesInAclA.
void* LocalFree(void* memory);
