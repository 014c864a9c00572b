/*
 * Ties a codec's place in the codec pool to its lifetime, supplies conversions that do nothing for
 * codecs that override only one direction, and loads a whole input stream into memory.
 */
#include "Strevan/Resources/icodec.h"

#include "Strevan/Resources/codecpool.h"

ICodec::ICodec(const char* typeWord, const char* const* extensions, std::int32_t extensionCount)
    : typeWord(typeWord), extensions(extensions), extensionCount(extensionCount)
{
    CodecPool::Instance()->Add(this);
}

void ICodec::SetExtensions(const char* const* table, std::int32_t count)
{
    extensions = table;
    extensionCount = count;
}

ICodec::~ICodec() { CodecPool::Instance()->Remove(this); }

void ICodec::Decode(IIOStream*, IIOStream*) {}

void ICodec::Encode(IIOStream*, IIOStream*) {}

bool ReadWholeStream(IIOStream* in, MemPodPool<std::uint8_t>& bytes)
{
    in->Seek(0, seekFromStart);
    const std::int32_t size = in->GetSize();
    // A negative size stops here, before it can reach Reserve or Read.
    if (size < 0)
        return false;
    bytes.Reserve(size);
    bytes.count = size;
    return in->Read(bytes.data, size) == size;
}
