// UTF-8 <-> UTF-16 for the edges of the program (command line, files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorimal {

// Strict decoding: nullopt for any malformed, overlong or surrogate sequence.
std::optional<std::u16string> Utf8ToUtf16(std::string_view s);
// An unpaired surrogate is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);
// The same, added at the end of out.
void AppendUtf8(std::string& out, std::u16string_view s);

}  // namespace sorimal
