#pragma once
// System sounds. Every alias plays the same short chime on the default audio device;
// without one nothing is heard and the call still succeeds.
#include "Port/w32/types.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_ALIAS = 0x00010000;

// Only aliases (SND_ALIAS) are known; anything else returns FALSE. SND_ASYNC returns
// at once; otherwise the call returns when the chime has played.
BOOL PlaySoundA(const char* sound, HMODULE module, DWORD flags);
