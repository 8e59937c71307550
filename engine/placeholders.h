// The placeholders of punctuation and of the markers a user types: quotes,
// brackets and sentence marks stand in the working text as noncharacters with
// spaces, so that the rules see a word boundary there.
#pragma once

#include <string>
#include <string_view>

namespace sorimal {

// Punctuation and typed markers to placeholders and back. VsFilter takes the
// user's text: every marker in it is the user's own and steers no rule.
// VsFilterPrepared takes a text prepared by the program (the second convert):
// a bar between two syllables is the preparation's. VsFilterPattern takes a
// word-list pattern, whose markers are the list's, so that a row written with
// a mark finds that mark in the text. Noncharacters become U+FFFD.
std::u16string VsFilter(const std::u16string& s1);
std::u16string VsFilterPrepared(const std::u16string& s1);
std::u16string VsFilterPattern(std::u16string_view s1);
std::u16string VsRestore(const std::u16string& s1);
// True for the placeholder of a sentence mark (. , ! ? and the like).
bool IsSentenceMarkPlaceholder(char16_t c);
// True for LF and CR. A line break ends a word: GetPronun reads each line of a
// text as if it were typed alone, and the kana treat a line start as a word
// start.
bool IsLineBreak(char16_t c);
std::u16string DispPhiFilter(const std::u16string& s1);

}  // namespace sorimal
