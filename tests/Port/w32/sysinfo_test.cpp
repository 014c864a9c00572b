/*
 * Checks what the port answers when a program asks Windows about the machine, and two small calls
 * for messages and sounds. Processor and memory facts come from the running system, so they are
 * checked by bounds and by agreement between fields. The adapter name and the SDL drivers are set
 * by the test first, which makes the answers that depend on them fixed.
 */
#include "Port/w32/messagebox.h"
#include "Port/w32/playsound.h"
#include "Port/w32/registry.h"
#include "Port/w32/sysinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(GetVersionExA, IsNotWindowsAndNamesTheKernel)
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32s);
    EXPECT_EQ(std::strncmp(info.szCSDVersion, "Linux ", 6), 0) << info.szCSDVersion;
}

TEST(GetSystemInfo, MachineFacts)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_GT(info.dwNumberOfProcessors, 0u);
    MEMORYSTATUS memory;
    GlobalMemoryStatus(&memory);
    // Shifting by 20 turns bytes into whole mebibytes, so this needs at least 1 MiB.
    EXPECT_GT(memory.dwTotalPhys >> 20, 0u);
    EXPECT_LE(memory.dwAvailPhys, memory.dwTotalPhys);
}

TEST(RegOpenKeyExA, OnlyTheProcessorKeyExists)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ, &key), 0);
    char name[64];
    DWORD size = sizeof name, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "ProcessorNameString", nullptr, &type, reinterpret_cast<BYTE*>(name), &size), 0);
    EXPECT_EQ(type, REG_SZ);
    // The returned size counts the terminator, one more than strlen.
    EXPECT_EQ(std::strlen(name) + 1, size);
    char tiny[1];
    // size is both input and output: it now holds the length of the name and must be set back to 1
    // before the next call, or it would promise more room than the one-byte buffer has.
    size = sizeof tiny;
    EXPECT_EQ(RegQueryValueExA(key, "ProcessorNameString", nullptr, nullptr, reinterpret_cast<BYTE*>(tiny), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(RegQueryValueExA(key, "Identifier", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(EnumDisplayDevicesA, OnePrimaryDeviceWithTheRendererName)
{
    port::SetDisplayAdapterText("llvmpipe (LLVM 15.0.6, 256 bits)");
    DISPLAY_DEVICEA device{};
    device.cb = sizeof device;
    ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &device, 0));
    EXPECT_STREQ(device.DeviceString, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(device.StateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE);
    unsigned vendor = 1, id = 1, subsystem = 1, revision = 1;
    // sscanf returns the number of fields read, so 4 proves that the id has the full vendor,
    // device, subsystem and revision form.
    EXPECT_EQ(std::sscanf(device.DeviceID, "PCI\\VEN_%x&DEV_%x&SUBSYS_%x&REV_%x", &vendor, &id, &subsystem, &revision), 4);
    EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 1, &device, 0));
}

TEST(MessageBoxA, HeadlessPrintsToStandardError)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Unknown error.", "game.exe", MB_ICONWARNING), IDOK);
    // With the offscreen driver the box becomes one line, caption first and then the text, and the
    // call answers IDOK without a user.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "game.exe: Unknown error.\n");
}

TEST(PlaySoundA, OnlyAliasesPlay)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(PlaySoundA("SystemExclamation", nullptr, SND_ALIAS));
    EXPECT_FALSE(PlaySoundA("chime.wav", nullptr, SND_ASYNC));
}

} // namespace
