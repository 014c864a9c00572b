#pragma once
// A record's stored bytes, written over a fill that shows any byte the writer skips.
#include <cstdint>
#include <vector>

template <class Record>
std::vector<std::uint8_t> Stored(const Record& record)
{
    std::vector<std::uint8_t> bytes(Record::storedSize, 0xCC);
    WriteRecord(record, bytes.data());
    return bytes;
}
