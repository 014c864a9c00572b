/*
 * Runs RC4 with a fresh cipher on each call, so the result does not depend on earlier calls.
 */
#include "Strevan/Resources/archivekey.h"

#include "Strevan/Common/rc4cipher.h"
#include "buildsettings.h"

// DeriveArchiveKey passes this one length for both the stored bytes and the result.
static_assert(sizeof buildsettings::storedArchiveKey == archiveKeyLength);

ArchiveKey DeriveArchiveKey()
{
    Rc4Cipher cipher;
    cipher.SetKey(buildsettings::builtinKey, sizeof buildsettings::builtinKey, buildsettings::builtinKeyDrop);
    ArchiveKey key;
    cipher.Crypt2(buildsettings::storedArchiveKey, key.data(), archiveKeyLength);
    return key;
}
