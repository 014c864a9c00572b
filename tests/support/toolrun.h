#pragma once
// Runs a tool program through the shell, for the tests of its exit code and messages.
#include "support/tempfolder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1; // -1 when it did not end by itself
    std::string errors;
    std::string output;
};

// The arguments are quoted; what the program prints on standard error and output is kept.
inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments)
{
    TempFolder folder;
    std::string command = "'" + program + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    command += " 2>'" + (folder / "errors").string() + "' >'" + (folder / "output").string() + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    if (status != -1 && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.errors = TempFolder::Read(folder / "errors");
    run.output = TempFolder::Read(folder / "output");
    return run;
}
