#include "pair_rule.h"

#include <gtest/gtest.h>

#include <random>

#include "notation.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::U8;

struct ListCase {
  const char* what;
  std::vector<std::pair<std::u16string_view, std::u16string_view>> pairs;  // jamo() shorthand
  bool direct;
};

ReplaceList Build(const ListCase& c) {
  ReplaceList list;
  for (const auto& [find, rep] : c.pairs) list.add(jamo(find), jamo(rep));
  return list;
}

// Random texts over the units of the list's finds and replacements, a vowel,
// a space and a letter outside Hangul: every kind of neighbour a find can
// meet, with many occurrences side by side.
std::vector<std::u16string> Texts(const ReplaceList& list, unsigned seed) {
  std::u16string alphabet = jamo(u"ㅏ") + u" x";
  for (const Replacement& p : list.pairs()) alphabet += p.find + p.rep;
  std::mt19937 rng(seed);
  std::vector<std::u16string> texts = {u""};
  for (int k = 0; k < 3000; ++k) {
    std::u16string t;
    const size_t n = rng() % 12;
    for (size_t i = 0; i < n; ++i) t += alphabet[rng() % alphabet.size()];
    texts.push_back(t);
  }
  return texts;
}

const ListCase kCases[] = {
    {"seams, with a find listed twice", {{u"-ㄱㄴ", u"-ㅇㄴ"}, {u"-ㄷㄴ", u"-ㄴㄴ"}, {u"-ㄱㅁ", u"-ㅇㅁ"}, {u"-ㄱㄴ", u"-ㄱㄱ"}}, true},
    {"a seam to one initial", {{u"-ㅎㄱ", u"ㅋ"}, {u"-ㅎㄷ", u"ㅌ"}}, true},
    {"single finals", {{u"-ㄲ", u"-ㄱ"}, {u"-ㅅ", u"-ㄷ"}, {u"-ㅆ", u"-ㄷ"}}, true},
    {"initial and vowel", {{u"ㄱㅖ", u"ㄱㅔ"}, {u"ㄴㅖ", u"ㄴㅔ"}}, true},
    {"one pair whose replacement can meet its own find", {{u"-ㅎㅇ", u"ㅇ"}}, true},
    {"a replacement that ends in what a later find needs before it", {{u"-ㅎㅇ", u"ㅇ"}, {u"-ㄱㅇ", u"ㄱ"}}, false},
    {"a replacement that is a later find", {{u"-ㄱㄴ", u"-ㅇㄴ"}, {u"-ㅇㄴ", u"-ㅇㄹ"}}, false},
    {"a replacement that starts what a later find needs after it", {{u"-ㄱㄴ", u"-ㅇ"}, {u"-ㅇㄴ", u"-ㅁㄴ"}}, false},
    {"finds that can overlap", {{u"ㄱㄴ", u"ㄷ"}, {u"ㄴㄷ", u"ㄹ"}}, false},
    {"a replacement longer than its find", {{u"-ㄱ", u"-ㄱㄱ"}}, false},
    {"finds of different lengths", {{u"-ㄱㄴ", u"-ㅇㄴ"}, {u"-ㄷ", u"-ㄴ"}}, false},
    {"a find outside the jamo", {{u"xy", u"z"}}, false},
};

// The one-pass rewrite (or the list, where the pairs may interact) gives the
// text and the flag of applying the pairs one after the other.
TEST(PairRule, SameAsThePairsInTurn) {
  unsigned seed = 1;
  for (const ListCase& c : kCases) {
    const PairRule rule(Build(c));
    EXPECT_EQ(rule.direct(), c.direct) << c.what;
    const ReplaceList list = Build(c);
    for (const std::u16string& text : Texts(list, seed++)) {
      std::u16string expected = text;
      list.applyNaive(expected);
      std::u16string output = u"stale";
      const bool changed = rule.apply(text, output);
      ASSERT_EQ(U8(output), U8(expected)) << c.what << ", text \"" << U8(text) << "\"";
      ASSERT_EQ(changed, expected != text) << c.what << ", text \"" << U8(text) << "\"";
    }
  }
}

// The quick test never turns a text away that a pair would change, with the
// driver's units and with a key named for each find.
TEST(QuickKeys, NeverMissesAMatch) {
  unsigned seed = 100;
  for (const ListCase& c : kCases) {
    const ReplaceList list = Build(c);
    const QuickKeys keys(list.pairs());
    QuickKeys atFirst;
    for (const Replacement& p : list.pairs()) atFirst.add(p.find, 0);
    atFirst.finish();
    size_t turnedAway = 0;
    for (const std::u16string& text : Texts(list, seed++)) {
      std::u16string changed = text;
      list.applyNaive(changed);
      UnitSet units;
      units.assign(&text);
      const StepUnitsScope scope(text, units);
      if (changed != text) {
        ASSERT_TRUE(keys.mayMatch(text)) << c.what << ", text \"" << U8(text) << "\"";
        ASSERT_TRUE(atFirst.mayMatch(text)) << c.what << ", text \"" << U8(text) << "\"";
      }
      turnedAway += !keys.mayMatch(text);
    }
    EXPECT_GT(turnedAway, 0u) << c.what;  // the test is of use
  }
}

}  // namespace
}  // namespace sorimal
