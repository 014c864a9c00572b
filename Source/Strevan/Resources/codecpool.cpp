/*
 * Keeps borrowed codec pointers in one list and searches it from the front under a lock. IndexOf
 * takes no lock itself, so Add and Remove call it with the lock held. When two codecs share a type
 * word and extension, the one registered first wins. The lock covers the search, not the later use
 * of the codec found.
 */
#include "Strevan/Resources/codecpool.h"

#include "Strevan/Resources/icodec.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EqualIgnoringCase(const char* a, const char* b)
{
    // Stops at the first difference or at the end of a. The last comparison then decides: "tga"
    // against "tgax" ends as 0 against 'x'.
    for (; *a && LowerAscii(*a) == LowerAscii(*b); ++a, ++b) {
    }
    return LowerAscii(*a) == LowerAscii(*b);
}

bool HasExtension(const ICodec& codec, const char* extension)
{
    for (std::int32_t i = 0; i < codec.extensionCount; ++i)
        if (EqualIgnoringCase(codec.extensions[i], extension))
            return true;
    return false;
}

} // namespace

std::int32_t CodecPool::IndexOf(const ICodec* codec) const
{
    for (std::int32_t i = codecs.head; i != -1; i = codecs.node(i).next)
        if (codecs[i] == codec)
            return i;
    return -1;
}

void CodecPool::Add(ICodec* codec)
{
    CriticalSection::Guard guard(lock);
    if (IndexOf(codec) == -1)
        codecs.PushBack(codec);
}

void CodecPool::Remove(ICodec* codec)
{
    CriticalSection::Guard guard(lock);
    const std::int32_t i = IndexOf(codec);
    if (i != -1)
        codecs.Remove(i);
}

ICodec* CodecPool::Find(const char* type, const char* extension)
{
    CriticalSection::Guard guard(lock);
    for (std::int32_t i = codecs.head; i != -1; i = codecs.node(i).next) {
        ICodec* codec = codecs[i];
        if (EqualIgnoringCase(codec->typeWord, type) && HasExtension(*codec, extension))
            return codec;
    }
    return nullptr;
}
