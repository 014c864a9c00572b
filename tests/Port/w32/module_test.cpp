/*
 * Checks library loading by reference count and the lookup of the executable's own path, with
 * GetLastError telling why a call failed.
 */
#include "Port/w32/module.h"

#include "Port/w32/handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

TEST(LoadLibraryA, OnlyTheLinkedSoundLibraryLoads)
{
    EXPECT_EQ(GetModuleHandleA("fmod.dll"), nullptr);
    HMODULE sound = LoadLibraryA("fmod.dll");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(LoadLibraryA("FMOD.DLL"), sound);
    EXPECT_EQ(GetModuleHandleA("fmod.dll"), sound);
    // Two successful loads of the one handle need two frees; the third finds nothing loaded and
    // fails.
    EXPECT_TRUE(FreeLibrary(sound));
    EXPECT_TRUE(FreeLibrary(sound));
    EXPECT_FALSE(FreeLibrary(sound));
    EXPECT_EQ(GetModuleHandleA("fmod.dll"), nullptr);

    EXPECT_EQ(LoadLibraryA("d3d8.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(GetModuleFileNameA, GivesTheExecutableAndCutsToTheBuffer)
{
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(path), length);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::read_symlink("/proc/self/exe"));

    char small[8];
    // A buffer of 8 holds 7 characters and the terminator, yet the return value is 8, the full
    // size, which together with the error tells a cut path from a whole one.
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    EXPECT_EQ(std::strncmp(small, path, sizeof small - 1), 0);
}

} // namespace
