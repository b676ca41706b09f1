// Process-wide settings made once at start, and the program's arguments.
#pragma once

#include <string>
#include <vector>

namespace pexor {

// The words after the program's name. On Windows they come from the wide command line
// as UTF-8, as every path the program hands the system is; elsewhere as they stand.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A closed pipe or a file-size limit must become an ordinary write error.
void IgnoreWriteSignals();

}  // namespace pexor
