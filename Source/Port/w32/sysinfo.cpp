/*
 * Answers Windows-style questions about the machine from uname, sysconf, /proc and /sys. Memory
 * and processor figures pass through ReadProcValue, which finds one key in a text file; the small
 * helpers turn its text into numbers and give 0 when the file or key is missing, so the callers
 * carry on with zeros instead of failing. The adapter text is shared state: SetDisplayAdapterText
 * writes it and EnumDisplayDevicesA reads it, both under adapterLock.
 */
#include "Port/w32/sysinfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

std::mutex adapterLock;
char adapterText[128] = "OpenGL";

std::size_t ProcKilobytes(const char* key)
{
    char value[64];
    if (!port::ReadProcValue("/proc/meminfo", key, value, sizeof value))
        return 0;
    // strtoull stops at the space before the unit, so "16384 kB" gives 16384 x 1024 = 16777216
    // bytes.
    return static_cast<std::size_t>(std::strtoull(value, nullptr, 10)) * 1024;
}

int CpuInfoNumber(const char* key)
{
    char value[64];
    return port::ReadProcValue("/proc/cpuinfo", key, value, sizeof value) ? std::atoi(value) : 0;
}

unsigned long SysfsNumber(const char* name)
{
    char path[128];
    std::snprintf(path, sizeof path, "/sys/class/drm/card0/device/%s", name);
    FILE* file = std::fopen(path, "r");
    if (!file)
        return 0;
    unsigned long number = 0;
    // %lx accepts a 0x prefix: "0x1234" is read as 0x1234, which EnumDisplayDevicesA prints as
    // 1234.
    if (std::fscanf(file, "%lx", &number) != 1)
        number = 0;
    std::fclose(file);
    return number;
}

} // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info)
{
    utsname name{};
    uname(&name);
    unsigned major = 0, minor = 0, build = 0;
    // Parts that do not parse keep their 0: release "6.8-rc1" gives 6, 8 and build 0.
    std::sscanf(name.release, "%u.%u.%u", &major, &minor, &build);
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = VER_PLATFORM_WIN32s;
    // 63 characters, a space, 63 more and the terminator fill the 128 bytes exactly.
    std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "%.63s %.63s", name.sysname, name.release);
    return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status)
{
    *status = MEMORYSTATUS{};
    status->dwLength = sizeof *status;
    status->dwTotalPhys = ProcKilobytes("MemTotal");
    status->dwAvailPhys = ProcKilobytes("MemAvailable");
    status->dwTotalPageFile = ProcKilobytes("SwapTotal");
    status->dwAvailPageFile = ProcKilobytes("SwapFree");
    // Skipped for a zero total, which would divide by zero. With 16000 total and 4000 available
    // the load is 100 - 25 = 75 percent.
    if (status->dwTotalPhys)
        status->dwMemoryLoad = static_cast<DWORD>(100 - status->dwAvailPhys * 100 / status->dwTotalPhys);
}

void GetSystemInfo(SYSTEM_INFO* info)
{
    *info = SYSTEM_INFO{};
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    info->dwAllocationGranularity = 65536;
    info->dwNumberOfProcessors = static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN));
    info->wProcessorLevel = static_cast<WORD>(CpuInfoNumber("cpu family"));
    // Model 85 with stepping 7 gives 85 x 256 + 7 = 21767, or 0x5507.
    info->wProcessorRevision = static_cast<WORD>(CpuInfoNumber("model") * 256 + CpuInfoNumber("stepping"));
}

BOOL EnumDisplayDevicesA(const char*, DWORD index, DISPLAY_DEVICEA* info, DWORD)
{
    if (index != 0)
        return FALSE;
    const DWORD size = info->cb;
    *info = DISPLAY_DEVICEA{};
    info->cb = size;
    std::snprintf(info->DeviceName, sizeof info->DeviceName, "\\\\.\\DISPLAY1");
    {
        std::lock_guard hold(adapterLock);
        std::snprintf(info->DeviceString, sizeof info->DeviceString, "%s", adapterText);
    }
    info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    std::snprintf(info->DeviceID, sizeof info->DeviceID, "PCI\\VEN_%04lX&DEV_%04lX&SUBSYS_%04lX%04lX&REV_%02lX",
                  SysfsNumber("vendor"), SysfsNumber("device"), SysfsNumber("subsystem_device"),
                  SysfsNumber("subsystem_vendor"), SysfsNumber("revision"));
    return TRUE;
}

namespace port {

void SetDisplayAdapterText(const char* text)
{
    std::lock_guard hold(adapterLock);
    std::snprintf(adapterText, sizeof adapterText, "%s", text ? text : "");
}

bool ReadProcValue(const char* file, const char* key, char* value, std::size_t capacity)
{
    FILE* stream = std::fopen(file, "r");
    if (!stream)
        return false;
    const std::size_t keyLength = std::strlen(key);
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, stream)) {
        if (std::strncmp(line, key, keyLength) != 0)
            continue;
        const char* rest = line + keyLength;
        while (*rest == ' ' || *rest == '\t')
            ++rest;
        // Passes over longer keys with the same beginning: in a search for "model", the line
        // "model name : ..." has 'n' here, not ':'.
        if (*rest != ':')
            continue;
        ++rest;
        while (*rest == ' ' || *rest == '\t')
            ++rest;
        std::size_t length = std::strcspn(rest, "\n");
        // capacity must be at least 1, since one byte is kept for the terminator; with 64, a value
        // of 80 characters is cut to 63.
        if (length >= capacity)
            length = capacity - 1;
        std::memcpy(value, rest, length);
        value[length] = 0;
        found = true;
    }
    std::fclose(stream);
    return found;
}

} // namespace port
