#pragma once
// The registered codecs, in order of registration, looked up by type word and extension.
#include "Strevan/Common/criticalsection.h"
#include "Strevan/Common/memobjlist.h"
#include "Strevan/Common/singleton.h"

class ICodec;

class CodecPool : public Singleton<CodecPool> {
public:
    MemObjList<ICodec*> codecs; // not owned
    CriticalSection lock;

    // Appends the codec unless it is listed already.
    void Add(ICodec* codec);
    void Remove(ICodec* codec);
    // The first codec whose type word and one of whose extensions match, ignoring the
    // case of A-Z; null when none does.
    ICodec* Find(const char* type, const char* extension);

private:
    std::int32_t IndexOf(const ICodec* codec) const; // -1 when not listed
};
