#pragma once
// What the crash text tells about the machine: system version, memory, processors
// and the display adapter.
#include "Port/w32/types.h"

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};

// Not Windows: platform VER_PLATFORM_WIN32s, versions from the kernel release, and
// szCSDVersion "<system name> <release>" (uname).
BOOL GetVersionExA(OSVERSIONINFOA* info);

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};

// From /proc/meminfo; fields it cannot tell stay 0.
void GlobalMemoryStatus(MEMORYSTATUS* status);

constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    void* lpMinimumApplicationAddress;
    void* lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};

// Architecture 9; level = the processor family, revision = model x 256 + stepping
// (/proc/cpuinfo).
void GetSystemInfo(SYSTEM_INFO* info);

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x1;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x4;

struct DISPLAY_DEVICEA {
    DWORD cb;
    char DeviceName[32];
    char DeviceString[128];
    DWORD StateFlags;
    char DeviceID[128];
    char DeviceKey[128];
};

// One device, index 0, attached and primary: DeviceString is the text the graphics
// layer reported (SetDisplayAdapterText), DeviceID "PCI\VEN_…&DEV_…&SUBSYS_…&REV_…"
// from /sys/class/drm/card0/device.
BOOL EnumDisplayDevicesA(const char* device, DWORD index, DISPLAY_DEVICEA* info, DWORD flags);

namespace port {

// The graphics layer names the renderer it drives (at most 127 characters kept).
void SetDisplayAdapterText(const char* text);

// The value of "key : value" in a /proc text file (first match), at most capacity - 1
// characters; false when the key is not there.
bool ReadProcValue(const char* file, const char* key, char* value, std::size_t capacity);

} // namespace port
