#pragma once
// Runs one of the checking scripts of scripts/ under the interpreter the build found.
#include "support/toolrun.h"

#include <cstddef>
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
    std::vector<std::string> errors; // each tree's lines, in the trees' order, without the tree
    std::string unclaimed;           // lines of no tree
};

inline TreesRun RunScriptOverTrees(const std::string& script, const std::vector<std::string>& trees)
{
    const ToolRun run = RunScript(script, trees);
    TreesRun result{run.exitCode, std::vector<std::string>(trees.size()), ""};
    std::istringstream lines(run.errors);
    for (std::string line; std::getline(lines, line);) {
        std::size_t tree = 0;
        while (tree < trees.size() && line.rfind(trees[tree] + ": ", 0) != 0)
            ++tree;
        if (tree < trees.size())
            result.errors[tree] += line.substr(trees[tree].size() + 2) + "\n";
        else
            result.unclaimed += line + "\n";
    }
    return result;
}
