#pragma once
// A stream over bytes in memory: its own growing buffer, or a caller's buffer of fixed
// size that it never frees.
#include "Strevan/Common/iostreambase.h"
#include "Strevan/Common/mempodpool.h"

#include <cstdint>

class MemoryStream : public IOStreamBase {
public:
    std::int32_t maxSize;        // 0: no limit
    std::int32_t size = 0;
    MemPodPool<char> buffer;     // owned bytes; at least doubles when a write passes its end
    char* external = nullptr;    // the caller's bytes, when set
    std::int32_t position = 0;   // may lie past the size

    MemoryStream(const FilePath& name, std::int32_t initialCapacity, std::int32_t maxSize, std::int32_t mode);
    // Over a caller's buffer: size and maximum are its length.
    MemoryStream(void* bytes, std::int32_t length, std::int32_t mode);
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::int32_t Read(void* target, std::int32_t n) override;
    std::int32_t Write(const void* source, std::int32_t n) override;
    std::int32_t Seek(std::int32_t offset, std::int32_t origin) override;
    std::int32_t GetPosition() const override { return position; }
    std::int32_t GetSize() const override { return size; }
    bool IsOpen() const override { return true; }

    // Truncates or extends; bytes gained read as 0. A position past the new size moves
    // to it. Raises for a negative size, one above a nonzero maximum or one beyond the
    // caller's buffer.
    void SetSize(std::int32_t n);

    // Room for end bytes in the owned buffer (within the maximum), so that writes up to
    // there never move it. A caller's buffer stays as it is.
    void Reserve(std::int32_t end);

    // The stream's bytes: the caller's, or the owned buffer.
    char* Bytes() const { return external ? external : buffer.data; }

private:
    void MakeRoomFor(std::int64_t end);
};
