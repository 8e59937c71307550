// Where the user's own copy of the program's data lives. The window creates
// and fills it; the command line reads the word lists there when it exists,
// so that both read the lists the user edited.
#pragma once

#include <filesystem>
#include <vector>

namespace sorimal {

// APPDATA/Tessolar/Sorimal when APPDATA is set, else the platform's per-user
// data folder + /Tessolar/Sorimal: $XDG_DATA_HOME (when absolute) or
// ~/.local/share on Linux, ~/Library/Application Support on macOS,
// %LOCALAPPDATA% on Windows.
std::filesystem::path UserDataFolder();

// The user's copy of the word lists and of the help pages, style sheet and
// logo: UserDataFolder()/Tbl and UserDataFolder()/Sys.
std::filesystem::path UserTableFolder();
std::filesystem::path UserSysFolder();

// The shipped data (Sys and Tbl): PROGRAMFILES/Tessolar/Sorimal when
// PROGRAMFILES is set; else the first candidate that holds a Tbl folder
// (beside the installed program, the source tree's data folder for a program
// run from its build folder, the configured install folder); else the first.
std::filesystem::path InstalledDataFolder(const std::vector<std::filesystem::path>& candidates);

}  // namespace sorimal
