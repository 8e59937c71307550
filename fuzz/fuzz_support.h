// Shared helpers of the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sorimal::fuzz {

// The input bytes read as UTF-16LE code units (an odd last byte is dropped).
std::u16string Units(const uint8_t* data, size_t size);

// Writes lines as a UTF-16LE list file with the FF FE mark and CR LF.
void WriteList(const std::filesystem::path& file, const std::vector<std::u16string>& lines);

// A fresh folder under the temp folder for this process.
std::filesystem::path ScratchFolder(const char* tag);

}  // namespace sorimal::fuzz
