#pragma once
// What every stream class shares: its name and mode, and the operations that need
// nothing else.
#include "Strevan/Common/filepath.h"
#include "Strevan/Common/iiostream.h"

#include <cstdint>

class IOStreamBase : public IIOStream {
public:
    FilePath name;
    std::int32_t mode; // streamReadable | streamWritable

    IOStreamBase(const FilePath& name, std::int32_t mode) : name(name), mode(mode) {}

    const char* GetName() const override { return name.path.data; }
    bool CanRead() const override { return (mode & streamReadable) != 0; }
    bool CanWrite() const override { return (mode & streamWritable) != 0; }
    // Compared as unsigned values.
    bool IsEnd() const override
    {
        return static_cast<std::uint32_t>(GetPosition()) >= static_cast<std::uint32_t>(GetSize());
    }
};
