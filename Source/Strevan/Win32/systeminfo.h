#pragma once
// Facts about the machine, gathered once at start-up and printed by the crash text.
#include <cstdint>

struct SystemInfo {
    char vendor[64];              // "VID"
    std::uint8_t digest[20];      // the executable's digest, "Signature"
    int memoryMegabytes;
    char processorName[64];
    int processorMegahertz;
    int processorCount;
    int processorArchitecture;   // the first field of the system-info record
    int processorLevel;
    int processorRevision;
    char displayAdapter[32];
    unsigned pciVendor, pciDevice, pciSubsystem, pciRevision;
    // The system's name and version text (the OS line) and the local time's offset
    // from UTC, read here because the crash path may not ask the system.
    int windowsVersion;
    char servicePack[128];
    long utcOffsetSeconds;
};

enum WindowsVersion { WINDOWS_UNKNOWN, WINDOWS_95, WINDOWS_98, WINDOWS_ME, WINDOWS_2000, WINDOWS_XP, WINDOWS_2003, WINDOWS_VISTA };

// Zeroes the process's record and fills it; a digest longer than 20 bytes is cut.
void CollectSystemInfo(const char* vendor, const std::uint8_t* digest, int digestLength);
const SystemInfo& GetSystemInfoRecord();

int GetWindowsVersion();
// "Windows 95" … "Windows Vista", or "Unknown".
const char* GetWindowsVersionName(int version);
