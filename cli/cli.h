// The command-line tool as a library function, so tests can run it in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sorimal {

// args excludes the program name. Returns the exit status: 0 done, 1 an error
// (bad input or an unreadable file), 2 a bad option.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The word lists used without --tables: the user's copy that the window reads
// (UserTableFolder) when it holds lists, else the shipped ones
// (share/sorimal/Tbl beside the executable's prefix when installed, else the
// source tree's data/Tbl).
std::string DefaultTableFolder();

}  // namespace sorimal
