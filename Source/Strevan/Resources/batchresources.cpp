/*
 * Parse turns a stream into a table of entries, checking the header, the index and the records in
 * that order, and the other methods answer from that table. The stream is borrowed and read again
 * by ReadEntry, so it must stay alive until Close. Entry indexes go through HasEntry, which also
 * fails once the stream is gone. Where an entry's data lies is checked when it is read, not in
 * Parse.
 */
#include "Strevan/Resources/batchresources.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Common/widestringio.h"

namespace {

// The top byte is widened before its shift, since a promoted int would overflow from 128 up.
std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

void BatchResource::Parse(IIOStream* batch)
{
    if (stream)
        RaiseError("BatchResource : A batch stream is already open for parsing", batchResourceSource, 20);
    entries.clear();
    stream = batch;

    std::uint8_t header[batchformat::headerSize] = {};
    stream->Read(header, sizeof header);
    // The stream stays held on this return too, so Close is still needed before another Parse.
    if (ReadU32(header + 4) != batchformat::version)
        return;
    if (ReadU32(header) != batchformat::headerSize)
        RaiseError("BatchResource : header size mismatch", batchResourceSource, 36);

    // Sizes are checked against the stream before anything is allocated for them.
    const std::uint32_t indexLength = ReadU32(header + 8);
    const std::uint32_t entryCount = ReadU32(header + 12);
    const std::int64_t streamSize = stream->GetSize();
    // An index of 100 units takes 200 bytes, so its records start at 32 + 200 = 232.
    const std::int64_t recordsStart = batchformat::headerSize + std::int64_t{indexLength} * 2;
    if (recordsStart > streamSize)
        RaiseError("BatchResource : mismatched resource count", batchResourceSource, 48);

    WideString indexText;
    ReadWideString(*stream, indexText, static_cast<std::int32_t>(indexLength));
    index.Parse(indexText.data);
    const XmlNode* root = index.GetRoot();
    if (static_cast<std::uint32_t>(root ? root->GetChildCount() : 0) != entryCount)
        RaiseError("BatchResource : mismatched resource count", batchResourceSource, 48);

    if (recordsStart + std::int64_t{entryCount} * batchformat::recordSize > streamSize)
        RaiseError("BatchResource : resource entry size mismatch", batchResourceSource, 57);
    for (std::uint32_t j = 0; j < entryCount; ++j) {
        std::uint8_t record[batchformat::recordSize] = {};
        stream->Read(record, sizeof record);
        if (ReadU32(record) != batchformat::recordSize)
            RaiseError("BatchResource : resource entry size mismatch", batchResourceSource, 57);
        // Record j belongs to the root's child j. A missing root counts as no children, so the
        // loop runs only with a root.
        entries.push_back({ReadU32(record + 4), ReadU32(record + 8), root->GetChild(static_cast<std::int32_t>(j))});
    }
}

std::int32_t BatchResource::GetEntrySize(std::int32_t i) const
{
    return HasEntry(i) ? static_cast<std::int32_t>(entries[i].dataSize) : -1;
}

XmlNode* BatchResource::GetEntryNode(std::int32_t i) const { return HasEntry(i) ? entries[i].node : nullptr; }

bool BatchResource::IsEntryInStream(std::int32_t i) const
{
    // Added in 64 bits, so a large offset and size cannot wrap round to a small sum.
    return HasEntry(i) && std::int64_t{entries[i].dataOffset} + entries[i].dataSize <= stream->GetSize();
}

void BatchResource::ReadEntry(std::int32_t i, IIOStream* target)
{
    if (!IsEntryInStream(i))
        return;
    const Entry& entry = entries[i];
    std::vector<std::uint8_t> data(entry.dataSize);
    stream->Seek(static_cast<std::int32_t>(entry.dataOffset), seekFromStart);
    // After a short read only the bytes that arrived are passed on.
    const std::int32_t read = stream->Read(data.data(), static_cast<std::int32_t>(entry.dataSize));
    target->Write(data.data(), read);
}

void BatchResource::Close()
{
    stream = nullptr;
    entries.clear();
}
