/*
 * Computes SHA-1 digests of the running program and of a vendor key file. The program is read from
 * disk in chunks through DigestFile, while the key comes through the resource loader. The output
 * is zeroed when the source cannot be found, so the caller's buffer is set either way.
 */
#include "Engine/Win32/savedigests.h"

#include "Port/w32/module.h"
#include "Strevan/Common/filepath.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Resources/filestream.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* vendorKeyResource = "vendor_hash_file";
constexpr std::int32_t digestChunk = 65536;

} // namespace

void DigestFile(const char* path, SaveDigest digest)
{
    std::memset(digest, 0, SHA1::digestSize);
    FileStream files;
    IIOStream* file = files.Open(FilePath(path), openForReading);
    if (!file)
        return;
    SHA1 hash;
    std::vector<std::uint8_t> chunk(digestChunk);
    // The chunk size does not affect the digest: with full reads, 150000 bytes go in as 65536,
    // 65536 and 18928.
    for (std::int32_t read; (read = file->Read(chunk.data(), digestChunk)) > 0;)
        hash.Update(chunk.data(), static_cast<std::uint32_t>(read));
    files.Close(file);
    hash.Final();
    hash.GetDigest(digest);
}

void DigestExecutable(SaveDigest digest)
{
    char path[260] = {};
    if (!GetModuleFileNameA(nullptr, path, sizeof path)) {
        std::memset(digest, 0, SHA1::digestSize);
        return;
    }
    DigestFile(path, digest);
}

void DigestVendorKey(ResourceLoader& loader, const NarrowString& keyFile, SaveDigest digest)
{
    WideString path;
    NarrowToWide(keyFile, path);
    WideString script;
    // The loader takes its work from XML, so a group of one entry is built in memory; its name
    // must be the one Find asks for below.
    script.Format(u"<Resources><Resource type=\"raw\" name=\"%s\" path=\"%ls\"/></Resources>", vendorKeyResource,
                  path.data);
    XmlDocument document(script.data);
    loader.LoadGroup(document.GetRoot(), false, nullptr);

    std::memset(digest, 0, SHA1::digestSize);
    // The cast gives null both for a missing resource and for one of another type.
    auto* key = dynamic_cast<RawResource*>(loader.Find(vendorKeyResource));
    if (!key)
        return;
    SHA1 hash;
    if (key->size > 0)
        hash.Update(key->Data(), static_cast<std::uint32_t>(key->size));
    hash.Final();
    hash.GetDigest(digest);
}
