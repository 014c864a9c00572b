#pragma once
// Runs one of the checking scripts of scripts/ under the interpreter the build found.
#include "support/tempfolder.h"
#include "support/toolrun.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

inline ToolRun RunScript(const std::string& script, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), SOURCE_ROOT "/scripts/" + script);
    return RunTool(PYTHON3, arguments);
}

// One run of a script over several trees, which begins each line with the tree it is of.
struct TreesRun {
    int exitCode = -1;
    std::vector<std::string> trees;  // their paths, gone after the run
    std::vector<std::string> errors; // each tree's lines, in the trees' order, without the tree
    std::string unclaimed;           // lines of no tree
};

// Makes `count` trees, tree k written by write(tree, k), and runs the script over them all.
inline TreesRun RunScriptOverTrees(const std::string& script, std::size_t count,
                                   const std::function<void(const TempFolder& tree, std::size_t k)>& write)
{
    std::deque<TempFolder> folders;
    TreesRun result{-1, {}, std::vector<std::string>(count), ""};
    for (std::size_t k = 0; k < count; ++k) {
        write(folders.emplace_back(), k);
        result.trees.push_back(folders.back().Path().string());
    }
    const ToolRun run = RunScript(script, result.trees);
    result.exitCode = run.exitCode;
    std::istringstream lines(run.errors);
    for (std::string line; std::getline(lines, line);) {
        std::size_t tree = 0;
        while (tree < count && line.rfind(result.trees[tree] + ": ", 0) != 0)
            ++tree;
        if (tree < count)
            result.errors[tree] += line.substr(result.trees[tree].size() + 2) + "\n";
        else
            result.unclaimed += line + "\n";
    }
    return result;
}
