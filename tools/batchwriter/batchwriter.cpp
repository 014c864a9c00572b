/*
 * Builds a batch in memory and then writes it to disk. The layout is a header, the script text of
 * the entries in two-byte characters, one fixed-size record per entry, then the files' bytes end
 * to end. All files are read and the total size checked before the first byte is laid out, since
 * the records hold offsets that depend on the sizes before them.
 */
#include "batchwriter.h"

#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/basefolder.h"
#include "Strevan/Resources/batchresources.h"
#include "Strevan/Resources/resourcescriptentry.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// Lowest byte first, whatever the host's byte order; bits above the 32nd are dropped.
void AppendU32(std::vector<std::uint8_t>& bytes, std::uint64_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendZeros(std::vector<std::uint8_t>& bytes, std::size_t count) { bytes.insert(bytes.end(), count, 0); }

bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// A null root gives a batch with no entries. On an error the caller's batch is left as it was,
// since it is cleared only after the last check.
std::string BuildBatch(const XmlNode* root, const std::filesystem::path& folder, std::vector<std::uint8_t>& batch)
{
    std::vector<ResourceScriptEntry> entries;
    std::vector<std::vector<std::uint8_t>> blocks;
    for (std::int32_t i = 0; root && i < root->GetChildCount(); ++i) {
        const XmlNode& element = *root->GetChild(i);
        entries.push_back(ScriptEntryOf(element));
        // Added before the path is looked at, so an entry without one still has an empty block and
        // records stay in step with entries.
        std::vector<std::uint8_t>& block = blocks.emplace_back();
        NarrowString path;
        NarrowAttribute(element, u"path", path);
        if (path.count == 0)
            continue;
        std::string relative = path.data;
        if (LeavesFolder(relative))
            return "refused path that leaves the folder: " + relative;
        // Forward slashes separate folders on every platform; a backslash does so only on Windows.
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        if (!ReadFile(folder / relative, block))
            return "cannot read " + (folder / relative).string();
    }

    WideString index;
    WriteResourceScript(entries, index);
    // Sums are kept in 64 bits so that the limit below is tested on the true size; passing it also
    // means each offset and size fits its 32-bit field.
    const std::uint64_t recordsStart = batchformat::headerSize + std::uint64_t(index.count) * 2;
    std::uint64_t dataOffset = recordsStart + std::uint64_t{batchformat::recordSize} * blocks.size();
    std::uint64_t end = dataOffset;
    for (const auto& block : blocks)
        end += block.size();
    // Stream positions are 32-bit signed.
    if (end > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return "batch larger than 2 GiB";

    batch.clear();
    AppendU32(batch, batchformat::headerSize);
    AppendU32(batch, batchformat::version);
    AppendU32(batch, static_cast<std::uint64_t>(index.count));
    AppendU32(batch, blocks.size());
    // The four fields above take 16 bytes; zeros fill the rest of the header.
    AppendZeros(batch, batchformat::headerSize - 16);
    for (std::int32_t i = 0; i < index.count; ++i) {
        batch.push_back(static_cast<std::uint8_t>(index.data[i]));
        batch.push_back(static_cast<std::uint8_t>(index.data[i] >> 8));
    }
    for (const auto& block : blocks) {
        AppendU32(batch, batchformat::recordSize);
        AppendU32(batch, block.size());
        // Offsets count from the start of the batch. Blocks of 10, 0 and 5 bytes get the data
        // start, then that plus 10 twice.
        AppendU32(batch, dataOffset);
        AppendZeros(batch, batchformat::recordSize - 12);
        dataOffset += block.size();
    }
    for (const auto& block : blocks)
        batch.insert(batch.end(), block.begin(), block.end());
    return {};
}

std::string WriteBatchFile(const std::filesystem::path& fragmentFile, const std::filesystem::path& folder,
                           const std::filesystem::path& output)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(fragmentFile, bytes))
        return "cannot read " + fragmentFile.string();
    MemoryStream source(bytes.data(), static_cast<std::int32_t>(bytes.size()), streamReadable);
    XmlDocument fragment(&source);
    std::vector<std::uint8_t> batch;
    if (std::string error = BuildBatch(fragment.GetRoot(), folder, batch); !error.empty())
        return error;

    // The batch appears only when it is complete.
    std::filesystem::path partial = output;
    // Appends to the name itself, so the partial file sits beside the output and the rename stays
    // within one folder.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(batch.data()), static_cast<std::streamsize>(batch.size()));
        // Flushing brings out errors still held in the buffer, and a failed open or write also
        // shows here. The enclosing block closes the file before it is renamed.
        if (!out.flush())
            return "cannot write " + partial.string();
    }
    std::error_code failure;
    std::filesystem::rename(partial, output, failure);
    return failure ? "cannot write " + output.string() + ": " + failure.message() : std::string();
}
