#include "utf.h"

namespace sorimal {

std::optional<std::u16string> Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  if (!Utf8ToUtf16(s, out)) return std::nullopt;
  return out;
}

bool Utf8ToUtf16(std::string_view s, std::u16string& out) {
  // Never more units than bytes: written through a pointer, cut to size at the
  // end.
  out.resize(s.size());
  char16_t* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = p + s.size();
  while (p != end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      *o++ = c;
      ++p;
      continue;
    }
    // Korean text is mostly three-byte sequences: those go first, and
    // anything else falls through to the general decoding below.
    // (b ^ 0x80) < 0x40 holds for a continuation byte 10xxxxxx and no other.
    if ((c & 0xF0) == 0xE0 && end - p >= 3 && ((p[1] ^ 0x80) | (p[2] ^ 0x80)) < 0x40) {
      const char32_t cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      if (cp < 0x800 || cp - 0xD800 < 0x800) return false;  // overlong, or a surrogate
      *o++ = static_cast<char16_t>(cp);
      p += 3;
      continue;
    }
    ptrdiff_t len;
    char32_t cp, least;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (end - p < len) return false;
    for (ptrdiff_t k = 1; k < len; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || cp - 0xD800 < 0x800) return false;
    if (cp >= 0x10000) {
      *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
    p += len;
  }
  out.resize(static_cast<size_t>(o - out.data()));
  // Korean takes three bytes a unit: a long text gives back the room it did
  // not use.
  if (out.capacity() - out.size() > out.size() + 65536) out.shrink_to_fit();
  return true;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  AppendUtf8(out, s);
  return out;
}

void AppendUtf8(std::string& out, std::u16string_view s) {
  // Written into room for the largest size it can need, cut to size at the end.
  const size_t old = out.size();
  out.resize(old + s.size() * 3 + 1);
  char* const end = WriteUtf8(out.data() + old, s);
  out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace sorimal
