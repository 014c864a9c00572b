/*
 * Formats crash reports from fixed input and compares the text, without any real crash.
 * FixedSystemInfo, FixedContext and FixedMemory supply the machine, the registers and the stack,
 * and Format passes them with an exception record and a fixed date to FormatCrashText. As nothing
 * depends on the running machine, a whole report can be compared with a stored file, while the
 * other tests search for single lines. The last tests check the exception names and the bounded
 * formatter on their own.
 */
#include "Strevan/Win32/crashtext.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Win32/boundedformat.h"
#include "Strevan/Win32/identity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Memory made of a few readable regions; everything else is unreadable.
class FakeMemory : public MemoryReader {
public:
    // Stores the words as bytes in the machine's own order, so reading eight bytes at a word's
    // address gives back that word.
    void Map(std::uint64_t address, std::vector<std::uint64_t> words)
    {
        std::vector<unsigned char> bytes(words.size() * 8);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        regions[address] = bytes;
    }
    void MapBytes(std::uint64_t address, std::vector<unsigned char> bytes) { regions[address] = std::move(bytes); }

    bool Read(std::uint64_t address, void* out, std::size_t count) const override
    {
        for (const auto& [start, bytes] : regions) {
            // The whole range must lie inside one region; a read that runs over its end fails and
            // leaves the output untouched. The region at 0x3000 in FixedMemory has four words and
            // ends at 0x3020, so eight bytes at 0x3018 can be read but not at 0x3020.
            if (address >= start && address + count <= start + bytes.size()) {
                std::memcpy(out, bytes.data() + (address - start), count);
                return true;
            }
        }
        return false;
    }

private:
    std::map<std::uint64_t, std::vector<unsigned char>> regions;
};

SystemInfo FixedSystemInfo()
{
    // The braces zero the fields that are not set below, which keeps the report the same on each
    // run.
    SystemInfo info{};
    std::strcpy(info.vendor, "support@lumenway.example");
    for (int i = 0; i < 20; ++i)
        info.digest[i] = static_cast<std::uint8_t>(i * 13);
    info.memoryMegabytes = 16384;
    std::strcpy(info.processorName, "  Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz \t");
    info.processorMegahertz = 3192;
    info.processorCount = 8;
    info.processorArchitecture = 9;
    info.processorLevel = 6;
    info.processorRevision = 0x9E0A;
    std::strcpy(info.displayAdapter, "llvmpipe (LLVM 15.0.6, 256 bits");
    info.pciVendor = 0x10DE;
    info.pciDevice = 0x1C82;
    info.pciSubsystem = 0x11BF1458;
    info.pciRevision = 0xA1;
    std::strcpy(info.servicePack, "Linux 6.1.0-18-amd64");
    return info;
}

CONTEXT FixedContext()
{
    CONTEXT context{};
    context.Rax = 0x1111; context.Rbx = 0x2222; context.Rcx = 0x3333; context.Rdx = 0x4444;
    context.Rsi = 0x5555; context.Rdi = 0x6666; context.Rsp = 0x7FFC0000FF00;
    // Rbp and Rip must agree with FixedMemory: the first frame lies at 0x1000 and the readable
    // code starts at 0x500010.
    context.Rbp = 0x1000;
    context.Rip = 0x500010;
    return context;
}

// Two frames, a third whose caller cannot be read, arguments running into
// unreadable memory, and an unreadable code block before RIP.
FakeMemory FixedMemory()
{
    FakeMemory memory;
    // In each frame the first word is the address of the caller's frame, the second the return
    // address, and the rest are arguments. The chain runs 0x1000, 0x2000, 0x3000 and ends at
    // 0x9000, where nothing is mapped.
    memory.Map(0x1000, {0x2000, 0x401111, 1, 2, 3, 4, 5});
    memory.Map(0x2000, {0x3000, 0x402222, 6, 7, 8, 9, 10});
    memory.Map(0x3000, {0x9000, 0x403333, 11, 12});
    std::vector<unsigned char> code(32);
    // The first sixteen bytes are the printable characters A to P. The others start at 0xF0 and
    // rise by 7, wrapping at 0xFF: i = 19 gives 0x105, stored as 0x05.
    for (int i = 0; i < 32; ++i)
        code[i] = static_cast<unsigned char>(i < 16 ? 0x41 + i : 0xF0 + (i - 16) * 7);
    memory.MapBytes(0x500010, code);
    return memory;
}

std::string Format(const EXCEPTION_RECORD& record, const CONTEXT& context, const MemoryReader& memory)
{
    std::vector<char> text(64 * 1024);
    const int length = FormatCrashText(record, context, memory, FixedSystemInfo(), CrashDate{2011, 9, 13, 14, 5, 9},
                                       text.data(), static_cast<int>(text.size()));
    // The returned length must leave out the terminating zero, as strlen does.
    EXPECT_EQ(static_cast<std::size_t>(length), std::strlen(text.data()));
    return text.data();
}

// The record holds just the address of the error, so the error must outlive each use of the
// record.
EXCEPTION_RECORD RaisedRecord(DWORD code, const Exception& error)
{
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<void*>(0x500010);
    record.NumberParameters = 1;
    record.ExceptionInformation[0] = reinterpret_cast<ULONG_PTR>(&error);
    return record;
}

class CrashTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetApplicationName("Orvendel Thornmere");
        SetExeName("orvendel");
    }
    void TearDown() override
    {
        // The names outlast a single test, so they are cleared here for the tests that follow.
        SetApplicationName(nullptr);
        SetExeName(nullptr);
    }
};

TEST_F(CrashTextTest, GoldenTextOfARaisedError)
{
    const Exception error{"CanvasDX::CreateDevice > no device", "Source/Strevan/Graphics/DirectX/canvasdx", 212, 0x57};
    const std::string text = Format(RaisedRecord(EXCEPTION_CODE_ERROR, error), FixedContext(), FixedMemory());

    const std::string fixture = TESTS_SOURCE_DIR "/Strevan/Win32/crashtext_golden.txt";
    // Binary mode keeps the file's \r\n line ends as they are, since the report is compared byte
    // for byte.
    std::ifstream file(fixture, std::ios::binary);
    ASSERT_TRUE(file) << fixture;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(text, expected.str());
}

TEST_F(CrashTextTest, AccessViolationSaysWhatWasTouched)
{
    struct Case {
        ULONG_PTR write;
        const char* line;
    } cases[] = {
        {1, "Memory at address 0x0000000000000000 could not be written.\r\n"},
        {0, "Memory at address 0x0000000000000000 could not be read.\r\n"},
    };
    for (const Case& c : cases) {
        EXCEPTION_RECORD record{};
        record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
        record.NumberParameters = 2;
        // The first parameter tells a write (1) from a read (0). The second, the address touched,
        // stays zero from the braces above, hence the zero address in both lines.
        record.ExceptionInformation[0] = c.write;
        const std::string text = Format(record, FixedContext(), FakeMemory());
        EXPECT_NE(text.find("Exception  : 0xC0000005 (Access violation)\r\n" + std::string(c.line)), std::string::npos)
            << text;
    }
}

TEST_F(CrashTextTest, AssertionAndUnknownCodes)
{
    // The last number is the error code, printed in hex: 1400 is 0x578.
    const Exception error{"", "Source/Strevan/Win32/windowdx8", 134, 1400};
    std::string text = Format(RaisedRecord(EXCEPTION_CODE_ASSERTION, error), FixedContext(), FakeMemory());
    EXPECT_NE(text.find("Exception  : Assertion (0x00000578)\r\nFile       : Source/Strevan/Win32/windowdx8 (134)\r\n"),
              std::string::npos);

    // An error code without its record is printed by name.
    EXCEPTION_RECORD bare{};
    bare.ExceptionCode = EXCEPTION_CODE_ERROR;
    text = Format(bare, FixedContext(), FakeMemory());
    EXPECT_NE(text.find("Exception  : 0xE0000001 (Software error)\r\n\r\n"), std::string::npos);
    // Nothing readable: no frames, three unreadable code blocks.
    EXPECT_NE(text.find("*----Call Stack----*\r\n\r\n*----Code Trace----*\r\n0x0000000000500000 ????????"), std::string::npos);
}

TEST_F(CrashTextTest, LongMessageIsCutNeverOverflows)
{
    const std::string message(5000, 'm');
    const Exception error{message.c_str(), "file", 1, 0};
    const std::string text = Format(RaisedRecord(EXCEPTION_CODE_ERROR, error), FixedContext(), FakeMemory());
    const std::size_t start = text.find("Exception  : ");
    const std::size_t file = text.find("File       : ");
    ASSERT_NE(file, std::string::npos);
    // The distance covers the label as well as the message. The label takes 13 characters, so at
    // most 2034 of the 5000 letters are kept, and the File line still follows.
    EXPECT_EQ(file - start, 2047u);

    char small[100];
    const int length = FormatCrashText(RaisedRecord(EXCEPTION_CODE_ERROR, error), FixedContext(), FakeMemory(),
                                       FixedSystemInfo(), CrashDate{}, small, sizeof small);
    // The last of the 100 bytes holds the terminating zero. The result is the length written, not
    // the length the full report would need.
    EXPECT_EQ(length, 99);
    EXPECT_EQ(std::strlen(small), 99u);
}

TEST(GetExceptionName, NamesAndTheUnknown)
{
    struct Case {
        DWORD code;
        const char* name;
    } cases[] = {
        {0x80000002, "Data type misalignment"}, {0xC0000005, "Access violation"},
        {0xC000001D, "Illegal instruction"},     {0xC0000094, "Integer divide by zero"},
        {0xC0000096, "Priv instruction"},        {0xC00000FD, "Stack overflow"},
        {0xE0000001, "Software error"},          {0xE0000002, "Unkown error"},
        {0xE06D7363, "Unkown error"},            {0, "Unkown error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetExceptionName(c.code), c.name) << std::hex << c.code;
}

TEST(FormatBounded, ConversionsAndCuts)
{
    struct Case {
        // Both are strings of their own because the calls that fill the table share one buffer,
        // and each call overwrites the text of the one before.
        std::string expected;
        std::string actual;
    };
    char out[64];
    // A null text the compiler cannot see, or it would warn about passing one on purpose.
    const char* volatile noText = nullptr;
    auto format = [&](auto... arguments) {
        FormatBounded(out, sizeof out, arguments...);
        return std::string(out);
    };
    // In %-10.10s the first ten pads and the second cuts: Build gains five spaces, SignatureLonger
    // loses its last five letters. In %05d the sign counts towards the width, so -7 gives -0007.
    // The smallest 64-bit number is written as a subtraction because its digits alone do not fit a
    // signed literal.
    const Case cases[] = {
        {"Build      : 11.09.13.0200", format("%-10.10s : %s.%04d", "Build", "11.09.13", 200)},
        {"SignatureL ", format("%-10.10s ", "SignatureLonger")},
        {"0x00000000DEADBEEF", format("0x%016llX", 0xDEADBEEFull)},
        {"-42|   -7|-0007|ff|FF|4294967295|x|%", format("%d|%5d|%05d|%x|%X|%u|%c|%%", -42, -7, -7, 255, 255, 4294967295u, 'x')},
        {"(null)", format("%s", noText)},
        {"-9223372036854775808", format("%lld", -9223372036854775807ll - 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);

    char tiny[4];
    // Four bytes hold three letters and the zero. The result is 3, where snprintf would return 6,
    // the uncut length.
    EXPECT_EQ(FormatBounded(tiny, sizeof tiny, "%s", "abcdef"), 3);
    EXPECT_STREQ(tiny, "abc");
}

} // namespace
