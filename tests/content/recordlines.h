#pragma once
// The lines of the draw records (the `*.draws` files below the tests' folder).
#include <filesystem>
#include <fstream>
#include <string>

// Calls visit with each line of every draw record and the record's path below the tests'
// folder ('/' apart).
template <typename Visit> void ForEachRecordLine(Visit visit)
{
    const std::filesystem::path tests(TESTS_SOURCE_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tests)) {
        if (entry.path().extension() != ".draws")
            continue;
        const std::string record = entry.path().lexically_relative(tests).generic_string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            visit(record, line);
    }
}
