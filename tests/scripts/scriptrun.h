#pragma once
// Runs one of the checking scripts of scripts/ under the interpreter the build found.
#include "support/toolrun.h"

#include <string>
#include <vector>

inline ToolRun RunScript(const std::string& script, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), SOURCE_ROOT "/scripts/" + script);
    return RunTool(PYTHON3, arguments);
}
