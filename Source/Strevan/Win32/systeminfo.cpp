/*
 * Fills one process-wide record with facts about the processor, memory, display adapter, system
 * version and time zone. CollectSystemInfo gathers them and GetSystemInfoRecord only hands out the
 * stored result, so the record holds zeroes until the first collection. The helpers leave a field
 * at zero when its source cannot be read. GetWindowsVersion asks the system anew on each call,
 * while GetWindowsVersionName merely maps its answer to text.
 */
#include "Strevan/Win32/systeminfo.h"

#include "Port/w32/registry.h"
#include "Port/w32/sysinfo.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

SystemInfo systemInfo;

// Copies the text, cut to the field's room.
template <std::size_t N> void CopyCut(char (&out)[N], const char* text)
{
    if (!text)
        text = "";
    // At most N - 1 characters are taken, which leaves room for the zero: the 32-byte
    // displayAdapter keeps 31.
    const std::size_t length = strnlen(text, N - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

void ReadProcessorKey(SystemInfo& info)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Hardware\\Description\\System\\CentralProcessor\\0", 0, KEY_READ, &key) != 0)
        return;
    char name[256] = {};
    // One byte is held back so that the zero fill ends the text even if the stored value has no
    // terminator.
    DWORD size = sizeof name - 1;
    if (RegQueryValueExA(key, "ProcessorNameString", nullptr, nullptr, reinterpret_cast<BYTE*>(name), &size) == 0)
        CopyCut(info.processorName, name);
    DWORD megahertz = 0;
    // The query overwrites size with the length it returned, so it must be set again.
    size = sizeof megahertz;
    if (RegQueryValueExA(key, "~MHz", nullptr, nullptr, reinterpret_cast<BYTE*>(&megahertz), &size) == 0)
        info.processorMegahertz = static_cast<int>(megahertz);
    RegCloseKey(key);
}

void ReadDisplayAdapter(SystemInfo& info)
{
    DISPLAY_DEVICEA device{};
    device.cb = sizeof device;
    for (DWORD index = 0; EnumDisplayDevicesA(nullptr, index, &device, 0); ++index) {
        const DWORD wanted = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
        // Both flags must be set, so the first primary adapter on the desktop is used and others
        // are skipped.
        if ((device.StateFlags & wanted) != wanted)
            continue;
        CopyCut(info.displayAdapter, device.DeviceString);
        // Reads hexadecimal fields up to the first mismatch: VEN_1234 gives pciVendor 0x1234, and
        // fields not reached stay zero.
        std::sscanf(device.DeviceID, "PCI\\VEN_%x&DEV_%x&SUBSYS_%x&REV_%x", &info.pciVendor, &info.pciDevice,
                    &info.pciSubsystem, &info.pciRevision);
        return;
    }
}

} // namespace

void CollectSystemInfo(const char* vendor, const std::uint8_t* digest, int digestLength)
{
    systemInfo = SystemInfo{};
    SystemInfo& info = systemInfo;
    CopyCut(info.vendor, vendor);
    if (digest && digestLength > 0)
        std::memcpy(info.digest, digest, digestLength < 20 ? digestLength : 20);

    MEMORYSTATUS memory{};
    GlobalMemoryStatus(&memory);
    // Bytes to megabytes: 536870912 >> 20 is 512.
    info.memoryMegabytes = static_cast<int>(memory.dwTotalPhys >> 20);
    ReadProcessorKey(info);
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    info.processorCount = static_cast<int>(system.dwNumberOfProcessors);
    info.processorArchitecture = system.wProcessorArchitecture;
    info.processorLevel = system.wProcessorLevel;
    info.processorRevision = system.wProcessorRevision;
    ReadDisplayAdapter(info);

    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version))
        CopyCut(info.servicePack, version.szCSDVersion);
    info.windowsVersion = GetWindowsVersion();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC, so UTC+1 gives 3600.
    info.utcOffsetSeconds = local.tm_gmtoff;
}

const SystemInfo& GetSystemInfoRecord() { return systemInfo; }

int GetWindowsVersion()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version))
        return WINDOWS_UNKNOWN;
    const DWORD major = version.dwMajorVersion, minor = version.dwMinorVersion;
    // NT with major 5 and minor 1 is XP; NT 4 matches neither major and falls through to unknown.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (major == 6)
            return WINDOWS_VISTA;
        if (major == 5)
            return minor == 0 ? WINDOWS_2000 : minor == 1 ? WINDOWS_XP : minor == 2 ? WINDOWS_2003 : WINDOWS_UNKNOWN;
    }
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && major == 4)
        return minor == 0 ? WINDOWS_95 : minor == 10 ? WINDOWS_98 : minor == 90 ? WINDOWS_ME : WINDOWS_UNKNOWN;
    return WINDOWS_UNKNOWN;
}

const char* GetWindowsVersionName(int version)
{
    switch (version) {
    case WINDOWS_95: return "Windows 95";
    case WINDOWS_98: return "Windows 98";
    case WINDOWS_ME: return "Windows ME";
    case WINDOWS_XP: return "Windows XP";
    case WINDOWS_2000: return "Windows 2000";
    case WINDOWS_2003: return "Windows Server 2003";
    case WINDOWS_VISTA: return "Windows Vista";
    default: return "Unknown";
    }
}
