// The sound-change report: an HTML page of every step that changed the text.
#pragma once

#include <string>

namespace sorimal {

// s1 with the characters whose voicing digit is "2" highlighted; every
// character of s1 is HTML-escaped.
std::u16string getRefNumUsei(const std::u16string& s1, const std::u16string& Useistr);

}  // namespace sorimal
