// Numbers written in digits, read out the way Koreans say them, so that the
// sound changes that follow treat them like any other word (16일 십육일
// [심뉴길], 100만 백만 [뱅만]).
#pragma once

#include <string>
#include <string_view>

namespace sorimal {

class ReplaceList;

// The Sino-Korean reading of a whole number in ASCII digits: 2026 이천이십육,
// 100 백, 10000 만, 100000000 일억, 0 영. A 1 before 십, 백, 천 and 만 is not
// read; before 억, 조 and 경 it is. Leading zeros are skipped; a number
// longer than 20 digits is read digit by digit.
std::u16string SinoNumber(std::u16string_view digits);

// The native numeral of 1 to 99 in the form it takes before a counter: 한,
// 두, 세, 네, 스무, 스물한, 아흔아홉. Empty for any other n.
std::u16string NativeNumber(int n);

// Reads out every number of text that is not part of a Latin word or an
// identifier (v1.2, mp3, %1$s, E951, UTF-8 stay as they are, and so does a
// number between Latin words). Writes the result to out and returns true
// when anything was read; otherwise out is left alone.
//
// A number is read in Sino-Korean: 30분 삼십분, 1,000원 천원, 3.5 삼점오,
// 50% 오십퍼센트, -5 마이너스오, 6월 유월, 10월 시월. A number that begins
// with 0 is read digit by digit with 공 (007 공공칠) except before a unit of
// time or date (07시); phone numbers are read digit by digit in their groups
// (010-1234-5678 공일공 일이삼사 오육칠팔); dates 2026.1.15 and times 9:30
// are read with 년 월 일 and 시 분 초.
//
// counters is the list of native readings before counters (3개 세개), which
// the caller has already applied at the start of every word. It is asked
// again where a number stands inside a word (오후3시), at the end of a range
// (3~4개, whose first number then takes the native numeral too: 세~네개), and
// where the list cannot see it as written (full-width digits, 07시).
bool ReadNumbers(const std::u16string& text, std::u16string& out, const ReplaceList& counters);

}  // namespace sorimal
