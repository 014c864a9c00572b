/*
 * Checks that collecting system information cuts long input to its fields, takes a null vendor as
 * empty and starts from a zeroed record.
 */
#include "Strevan/Win32/systeminfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(CollectSystemInfo, CutsTheVendorTextAndTheDigestToTheirFields)
{
    const std::string longVendor(100, 'v');
    std::uint8_t digest[32];
    for (int i = 0; i < 32; ++i)
        digest[i] = static_cast<std::uint8_t>(i + 1);

    CollectSystemInfo(longVendor.c_str(), digest, 32);
    const SystemInfo& info = GetSystemInfoRecord();
    // Of 100 characters 63 remain, followed by the terminator.
    EXPECT_EQ(std::string(info.vendor), std::string(63, 'v'));
    // Byte i holds i + 1, so index 19 holds 20.
    EXPECT_EQ(info.digest[19], 20);

    CollectSystemInfo(nullptr, digest, 4);
    EXPECT_STREQ(GetSystemInfoRecord().vendor, "");
    EXPECT_EQ(GetSystemInfoRecord().digest[3], 4);
    EXPECT_EQ(GetSystemInfoRecord().digest[4], 0); // the record is zeroed first
}

} // namespace
