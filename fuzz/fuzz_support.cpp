/*
 * Moves text between bytes and UTF-16 units with shifts and masks, so neither direction depends on
 * the byte order of the host.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <fstream>

namespace sorimal::fuzz {

std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string s;
  s.reserve(size / 2);
  // Bytes 00 AC give U+AC00; with size 3 the loop ends after i = 0, since 2 + 1 is not below 3.
  for (size_t i = 0; i + 1 < size; i += 2) s.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return s;
}

void WriteList(const std::filesystem::path& file, const std::vector<std::u16string>& lines) {
  std::string bytes = "\xFF\xFE";
  for (const auto& l : lines)
    for (char16_t c : l + u"\r\n") {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::filesystem::path ScratchFolder(const char* tag) {
  // The process id keeps targets that run side by side out of each other's files.
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("sorimal-fuzz-") + tag + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace sorimal::fuzz
