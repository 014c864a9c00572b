/*
 * Decodes noise through the mask, Ogg and raw codecs, which all hand the input on unchanged, and
 * compares the output byte for byte. RecordingStream notes the size of the writes, so the chunking
 * is checked as well as the contents. Encode is expected to write nothing.
 */
#include "Strevan/Resources/maskcodec.h"
#include "Strevan/Resources/oggcodec.h"
#include "Strevan/Resources/rawcodec.h"

#include "codectesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Remembers the size of every write.
class RecordingStream : public MemoryStream {
public:
    std::vector<std::int32_t> writes;

    RecordingStream() : MemoryStream(FilePath("out"), 0, 0, streamReadable | streamWritable) {}

    // Notes the size before passing the call on to the real stream.
    std::int32_t Write(const void* source, std::int32_t n) override
    {
        writes.push_back(n);
        return MemoryStream::Write(source, n);
    }
};

TEST(PassThroughCodec, CopiesInChunksOf32867Bytes)
{
    MaskCodec mask;
    OggCodec ogg;
    RawCodec raw;
    Bytes file = NoiseBytes(70000, 7);
    for (ICodec* codec : std::vector<ICodec*>{&mask, &ogg, &raw}) {
        MemoryStream in(file.data(), static_cast<std::int32_t>(file.size()), streamReadable);
        in.Seek(1234, seekFromStart); // read before: decoded from the first byte all the same
        RecordingStream out;
        // Earlier contents that Decode must discard; otherwise the size or the first bytes would
        // differ.
        out.Write("stale", 5);
        // Forgets the stale write, so that only those made by Decode are compared.
        out.writes.clear();
        codec->Decode(&in, &out);
        // 2 x 32867 = 65734, which leaves 4266 of the 70000 bytes.
        EXPECT_EQ(out.writes, (std::vector<std::int32_t>{32867, 32867, 4266})) << codec->typeWord;
        ASSERT_EQ(out.GetSize(), 70000);
        EXPECT_EQ(Bytes(out.Bytes(), out.Bytes() + 70000), file);
    }
}

TEST(PassThroughCodec, EdgeSizes)
{
    RawCodec raw;
    // Nothing, one byte, one less than a chunk, a full chunk, one more, and exactly two chunks,
    // where no rest remains.
    for (const std::size_t size : {0, 1, 32866, 32867, 32868, 65734}) {
        const Bytes file = NoiseBytes(size, 3);
        EXPECT_EQ(DecodeBytes(raw, file), file) << size;
    }
}

TEST(ICodec, EncodeDoesNothing)
{
    RawCodec raw;
    Bytes file = NoiseBytes(10, 1);
    MemoryStream in(file.data(), 10, streamReadable);
    MemoryStream out(FilePath("out"), 0, 0, streamReadable | streamWritable);
    raw.Encode(&in, &out);
    EXPECT_EQ(out.GetSize(), 0);
}

} // namespace
