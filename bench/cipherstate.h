#pragma once
// What a keying or an encipherment of the cipher leaves: its permutation and indices.
#include "Strevan/Common/rc4cipher.h"

#include "keptwork.h"

inline WorkDigest CipherState(const Rc4Cipher& cipher)
{
    return WorkDigest().Add(cipher.S).Add(cipher.i).Add(cipher.j);
}
