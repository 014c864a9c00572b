#pragma once
// The two digests that key the save store to this build and this vendor: the SHA-1 of
// the game program and of the vendor's key file.
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/sha1.h"

#include <cstdint>

class ResourceLoader;

using SaveDigest = std::uint8_t[SHA1::digestSize];

// The SHA-1 of a file's bytes; zero when it cannot be read.
void DigestFile(const char* path, SaveDigest digest);
// DigestFile of the running program.
void DigestExecutable(SaveDigest digest);
// Loads the key file through the loader as the raw resource "vendor_hash_file" and
// digests it; zero when it cannot be loaded, the digest of no bytes when it is empty.
void DigestVendorKey(ResourceLoader& loader, const NarrowString& keyFile, SaveDigest digest);
