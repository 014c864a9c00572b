/*
 * Turns a picture into a mask file. A codec decodes the picture to a surface, MaskResource builds
 * the mask from that, and the mask's fields are appended to a byte vector that goes to disk.
 * SerialiseMask, SerialiseMaskOf and WriteMaskFile each build on the one before, so a caller can
 * start from a mask, a surface or a file. The order and width of the appended values are the file
 * format.
 */
#include "maskwriter.h"

#include "Strevan/Common/memorystream.h"
#include "Strevan/Resources/decodedsurface.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/surface.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

static_assert(std::endian::native == std::endian::little, "masks are written in memory order");

namespace {

template <class T>
void Append(std::vector<std::uint8_t>& bytes, const T& value)
{
    const std::size_t end = bytes.size();
    bytes.resize(end + sizeof value);
    // The address is taken after the resize, which may have moved the storage.
    std::memcpy(bytes.data() + end, &value, sizeof value);
}

// The count goes first so that a reader knows how many items follow; an empty pool becomes four
// zero bytes.
template <class T>
void AppendCounted(std::vector<std::uint8_t>& bytes, const MemPodPool<T>& items)
{
    Append(bytes, static_cast<std::uint32_t>(items.count));
    for (std::int32_t i = 0; i < items.count; ++i)
        Append(bytes, items[i]);
}

} // namespace

std::vector<std::uint8_t> SerialiseMask(const MaskResource& mask)
{
    std::vector<std::uint8_t> bytes;
    for (const std::int32_t value : {mask.left, mask.top, mask.width, mask.height})
        Append(bytes, value);
    Append(bytes, mask.halfWidth);
    Append(bytes, mask.halfHeight);
    Append(bytes, mask.rowWidth);
    Append(bytes, mask.count);
    AppendCounted(bytes, mask.points);
    AppendCounted(bytes, mask.alpha);
    return bytes;
}

std::vector<std::uint8_t> SerialiseMaskOf(Surface& surface)
{
    MaskResource mask("mask");
    mask.Build(&surface, 0, 0, surface.width, surface.height);
    return SerialiseMask(mask);
}

std::string WriteMaskFile(const std::filesystem::path& image, const std::filesystem::path& output)
{
    ICodec* codec = FindCodecFor("Image", image.string().c_str());
    if (!codec)
        return "no image codec for " + image.string();
    std::ifstream in(image, std::ios::binary);
    if (!in)
        return "cannot read " + image.string();
    std::vector<char> file(std::istreambuf_iterator<char>(in), {});
    if (in.bad())
        return "cannot read " + image.string();
    MemoryStream source(file.data(), static_cast<std::int32_t>(file.size()), streamReadable);
    // The decoded surface is owned here and freed on every way out.
    const std::unique_ptr<Surface> surface(DecodeToSurface(*codec, &source, "mask"));
    if (!surface)
        return "cannot decode " + image.string();
    const std::vector<std::uint8_t> bytes = SerialiseMaskOf(*surface);

    // The mask appears only when it is complete.
    std::filesystem::path partial = output;
    partial += ".partial";
    {
        // The inner block closes the file before the rename, which Windows can refuse while it is
        // open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return "cannot write " + partial.string();
    }
    std::error_code failure;
    // Replaces an older mask at output; the error code form reports a failure without throwing.
    std::filesystem::rename(partial, output, failure);
    return failure ? "cannot write " + output.string() + ": " + failure.message() : std::string();
}
