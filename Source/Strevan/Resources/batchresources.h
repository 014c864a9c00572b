#pragma once
// A batch: one stream holding the data of several resources, with an XML index that
// has one element per entry. Layout (unsigned 32-bit little-endian integers):
//   0 header size (32), 4 version (1), 8 index length n in UTF-16 units, 12 entry
//   count c, 16..31 unused; 32 the index text (2n bytes, no terminator); then c
//   records of 32 bytes: 0 record size (32), 4 data size, 8 data offset from the
//   start of the stream, 12..31 unused. The data blocks lie anywhere in the stream.
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/xmldocument.h"

#include <cstdint>
#include <vector>

inline constexpr const char* batchResourceSource = "Source/Strevan/Resources/BatchResources";

namespace batchformat {
inline constexpr std::uint32_t headerSize = 32;
inline constexpr std::uint32_t version = 1;
inline constexpr std::uint32_t recordSize = 32;
} // namespace batchformat

class BatchResource {
public:
    struct Entry {
        std::uint32_t dataSize;
        std::uint32_t dataOffset;
        XmlNode* node; // the index element of the entry
    };

    IIOStream* stream = nullptr; // not owned; null when closed
    XmlDocument index;
    std::vector<Entry> entries;

    BatchResource() = default;
    BatchResource(const BatchResource&) = delete;
    BatchResource& operator=(const BatchResource&) = delete;

    // Reads the header, the index and the records, keeping the stream. Another version
    // than 1 gives no entries. A damaged batch raises.
    void Parse(IIOStream* batch);
    std::int32_t GetEntryCount() const { return static_cast<std::int32_t>(entries.size()); }
    // -1 for an index out of range or when closed.
    std::int32_t GetEntrySize(std::int32_t i) const;
    // Null for an index out of range or when closed.
    XmlNode* GetEntryNode(std::int32_t i) const;
    // Whether the entry's data lies within the stream.
    bool IsEntryInStream(std::int32_t i) const;
    // Copies the entry's data to the target; nothing for an index out of range or an
    // entry outside the stream.
    void ReadEntry(std::int32_t i, IIOStream* target);
    // Forgets the stream and the entries.
    void Close();

private:
    bool HasEntry(std::int32_t i) const { return stream && i >= 0 && i < GetEntryCount(); }
};
