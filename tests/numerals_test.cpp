#include "numerals.h"

#include <gtest/gtest.h>

#include "driver.h"
#include "replace_list.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::U8;

struct Case {
  const char16_t* in;
  const char16_t* out;
};

// Reads the numbers of text as the step sees it (marks turned into
// placeholders) and gives the result as typed; a text read unchanged must
// come back with false.
void ExpectReadings(const ReplaceList& counters, const std::vector<Case>& cases, int line = __builtin_LINE()) {
  for (const Case& c : cases) {
    const std::u16string in = VsFilter(c.in);
    std::u16string out = u"untouched";
    const bool changed = ReadNumbers(in, out, counters);
    const std::u16string got = changed ? VsRestore(out) : std::u16string(c.in);
    EXPECT_EQ(U8(got), U8(c.out)) << "input: " << U8(c.in) << " (case table at line " << line << ")";
    EXPECT_EQ(changed, std::u16string_view(c.in) != c.out) << U8(c.in);
    if (!changed) {
      EXPECT_EQ(U8(out), "untouched") << U8(c.in);
    }
  }
}

TEST(NumeralsTest, SinoKoreanNumbersGroupDigitsByFour) {
  const std::vector<Case> cases = {
      {u"0", u"영"},
      {u"1", u"일"},
      {u"10", u"십"},
      {u"11", u"십일"},
      {u"16", u"십육"},
      {u"20", u"이십"},
      {u"100", u"백"},  // no 1 before 십, 백, 천
      {u"110", u"백십"},
      {u"1000", u"천"},
      {u"1990", u"천구백구십"},
      {u"2026", u"이천이십육"},
      {u"10000", u"만"},  // nor before 만
      {u"11000", u"만천"},
      {u"20000", u"이만"},
      {u"10000000", u"천만"},
      {u"100000000", u"일억"},  // but before 억 and 조
      {u"100010000", u"일억만"},
      {u"123456789", u"일억이천삼백사십오만육천칠백팔십구"},
      {u"1000000000000", u"일조"},
      {u"10000000000000000", u"일경"},
      {u"0042", u"사십이"},
      {u"123456789012345678901", u"일이삼사오육칠팔구공일이삼사오육칠팔구공일"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(SinoNumber(c.in)), U8(c.out)) << U8(c.in);
}

TEST(NumeralsTest, NativeNumbersTakeTheirFormBeforeACounter) {
  const struct {
    int n;
    const char16_t* out;
  } cases[] = {{1, u"한"},   {2, u"두"},       {3, u"세"},         {4, u"네"},         {5, u"다섯"},
               {10, u"열"},  {11, u"열한"},    {20, u"스무"},      {21, u"스물한"},    {40, u"마흔"},
               {99, u"아흔아홉"}, {0, u""},    {100, u""}};
  for (const auto& c : cases) EXPECT_EQ(U8(NativeNumber(c.n)), U8(c.out)) << c.n;
}

// Without a counter list every number is Sino-Korean.
TEST(NumeralsTest, NumbersAreReadAsKoreansSayThem) {
  ExpectReadings(ReplaceList(), {
                                    {u"2026년 3월 1일", u"이천이십육년 삼월 일일"},
                                    {u"6월 10월 16월", u"유월 시월 십육월"},
                                    {u"1,000원 10,000원 1,234,567", u"천원 만원 백이십삼만사천오백육십칠"},
                                    {u"1만 원, 1천만 명, 1억", u"만 원, 천만 명, 일억"},
                                    {u"3.5 0.25 10.05", u"삼점오 영점이오 십점영오"},
                                    {u"버전 1.2.3", u"버전 일점이점삼"},
                                    {u"50% 3.5%가", u"오십퍼센트 삼점오퍼센트가"},
                                    {u"-5도 -0.5 -3%", u"마이너스오도 마이너스영점오 마이너스삼퍼센트"},
                                    {u"-1 옵션", u"-일 옵션"},  // a hyphen before a space: maybe an option
                                    // digit by digit with 공: phone numbers in their groups, codes
                                    {u"010-1234-5678", u"공일공 일이삼사 오육칠팔"},
                                    {u"02-123-4567", u"공이 일이삼 사오육칠"},
                                    {u"1588-1234", u"일오팔팔 일이삼사"},
                                    {u"007 00000", u"공공칠 공공공공공"},
                                    {u"07시 05분", u"칠시 오분"},
                                    // dates and times
                                    {u"2026.01.15", u"이천이십육년 일월 십오일"},
                                    {u"2026. 6. 10.", u"이천이십육년 유월 십일."},
                                    {u"2026-10-09(금)", u"이천이십육년 시월 구일(금)"},
                                    {u"9:30 18:00 9:05:30", u"구시 삼십분 십팔시 구시 오분 삼십초"},
                                    // ranges and lists keep their marks
                                    {u"1600-1700년", u"천육백-천칠백년"},
                                    {u"3~4층, 9:00~18:00", u"삼~사층, 구시~십팔시"},
                                    {u"1, 2, 3 1,2,3 16:9", u"일, 이, 삼 일,이,삼 십육:구"},
                                    {u"(3) \"0\"", u"(삼) \"영\""},
                                    {u"３．５％", u"삼점오퍼센트"},
                                });
}

// A number inside a Latin word, a code or a format, or among Latin words,
// stays as it is.
TEST(NumeralsTest, NamesCodesAndLatinTextKeepTheirDigits) {
  ExpectReadings(ReplaceList(), {
                                    {u"v1.2 mp3 E951 IPv6 x86_64 3D 1K", u"v1.2 mp3 E951 IPv6 x86_64 3D 1K"},
                                    {u"%1$s %d %02u %s개 50%s", u"%1$s %d %02u %s개 50%s"},
                                    {u"$1 바꾸기 a|1", u"$1 바꾸기 a|1"},
                                    {u"UTF-8 H.264 E.M.U.-6 0x1F", u"UTF-8 H.264 E.M.U.-6 0x1F"},
                                    {u"pi is 3.14 or so", u"pi is 3.14 or so"},
                                    {u"UTC-04:00, 3時", u"UTC-04:00, 3時"},
                                    {u"Windows 10 설치", u"Windows 십 설치"},  // Hangul beside it: read
                                    {u"", u""},
                                    {u"숫자 없음", u"숫자 없음"},
                                });
}

// Where the list cannot see a number at the start of a word, it is asked
// with the word after it; the first numbers of a range follow the last.
TEST(NumeralsTest, CounterListReadsNumbersInsideWordsAndRanges) {
  const ReplaceList counters({{u" 3개", u" 세개"},
                              {u" 4개", u" 네개"},
                              {u" 9시", u" 아홉시"},
                              {u" 10사람", u" 열Φ사람"},
                              {u" 6월", u" 유월"},
                              {u" 5개월", u" 오개월"}});
  ExpectReadings(counters, {
                               {u"사과3개", u"사과세개"},
                               {u"오후9시, 9:30, 09시", u"오후아홉시, 아홉시 삼십분, 아홉시"},
                               {u"３개 ９시", u"세개 아홉시"},
                               {u"3~4개 3-4개", u"세~네개 세-네개"},
                               {u"4~5개월 5~6월", u"사~오개월 오~유월"},  // Sino-Korean readings do not spread
                               {u"약10사람", u"약열Φ사람"},
                               {u"100개", u"백개"},
                               {u"3~4명", u"삼~사명"},
                           });
}

}  // namespace
}  // namespace sorimal
