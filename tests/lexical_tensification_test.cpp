#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "notation.h"
#include "replace_list.h"
#include "rules.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::ExpectStep;

class LexicalTensificationTest : public test::TableFolderTest {
 protected:
  // Future attributive forms: 할 anywhere, 갈 only at the start of a word.
  void FutureForms() { Table("NouonRFuture.txt", {u"1,hal,할", u"1,gal,\" 갈\"", u"1,empty,"}); }
};

// No table is written here, so all four steps have to cope with missing lists and return even
// blank or space-padded text as it was.
TEST_F(LexicalTensificationTest, WithoutTablesTextIsUnchanged) {
  for (StepFn step : {func_NouonSetsubiji, func_NouonKanjigo, func_NouonRFrequent, func_NouonRFuture})
    ExpectStep(step, {{u"", u""}, {u" ", u" "}, {u" 할 수 ", u" 할 수 "}, {u"발전", u"발전"}});
}

TEST_F(LexicalTensificationTest, SetsubijiReplacesListedWordsAndKnowsTheTextStart) {
  // Quotes keep a field's spaces, which tie a row to a word edge: " 외과" matches after a space or
  // at the start of the text, but not inside 내외과. The row with an empty word must have no effect.
  Table("NouonSetsubiji.txt", {u"1,문법,문뻡", u"1,\" 외과\",\" 외꽈\"", u"0,내과,내꽈", u"1,,빈", u"1,\" 안과\",안꽈",
                               u"1,\"성격 \",\"성껵 \""});
  ExpectStep(func_NouonSetsubiji, {
                                      {u"문법책", u"문뻡책"},
                                      {u"외과", u"외꽈"},
                                      {u"내 외과", u"내 외꽈"},
                                      {u"내외과", u"내외과"},  // not at a word start
                                      {u" 외과", u" 외꽈"},    // exactly one leading space kept
                                      {u"내과", u"내과"},
                                      {u"안과", u"안꽈"},  // the row took the front space: nothing more is cut
                                      {u"성격 좋다", u"성껵 좋다"},
                                      {u"성격", u"성격"},  // no space is put behind the text
                                  });
}

// The tensed sounds are ㄷ, ㅅ and ㅈ at the head of the second syllable: 갈등 gives 갈뜽, while 발견 is
// listed and still keeps its ㄱ. A listed word is also found inside a longer one, as in 발전소, and
// extra fields in a row do no harm.
TEST_F(LexicalTensificationTest, KanjigoTensesCoronalAfterFirstSyllable) {
  Table("NouonKanjigo.txt", {u"1,발전", u"1,일시,three fields", u"1,갈등", u"1,발견", u"1,몰상식", u"0,결정"});
  ExpectStep(func_NouonKanjigo, {
                                    {u"발전", u"발쩐"},
                                    {u"발전소 발전", u"발쩐소 발쩐"},
                                    {u"일시", u"일씨"},
                                    {u"갈등", u"갈뜽"},
                                    {u"발견", u"발견"},      // ㄱ is not tensed here
                                    {u"몰상식", u"몰상식"},  // three-syllable rows are ignored
                                    {u"결정", u"결정"},
                                });
}

TEST_F(LexicalTensificationTest, RFrequentReplacesWordWrittenTogetherWithForm) {
  FutureForms();
  // Form and word are matched as one string: 할 and 수 make 할수, read 할쑤. An empty word would reduce
  // that string to the bare form, so its row must be skipped.
  Table("NouonRFrequent.txt", {u"1,수,쑤", u"1,데,떼", u"1,,빈"});
  // 갈 is listed with a space in front, yet it also counts after 안 and 못. In 나갈데 it is part of
  // another verb and stays plain.
  ExpectStep(func_NouonRFrequent, {
                                      {u"할수", u"할쑤"},
                                      {u"할수록 할데", u"할쑤록 할떼"},
                                      {u"할 수", u"할 수"},  // spaced: left to the next rule
                                      {u"갈데", u"갈떼"},
                                      {u"안갈데", u"안갈떼"},
                                      {u"못갈데 없다", u"못갈떼 없다"},
                                      {u"나갈데", u"나갈데"},  // 갈 is not at a word start
                                      {u" 갈데", u" 갈떼"},
                                  });
}

// The rows go form by form, and within a form word by word; each row sees
// what the earlier ones wrote.
TEST_F(LexicalTensificationTest, RFrequentRowsTakeTurnsFormByForm) {
  // 할 + 갈수 comes before 갈 + 수, which then no longer finds its 갈수.
  Table("NouonRFuture.txt", {u"1,hal,할", u"1,gal,갈"});
  Table("NouonRFrequent.txt", {u"1,수,쑤", u"1,갈수,깔수"});
  ExpectStep(func_NouonRFrequent, {{u"할갈수", u"할깔수"}, {u"갈수", u"갈쑤"}});
  // 할 + 수 writes 할쑤록, which the later row 할 + 쑤록 reads; in the other
  // order 할쑤록 is made after the row that would read it.
  Table("NouonRFuture.txt", {u"1,hal,할"});
  Table("NouonRFrequent.txt", {u"1,수,쑤", u"1,쑤록,쑤룩"});
  ExpectStep(func_NouonRFrequent, {{u"할수록", u"할쑤룩"}});
  Table("NouonRFrequent.txt", {u"1,쑤록,쑤룩", u"1,수,쑤"});
  ExpectStep(func_NouonRFrequent, {{u"할수록", u"할쑤록"}, {u"할쑤록", u"할쑤룩"}});
}

// Random lists over a few syllables, where forms and words overlap, a form
// ends another, and a tense word makes or breaks the find of a later row:
// the step gives what every row spelt out and applied in turn gives.
TEST_F(LexicalTensificationTest, RFrequentIsEveryFormBeforeEveryWordInTurn) {
  test::Draw draw(7);
  const std::u16string units = u"할갈을안못수쑤록데 ";
  const auto word = [&](size_t most) {
    std::u16string w(draw.below(most + 1), u' ');
    for (char16_t& c : w) c = units[draw.below(units.size())];
    return w;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::u16string> forms, formRows, wordRows;
    std::vector<Replacement> words;
    for (size_t n = 1 + draw.below(4); n-- > 0;) {
      std::u16string f = (draw.below(3) == 0 ? u" " : u"") + word(2);
      formRows.push_back((draw.below(8) ? u"1,x," : u"0,x,") + test::Quoted(f));
      if (formRows.back()[0] == u'1' && !f.empty()) forms.push_back(f);
    }
    for (size_t n = 1 + draw.below(5); n-- > 0;) {
      const std::u16string w = word(3), t = draw.below(2) ? word(3) : u"쑤" + w.substr(w.empty() ? 0 : 1);
      wordRows.push_back((draw.below(8) ? u"1," : u"0,") + test::Quoted(w) + u"," + test::Quoted(t));
      if (wordRows.back()[0] == u'1' && !w.empty()) words.push_back({w, t});
    }
    Table("NouonRFuture.txt", formRows);
    Table("NouonRFrequent.txt", wordRows);
    // The forms with a space are tried after 안, then after 못, then as they are.
    std::vector<std::u16string> prefixes;
    for (int pass = 0; pass < 3; ++pass)
      for (const std::u16string& f : forms) {
        if (f[0] != u' ') {
          if (pass == 0) prefixes.push_back(f);
        } else {
          prefixes.push_back(std::u16string(pass == 0 ? u"안" : pass == 1 ? u"못" : u" ") + f.substr(1));
        }
      }
    ReplaceList rows;
    for (const std::u16string& x : prefixes)
      for (const auto& [w, t] : words) rows.add(x + w, x + t);
    for (int k = 0; k < 40; ++k) {
      std::u16string text;
      // Mostly short texts; some long enough to be worked on in pieces, with
      // a unit that no row holds here and there.
      const size_t pieces = k % 10 == 9 ? 400 : draw.below(6);
      for (size_t n = 0; n < pieces; ++n) {
        switch (draw.below(5)) {
          case 0: text += forms.empty() ? u"." : forms[draw.below(forms.size())]; break;
          case 1: text += words.empty() ? u"." : words[draw.below(words.size())].find; break;
          case 2: text += draw.below(2) ? u"안" : u"못"; break;
          case 3: text += word(2); break;
          default: text += draw.below(4) ? u" " : u"."; break;
        }
      }
      std::u16string expected = u" " + text;
      rows.applyNaive(expected);
      if (!expected.empty() && expected[0] == u' ') expected.erase(0, 1);
      bool changed = false;
      const std::u16string got = test::Run(func_NouonRFrequent, text, &changed);
      ASSERT_EQ(test::U8(got), test::U8(expected)) << "round " << round << ", text [" << test::U8(text) << "]";
      EXPECT_EQ(changed, got != text);
    }
  }
}

// Six hundred forms and 2,500 words make 1.5 million rows: kept as the lists
// they come from, they take under a megabyte with the parsed lists; spelt
// out, the rows took some 190 MB.
TEST_F(LexicalTensificationTest, RFrequentMemoryFollowsTheListsNotTheirProduct) {
  const auto syllable = [](int lead, int vowel, int tail) {
    return std::u16string(1, static_cast<char16_t>(0xAC00 + lead * 588 + vowel * 28 + tail));
  };
  std::vector<std::u16string> forms, words;
  for (int k = 0; k < 300; ++k) {
    const std::u16string form = syllable(k % 19, k / 19, 8);  // 갈, " 깔을", 날, " 달을", ...
    forms.push_back(k % 2 ? u"1,x,\" " + form + u"을\"" : u"1,x," + form);
  }
  for (int k = 0; k < 2500; ++k) {
    const std::u16string rest = syllable(k % 19, k / 19 % 21, k / 399);
    words.push_back(u"1," + syllable(9, k % 21, 0) + rest + u"," + syllable(10, k % 21, 0) + rest);
  }
  Table("NouonRFuture.txt", forms);
  Table("NouonRFrequent.txt", words);
  const std::optional<size_t> before = test::HeapInUse();
  ExpectStep(func_NouonRFrequent,
             {{u"갈사가", u"갈싸가"}, {u"못달을사가 안달을사 달을사가", u"못달을싸가 안달을사 달을싸가"}});
  if (!before) GTEST_SKIP() << "the C library does not tell the heap in use";
  EXPECT_LT(std::max(*test::HeapInUse(), *before) - *before, size_t{16} << 20);
}

// The forms alone give nothing to pair with 할, so 할수 stays as written until the word list exists
// too.
TEST_F(LexicalTensificationTest, RFrequentNeedsBothTables) {
  FutureForms();
  ExpectStep(func_NouonRFrequent, {{u"할수", u"할수"}});
}

// After a form and exactly one space, an initial ㄱ, ㄷ, ㅂ, ㅅ or ㅈ is tensed, with no list of
// following words: 할 거야 gives 할 꺼야. ㅎ, ㄴ, ㅁ and the silent ㅇ stay. The table's empty form must not
// match, or the space in 나갈 데 would be enough to tense 데.
TEST_F(LexicalTensificationTest, RFutureTensesFirstConsonantOfNextWord) {
  FutureForms();
  ExpectStep(func_NouonRFuture, {
                                    {u"할 거야", u"할 꺼야"},
                                    {u"할 데", u"할 떼"},
                                    {u"할 바", u"할 빠"},
                                    {u"할 수 할 수", u"할 쑤 할 쑤"},
                                    {u"할 자리", u"할 짜리"},
                                    {u"갈 데", u"갈 떼"},
                                    {u"안갈 데", u"안갈 떼"},
                                    {u"못갈 곳", u"못갈 꼿"},
                                    {u"나갈 데", u"나갈 데"},
                                    {u" 갈 데", u" 갈 떼"},
                                    {u"할 하늘", u"할 하늘"},
                                    {u"할 나라", u"할 나라"},
                                    {u"할 마음", u"할 마음"},
                                    {u"할 일", u"할 일"},
                                    {u"할수", u"할수"},    // no space: the previous rule's case
                                    {u"할  수", u"할  수"},  // exactly one space
                                });
}

// The rows go form by form, and within a form through ㄱ ㄷ ㅂ ㅅ ㅈ; each row
// sees what the earlier ones wrote.
TEST_F(LexicalTensificationTest, RFutureRowsTakeTurnsFormByForm) {
  // 할 + ㄱ tenses the 거 of the later form "할 거", which then no longer
  // finds itself; in the other order "할 거" comes first.
  Table("NouonRFuture.txt", {u"1,x,할", u"1,x,\"할 거\""});
  ExpectStep(func_NouonRFuture, {{u"할 거 데", u"할 꺼 데"}});
  Table("NouonRFuture.txt", {u"1,x,\"할 거\"", u"1,x,할"});
  ExpectStep(func_NouonRFuture, {{u"할 거 데", u"할 꺼 떼"}});
  // A form repeated many times is still one form.
  std::vector<std::u16string> many(5000, u"1,x,할");
  many.push_back(u"1,x,\" 갈\"");
  Table("NouonRFuture.txt", many);
  ExpectStep(func_NouonRFuture, {{u"할 거 할 수 갈 데 나갈 데", u"할 꺼 할 쑤 갈 떼 나갈 데"}});
}

// Random forms over a few syllables and jamo, with and without a leading
// space and with spaces inside (so that a form ends in, or holds, what a
// row tensed or left plain), on texts made of them, of words in plain and
// tense consonants, loose jamo and marks: the step gives what its rows, every
// form with a space before each plain consonant, spelt out and applied in
// turn to the text's jamo give.
TEST_F(LexicalTensificationTest, RFutureIsEveryFormBeforeEveryPlainConsonantInTurn) {
  test::Draw draw(3);
  const std::vector<std::u16string> units = {u"할", u"갈", u"을", u"안", u"못", u"거", u"수", u" ", u"ㄹ", u"\u11AF"};
  const std::vector<std::u16string> words = {u"거", u"꺼", u"데", u"떼", u"바", u"빠", u"수", u"쑤", u"자",
                                             u"짜", u"하", u"나", u"ㄱ", u"\u1100", u"\u1100\u1161", u"."};
  constexpr std::u16string_view kPlain = u"ㄱㄷㅂㅅㅈ", kTense = u"ㄲㄸㅃㅆㅉ";
  for (int round = 0; round < 300; ++round) {
    std::vector<std::u16string> forms, formRows;
    for (size_t n = 1 + draw.below(4); n-- > 0;) {
      const std::u16string f = (draw.below(3) == 0 ? u" " : u"") + draw.pick(units, 0, 2);
      formRows.push_back((draw.below(8) ? u"1,x," : u"0,x,") + test::Quoted(f));
      if (formRows.back()[0] == u'1' && !f.empty()) forms.push_back(f);
    }
    Table("NouonRFuture.txt", formRows);
    // The forms with a space are tried after 안, then after 못, then as they are.
    ReplaceList rows;
    for (int pass = 0; pass < 3; ++pass)
      for (const std::u16string& f : forms) {
        if (f[0] != u' ' && pass > 0) continue;
        const std::u16string x = f[0] != u' ' ? f : (pass == 0 ? u"안" : pass == 1 ? u"못" : u" ") + f.substr(1);
        const std::u16string z = FuncNew(x) + u" ";
        for (size_t c = 0; c < kPlain.size(); ++c)
          rows.add(z + getFst(kPlain[c]), z + getFst(kTense[c]));
      }
    for (int k = 0; k < 40; ++k) {
      std::u16string text;
      // Mostly short texts; some long enough to be worked on in pieces.
      for (size_t n = k % 10 == 9 ? 300 : draw.below(8); n-- > 0;) {
        switch (draw.below(4)) {
          case 0: text += forms.empty() ? u"." : forms[draw.below(forms.size())]; break;
          case 1: text += draw.pick(words, 1, 2); break;
          case 2: text += draw.pick(units, 1, 1); break;
          default: text += u" "; break;
        }
      }
      std::u16string j = u" " + FuncNew(text);
      rows.applyNaive(j);
      std::u16string expected = FuncOne(j);
      if (!expected.empty() && expected[0] == u' ') expected.erase(0, 1);
      bool changed = false;
      const std::u16string got = test::Run(func_NouonRFuture, text, &changed);
      ASSERT_EQ(test::U8(got), test::U8(expected)) << "round " << round << ", text [" << test::U8(text) << "]";
      EXPECT_EQ(changed, got != text);
    }
  }
}

// Twenty thousand forms with a space make 60,000 spellings and 300,000 rows:
// kept as the list of spellings, they take under 7 MB with the parsed list;
// spelt out, the rows took some 96 MB.
TEST_F(LexicalTensificationTest, RFutureMemoryFollowsTheForms) {
  const auto syllable = [](int lead, int vowel, int tail) {
    return std::u16string(1, static_cast<char16_t>(0xAC00 + lead * 588 + vowel * 28 + tail));
  };
  std::vector<std::u16string> forms;
  for (int k = 0; k < 20000; ++k)  // " 가을", " 까을", ... " 가갈" ...
    forms.push_back(u"1,x,\" " + syllable(k % 19, k / 19 % 21, k / 399 % 28) + syllable(k / 11172 ? 0 : 11, 0, 8) +
                    u"\"");
  Table("NouonRFuture.txt", forms);
  const std::optional<size_t> before = test::HeapInUse();
  ExpectStep(func_NouonRFuture, {{u"가알 거", u"가알 꺼"}, {u"못가알 데 나가알 데", u"못가알 떼 나가알 데"}});
  if (!before) GTEST_SKIP() << "the C library does not tell the heap in use";
  EXPECT_LT(std::max(*test::HeapInUse(), *before) - *before, size_t{16} << 20);
}

}  // namespace
}  // namespace sorimal
