#pragma once
// A path split into its parts. Separators are stored as '\'; the file port turns
// them back at open.
#include "Strevan/Common/narrowstring.h"

class FilePath {
public:
    NarrowString path;      // the whole path
    NarrowString directory; // up to and including the last '\' or ':'; may be empty
    NarrowString fileName;  // after the last separator
    NarrowString extension; // after the file name's last '.', without the dot
    NarrowString baseName;  // the file name before its last '.'

    explicit FilePath(const char* text = "");

    // Splits path into directory and file name, turning every '/' into '\'.
    void SplitDirectory();
    // Splits the file name into base name and extension.
    void SplitExtension();
    // Puts the file name into another folder; a '\' is added unless the text is empty
    // or already ends in a separator. Base name and extension stay.
    void SetDirectory(const char* text);
};
