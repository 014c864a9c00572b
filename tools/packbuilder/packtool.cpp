/*
 * Carries out the build, list and extract jobs. A build collects the tree's files into a list
 * sorted by stored name, takes the archive itself out and hands the list to WritePack. Listing and
 * extracting derive the key, open the archive and walk its directory. Stored names separate
 * folders with '\': CollectTree makes that form and WriteEntry turns it back. Both directions put
 * names through LeavesFolder.
 */
#include "packtool.h"

#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/basefolder.h"
#include "Strevan/Resources/filepackstream.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

// What a part of a media path may not hold; empty when it is fine.
std::string RefusedPart(const std::string& part)
{
    // Only the letters A to Z are tested; a capital outside ASCII passes.
    if (std::any_of(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return "upper case";
    // Some systems allow a backslash inside a file name; once stored it would read as a folder
    // separator.
    if (part.find('\\') != std::string::npos)
        return "'\\'";
    return {};
}

std::string OpenArchive(FilePackStream& pack, const std::filesystem::path& file, const ArchiveKey& key)
{
    if (!pack.OpenArchive(file.c_str(), key.data(), archiveKeyLength))
        return file.string() + " cannot be read, or its directory does not match its digest";
    return {};
}

// The entries in directory order.
template <class Visit> void ForEachEntry(const FilePackStream& pack, Visit visit)
{
    // The entries are a linked list inside a pool: next is an index, and -1 ends the list.
    for (std::int32_t i = pack.entries.head; i != -1; i = pack.entries.node(i).next)
        visit(pack.entries[i]);
}

// Holds the whole unpacked entry in memory, so the pack's stream is closed before anything is
// written. The caller must have checked the name, since it is joined to folder as it stands.
std::string WriteEntry(FilePackStream& pack, const FilePackStream::Entry& entry, const std::filesystem::path& folder)
{
    IIOStream* stream = pack.Open(FilePath(entry.name), openForReading);
    if (!stream)
        return "damaged";
    std::vector<char> bytes(static_cast<std::size_t>(stream->GetSize()));
    stream->Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    pack.Close(stream);

    std::string relative = entry.name;
    // "ui\font.tga" becomes "ui/font.tga", which a path splits into folders on every platform.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::filesystem::path target = folder / relative;
    std::error_code failure;
    // A folder that exists already is no failure. A real one is kept and tested with the stream
    // below.
    std::filesystem::create_directories(target.parent_path(), failure);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the test that follows covers it too.
    out.close();
    if (failure || !out)
        return "cannot write " + target.string();
    return {};
}

} // namespace

std::string CollectTree(const std::filesystem::path& tree, std::vector<PackSource>& sources)
{
    std::error_code failure;
    if (!std::filesystem::is_directory(tree, failure))
        return tree.string() + " is not a folder";
    sources.clear();
    // The error code forms keep the walk from throwing. A failure ends the loop like a normal end
    // does, and the test after the loop tells the two apart.
    for (auto it = std::filesystem::recursive_directory_iterator(tree, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
        std::error_code unreadable;
        if (!it->is_regular_file(unreadable)) {
            if (unreadable)
                return "cannot read " + it->path().string();
            // Folders get no entry of their own; they live on in the names of their files, so an
            // empty folder leaves no trace.
            continue;
        }
        std::string name;
        // For the tree "media", the file "media/ui/font.tga" yields the parts "ui" and "font.tga",
        // joined to "ui\font.tga".
        for (const std::filesystem::path& part : it->path().lexically_relative(tree)) {
            if (std::string refused = RefusedPart(part.string()); !refused.empty())
                return it->path().string() + ": " + refused + " in a media name";
            if (!name.empty())
                name += '\\';
            name += part.string();
        }
        if (LeavesFolder(name))
            return it->path().string() + ": the name would leave the media folder";
        sources.push_back({name, it->path()});
    }
    if (failure)
        return "cannot walk " + tree.string() + ": " + failure.message();
    // A directory walk has no fixed order; sorting gives the same tree the same entry order on
    // each build.
    std::sort(sources.begin(), sources.end(), [](const PackSource& a, const PackSource& b) { return a.name < b.name; });
    return {};
}

std::string BuildPack(const std::filesystem::path& tree, const std::filesystem::path& output, int level)
{
    std::vector<PackSource> sources;
    if (std::string error = CollectTree(tree, sources); !error.empty())
        return error;
    // An archive written inside its own tree leaves itself, and its unfinished copy, out.
    const std::filesystem::path archive = std::filesystem::weakly_canonical(output);
    // Must carry the same suffix that WritePack adds, or an unfinished copy left in the tree would
    // be packed.
    std::filesystem::path partial = archive;
    partial += ".partial";
    std::erase_if(sources, [&](const PackSource& source) {
        // Both sides are made canonical so that different spellings of one path compare equal.
        const std::filesystem::path file = std::filesystem::weakly_canonical(source.file);
        return file == archive || file == partial;
    });
    return WritePack(output, sources, level);
}

std::string ListPack(const std::filesystem::path& file, std::ostream& out)
{
    const ArchiveKey key = DeriveArchiveKey();
    FilePackStream pack;
    if (std::string error = OpenArchive(pack, file, key); !error.empty())
        return error;
    ForEachEntry(pack, [&](const FilePackStream::Entry& entry) {
        out << entry.name << '\t' << entry.offset << '\t' << entry.unpackedSize << '\t' << entry.packedSize << '\n';
    });
    return {};
}

ExtractResult ExtractPack(const std::filesystem::path& file, const std::filesystem::path& folder, std::ostream& warnings)
{
    const ArchiveKey key = DeriveArchiveKey();
    FilePackStream pack;
    ExtractResult result;
    result.error = OpenArchive(pack, file, key);
    if (!result.error.empty())
        return result;
    ForEachEntry(pack, [&](const FilePackStream::Entry& entry) {
        // WriteEntry runs only for a name that passed, so a refused one creates no file or folder.
        // One bad entry does not stop the rest.
        std::string problem = LeavesFolder(entry.name) ? "refused: the name would leave " + folder.string()
                                                       : WriteEntry(pack, entry, folder);
        if (problem.empty()) {
            ++result.written;
        } else {
            ++result.skipped;
            warnings << "warning: " << entry.name << ": " << problem << '\n';
        }
    });
    return result;
}
