/*
 * Builds the paths of the user's and the shipped data from environment variables, read afresh on
 * each call; it creates no folder, and only the candidates for the shipped data are checked on
 * disk.
 */
#include "user_folders.h"

#include <cstdlib>

namespace sorimal {
namespace {

namespace fs = std::filesystem;

// The variable's value as a path; empty when unset.
fs::path env(const char* name) {
#ifdef _WIN32
  // Widening char by char suits ASCII names only; the wide lookup keeps folder names outside the
  // ANSI code page intact.
  std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* v = _wgetenv(wide.c_str());
#else
  const char* v = std::getenv(name);
#endif
  return v ? fs::path(v) : fs::path();
}

fs::path platformDataFolder() {
#if defined(_WIN32)
  return env("LOCALAPPDATA");
#elif defined(__APPLE__)
  return env("HOME") / "Library" / "Application Support";
#else
  const fs::path xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return xdg;
  return env("HOME") / ".local" / "share";
#endif
}

}  // namespace

fs::path UserDataFolder() {
  fs::path base = env("APPDATA");
  if (base.empty()) base = platformDataFolder();
  return base / "Tessolar" / "Sorimal";
}

fs::path UserTableFolder() { return UserDataFolder() / "Tbl"; }
fs::path UserSysFolder() { return UserDataFolder() / "Sys"; }

fs::path InstalledDataFolder(const std::vector<fs::path>& candidates) {
  const fs::path programFiles = env("PROGRAMFILES");
  if (!programFiles.empty()) return programFiles / "Tessolar" / "Sorimal";
  // With ec, a candidate that cannot be examined counts as lacking Tbl instead of throwing.
  std::error_code ec;
  for (const fs::path& c : candidates)
    if (fs::is_directory(c / "Tbl", ec)) return c.lexically_normal();
  return candidates.empty() ? fs::path() : candidates.front().lexically_normal();
}

}  // namespace sorimal
