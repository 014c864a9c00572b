// batchwriter <fragment.xml> <folder> <output>: writes the batch of the entries the
// fragment lists, reading their files below folder.
#include "batchwriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: batchwriter <fragment.xml> <folder> <output>\n");
        return 2;
    }
    const std::string error = WriteBatchFile(argv[1], argv[2], argv[3]);
    if (!error.empty()) {
        std::fprintf(stderr, "batchwriter: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
