#pragma once
// Writes batch files: the resources a script fragment lists, with their files' bytes,
// in one file the loader reads as a batch. Errors come back as messages; an empty
// message means success.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class XmlNode;

// The batch of a fragment's entries (the children of its root, in order, with all
// their attributes), each with the bytes of the file its path names below folder (an
// entry without a path has no data). Refuses a path that would leave the folder.
std::string BuildBatch(const XmlNode* fragmentRoot, const std::filesystem::path& folder,
                       std::vector<std::uint8_t>& batch);

// BuildBatch of a fragment file (UTF-16 with its mark, or 8-bit), written to output.
std::string WriteBatchFile(const std::filesystem::path& fragmentFile, const std::filesystem::path& folder,
                           const std::filesystem::path& output);
