// UTF-8 <-> UTF-16 for the edges of the program (command line, files).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace sorimal {

// Strict decoding: nullopt for any malformed, overlong or surrogate sequence.
std::optional<std::u16string> Utf8ToUtf16(std::string_view s);
// The same into out, whose room is reused; false (and out unspecified) where
// the other gives nullopt.
bool Utf8ToUtf16(std::string_view s, std::u16string& out);
// An unpaired surrogate is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);
// The same, added at the end of out.
void AppendUtf8(std::string& out, std::u16string_view s);

// The UTF-8 of s written from o; returns the end. Each ASCII unit goes through
// ascii(o, c), which writes it, or an escape for it, and returns the new end;
// an unpaired surrogate is written as U+FFFD. o needs room for 3 bytes a unit
// of s, or for what ascii writes for one unit if that is more, and one byte
// beyond: a three-byte character is stored as one four-byte word.
template <class Ascii>
char* WriteUtf8(char* o, std::u16string_view s, Ascii&& ascii) {
  // Bytes 1110xxxx 10xxxxxx 10xxxxxx, in memory order whatever the machine's.
  const auto three = [&o](char32_t c) {
    const uint32_t w = std::endian::native == std::endian::little
                           ? 0x8080E0u | (c >> 12) | ((c << 2) & 0x3F00u) | ((c << 16) & 0x3F0000u)
                           : 0xE0808000u | (c >> 12) << 24 | ((c << 10) & 0x3F0000u) | ((c << 8) & 0x3F00u);
    std::memcpy(o, &w, 4);
    o += 3;
  };
  const char16_t* p = s.data();
  const char16_t* const end = p + s.size();
  while (p != end) {
    const char32_t c = *p++;
    if (c < 0x80) {
      o = ascii(o, static_cast<char>(c));
    } else if (c - 0x800 < 0xD800 - 0x800) {  // Hangul, kana and CJK among them
      three(c);
    } else if (c < 0x800) {
      o[0] = static_cast<char>(0xC0 | (c >> 6));
      o[1] = static_cast<char>(0x80 | (c & 0x3F));
      o += 2;
    } else if (c >= 0xE000) {
      three(c);
    } else if (c < 0xDC00 && p != end && static_cast<char32_t>(*p) - 0xDC00 < 0x400) {
      const char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
      o[0] = static_cast<char>(0xF0 | (cp >> 18));
      o[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      o[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      o[3] = static_cast<char>(0x80 | (cp & 0x3F));
      o += 4;
    } else {
      three(0xFFFD);
    }
  }
  return o;
}

// The same with ASCII written as it is.
inline char* WriteUtf8(char* o, std::u16string_view s) {
  return WriteUtf8(o, s, [](char* to, char c) {
    *to = c;
    return to + 1;
  });
}

}  // namespace sorimal
