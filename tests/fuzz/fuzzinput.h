#pragma once
// Small aids shared by the targets: the input as a readable memory stream, and an input
// cut into parts by its leading bytes.
#include "fuzztarget.h"

#include "Strevan/Common/memorystream.h"

#include <algorithm>
#include <vector>

namespace fuzz {

// A copy of the input behind a memory stream (the stream needs writable bytes).
class InputStream {
public:
    explicit InputStream(Bytes input)
        : bytes_(input.begin(), input.end()),
          stream_(bytes_.data(), static_cast<std::int32_t>(bytes_.size()), streamReadable)
    {
    }
    MemoryStream& Stream() { return stream_; }

private:
    std::vector<std::uint8_t> bytes_;
    MemoryStream stream_;
};

// Takes the leading byte (0 when the input is empty).
inline std::uint8_t TakeByte(Bytes& input)
{
    if (input.empty())
        return 0;
    const std::uint8_t byte = input[0];
    input = input.subspan(1);
    return byte;
}

// Takes up to n leading bytes.
inline Bytes TakeBytes(Bytes& input, std::size_t n)
{
    n = std::min(n, input.size());
    const Bytes taken = input.first(n);
    input = input.subspan(n);
    return taken;
}

} // namespace fuzz
