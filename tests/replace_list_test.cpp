#include "replace_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <utility>

#include "notation.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::U8;

// The meaning of a list, written the slow and obvious way: each pair in turn
// replaces the leftmost occurrence, skips past what it wrote and searches on.
std::u16string Sequential(std::u16string text, const std::vector<Replacement>& pairs) {
  for (const auto& p : pairs) {
    if (p.find.empty()) continue;
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
      if (text.compare(i, p.find.size(), p.find) == 0) {
        out += p.rep;
        i += p.find.size();
      } else {
        out += text[i++];
      }
    }
    text = out;
  }
  return text;
}

std::string Describe(const std::vector<Replacement>& pairs, const std::u16string& text) {
  std::string d = "text \"" + U8(text) + "\", pairs";
  for (const auto& p : pairs) d += " [" + U8(p.find) + " -> " + U8(p.rep) + "]";
  return d;
}

struct Case {
  const char* what;
  std::vector<Replacement> pairs;
  std::u16string text, expected;
  bool changed;
};

TEST(ReplaceList, AppliesPairsInOrderAsTheyStand) {
  const Case cases[] = {
      {"inserted text is not searched again by the same pair", {{u"a", u"ab"}}, u"aa", u"abab", true},
      {"a later pair sees what an earlier one wrote", {{u"a", u"b"}, {u"bb", u"c"}}, u"ab", u"c", true},
      {"an earlier pair does not see what a later one writes", {{u"bb", u"c"}, {u"a", u"b"}}, u"ab", u"bb", true},
      {"a deletion joins text into a match for a later pair", {{u"x", u""}, {u"ab", u"Z"}}, u"axb", u"Z", true},
      {"a pair can undo an earlier pair", {{u"a", u"b"}, {u"b", u"a"}}, u"ab", u"aa", true},
      {"an earlier pair can destroy a later pair's match", {{u"ab", u"x"}, {u"bc", u"y"}}, u"abc", u"xc", true},
      {"overlapping occurrences: leftmost first, no overlap", {{u"aa", u"b"}}, u"aaaaa", u"bba", true},
      {"a find that is a prefix of a later find", {{u"a", u"A"}, {u"ab", u"X"}}, u"ab", u"Ab", true},
      {"a find that is a suffix of an earlier find", {{u"abc", u"X"}, {u"bc", u"Y"}}, u"abcbc", u"XY", true},
      {"empty find changes nothing", {{u"", u"x"}}, u"abc", u"abc", false},
      {"empty rep deletes every occurrence", {{u"b", u""}}, u"abcb", u"ac", true},
      {"no occurrence", {{u"z", u"y"}}, u"abc", u"abc", false},
      {"a pair that writes what it found still reports a change", {{u"a", u"a"}}, u"a", u"a", true},
      {"the same find twice: the second sees the first's output", {{u"a", u"b"}, {u"a", u"c"}}, u"a", u"b", true},
      {"jamo: trailing ㄱ before leading ㄴ, then ㄴ before ㅁ",
       {{jamo(u"-ㄱㄴ"), jamo(u"-ㅇㄴ")}, {jamo(u"-ㅇㄴ"), jamo(u"-ㅇㅁ")}},
       FuncNew(u"국내"),
       FuncNew(u"궁매"),
       true},
  };
  for (const auto& c : cases) {
    const ReplaceList list(c.pairs);
    std::u16string text = c.text;
    const bool changed = list.apply(text);
    EXPECT_EQ(U8(text), U8(c.expected)) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
}

// A rule step's flag says whether its output differs from its input, not
// whether a pair matched; the padded form matches word boundaries at both ends
// of the text and gives back only the text.
TEST(ReplaceList, RuleStepsReportWhetherTheTextChanged) {
  const struct {
    const char* what;
    std::vector<Replacement> pairs;
    bool padded;
    std::u16string in, out;
  } cases[] = {
      {"a replacement", {{u"a", u"b"}}, false, u"ca", u"cb"},
      {"a pair that writes what it found", {{u"a", u"a"}}, false, u"a", u"a"},
      {"two pairs that undo each other", {{u"a", u"b"}, {u"b", u"a"}}, false, u"ab", u"aa"},
      {"two pairs that give the text back", {{u"a", u"b"}, {u"b", u"a"}}, false, u"a", u"a"},
      {"a word boundary at the text's start", {{u" a", u" b"}}, true, u"a c", u"b c"},
      {"a word boundary at the text's end", {{u"c ", u"d "}}, true, u"a c", u"a d"},
      {"a pair that took the padding", {{u" a", u"a"}}, true, u"a", u"a"},
      {"the text's own spaces", {{u"x", u"y"}}, true, u" a ", u" a "},
      {"an empty text", {{u"x", u"y"}}, true, u"", u""},
  };
  for (const auto& c : cases) {
    const ReplaceList list(c.pairs);
    std::u16string out = u"stale";
    const bool changed = c.padded ? ApplyRulePadded(list, c.in, out) : ApplyRule(list, c.in, out);
    EXPECT_EQ(U8(out), U8(c.out)) << c.what;
    EXPECT_EQ(changed, c.in != c.out) << c.what;
  }
}

TEST(ReplaceList, KeepsWorkingAfterPairsAreAddedAndWhenMoved) {
  ReplaceList list({{u"a", u"b"}});
  std::u16string t = u"aa";
  list.apply(t);
  EXPECT_EQ(U8(t), "bb");
  list.add(u"bb", u"c");  // the automaton must be rebuilt with the new pair
  t = u"aa";
  list.apply(t);
  EXPECT_EQ(U8(t), "c");
  const ReplaceList moved = std::move(list);
  t = u"aa";
  moved.apply(t);
  EXPECT_EQ(U8(t), "c");
}

TEST(ReplaceList, StopsATextThatGrowsBeyondTheLimit) {
  const ReplaceList list({{u"a", u"aaaa"}, {u"a", u"aaaa"}});
  const size_t saved = TextLimit();
  SetTextLimit(50);
  std::u16string t = u"aaaa";
  EXPECT_THROW(list.apply(t), TextTooLongError);
  std::u16string longText;  // also when the text is worked on in pieces
  for (int k = 0; k < 5000; ++k) longText += u"aaa.";
  EXPECT_THROW(list.apply(longText), TextTooLongError);
  // and for a long find, which is looked for another way
  const std::u16string longFind(40, u'a');
  const ReplaceList longList({{longFind, longFind + longFind}, {longFind, longFind + longFind}});
  std::u16string t2 = longFind;
  EXPECT_THROW(longList.apply(t2), TextTooLongError);
  SetTextLimit(saved);
}

// Random lists over tiny alphabets, where finds overlap, are prefixes and
// suffixes of one another, and replacements create and destroy occurrences
// of later finds.
struct Generator {
  std::mt19937 rng;
  std::u16string alphabet;

  explicit Generator(unsigned seed, std::u16string alpha) : rng(seed), alphabet(std::move(alpha)) {}

  size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

  std::u16string word(size_t maxLen) {
    std::u16string w(below(maxLen + 1), u' ');
    for (auto& c : w) c = alphabet[below(alphabet.size())];
    return w;
  }

  std::vector<Replacement> pairs(size_t maxPairs) {
    std::vector<Replacement> ps;
    const size_t n = 1 + below(maxPairs);
    for (size_t k = 0; k < n; ++k) {
      std::u16string find = word(4), rep = word(4);
      if (!ps.empty() && below(3) == 0) {
        // A prefix or suffix of an earlier find, or an earlier rep as find.
        const auto& other = ps[below(ps.size())];
        switch (below(3)) {
          case 0: find = other.find.substr(0, below(other.find.size() + 1)); break;
          case 1: find = other.find.substr(below(other.find.size() + 1)); break;
          default: find = other.rep; break;
        }
      }
      if (below(4) == 0) rep = find + word(2);  // rep contains its own find
      ps.push_back({std::move(find), std::move(rep)});
    }
    return ps;
  }
};

void ExpectSameAsSequential(const ReplaceList& list, const std::u16string& text) {
  const std::vector<Replacement>& pairs = list.pairs();
  std::u16string fast = text, naive = text;
  const bool changedFast = list.apply(fast);
  const bool changedNaive = list.applyNaive(naive);
  const std::u16string expected = Sequential(text, pairs);
  ASSERT_EQ(U8(fast), U8(expected)) << Describe(pairs, text);
  ASSERT_EQ(U8(naive), U8(expected)) << Describe(pairs, text);
  ASSERT_EQ(changedFast, changedNaive) << Describe(pairs, text);
}

std::u16string Times(std::u16string_view unit, size_t n) {
  std::u16string s;
  for (size_t k = 0; k < n; ++k) s += unit;
  return s;
}

std::vector<Replacement> Rows(std::initializer_list<std::pair<Replacement, size_t>> runs) {
  std::vector<Replacement> rows;
  for (const auto& [row, times] : runs) rows.insert(rows.end(), times, row);
  return rows;
}

// Lists a careless or hostile word list can hold: finds that are prefixes of
// one another and long finds that overlap themselves, the same row thousands
// of times, rows that write back what they found. Each is applied to texts
// where the finds occur everywhere, nowhere, or only as near misses.
TEST(ReplaceList, HostileListsMatchTheSequentialForm) {
  std::vector<Replacement> prefixes;  // 가 -> 가, 가가 -> 가가, …
  for (size_t k = 1; k <= 80; ++k) prefixes.push_back({Times(u"가", k), Times(u"가", k)});
  std::vector<Replacement> prefixesRewritten = prefixes;  // 가 -> 나, 가가 -> 가나, …
  for (auto& p : prefixesRewritten) p.rep.back() = u'나';
  const std::vector<Replacement> longestFirst(prefixes.rbegin(), prefixes.rend());
  const std::vector<Replacement> rewrittenLongestFirst(prefixesRewritten.rbegin(), prefixesRewritten.rend());
  const std::u16string fib = [] {  // a find full of borders
    std::u16string a = u"a", b = u"ab";
    while (b.size() < 40) a = std::exchange(b, b + a);
    return b;
  }();
  const std::u16string ga = Times(u"가", 200);
  const std::u16string nearMisses = Times(Times(u"가", 39) + u"다", 4) + Times(u"가", 81);
  const std::u16string chunked = Times(Times(u"가", 600) + u".", 3);  // worked on in pieces

  const struct {
    const char* what;
    std::vector<Replacement> pairs;
    std::vector<std::u16string> texts;
  } cases[] = {
      {"finds that are prefixes of each other, written back", prefixes, {u"", u"가", ga, chunked, u"나가가나"}},
      {"the same, longest first", longestFirst, {u"가", ga, chunked}},
      {"the same, each rewriting its last unit", prefixesRewritten, {u"가", ga, chunked, nearMisses}},
      {"the same, longest first", rewrittenLongestFirst, {u"가", ga, chunked, nearMisses}},
      {"one row written back, thousands of times", Rows({{{u"가", u"가"}, 5000}}), {u"가", u"나", u"나가나"}},
      {"one rewriting row, thousands of times", Rows({{{u"가", u"나"}, 5000}}), {u"가", u"나", ga, chunked}},
      {"a row repeated after a pair that makes its find again",
       Rows({{{u"가", u"나"}, 300}, {{u"나", u"가"}, 1}, {{u"가", u"나"}, 300}, {{u"나나", u"다"}, 1}}),
       {u"가", u"가나다", ga}},
      {"a written-back row before rewriting rows with its find",
       Rows({{{u"가", u"가"}, 3}, {{u"가", u"나"}, 1}, {{u"가", u"가"}, 2}, {{u"나", u"가가"}, 1}, {{u"가", u"다"}, 1}}),
       {u"가", u"나", u"라"}},
      {"written-back rows that match only after a later pair wrote their find",
       Rows({{{u"가", u"가"}, 100}, {{u"나", u"가"}, 1}, {{u"가", u"가"}, 100}}),
       {u"나", u"다"}},
      {"a repeated row whose replacement holds its find",
       Rows({{{u"a", u"aa"}, 6}, {{u"b", u"b"}, 2}}),
       {u"a", u"bab"}},
      {"a repeated row that joins the text into its find again", Rows({{{u"ab", u"a"}, 40}}),
       {u"a" + Times(u"b", 30), u"a" + Times(u"b", 60), Times(u"ab", 30)}},
      {"a long find and its near misses", {{Times(u"가", 40), u"나"}, {u"나가", u"라"}},
       {nearMisses, ga, Times(u"가", 39)}},
      {"a long find with borders, written back and rewritten",
       {{fib, fib}, {fib, u"x"}, {fib.substr(0, 34), u""}, {u"xa", u"y"}},
       {fib, fib + fib, fib.substr(0, 39) + fib, Times(fib.substr(0, 21), 9), Times(u"ab", 40)}},
      {"a long find whose replacement makes it again", Rows({{{Times(u"가", 40), Times(u"가", 41)}, 30}}),
       {ga, Times(u"가", 41)}},
      {"a long find cut out joins its neighbours into another", {{Times(u"가", 35), u""}, {u"나다", u"X"}},
       {u"나" + Times(u"가", 70) + u"다", u"나" + Times(u"가", 69) + u"다"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplaceList list(c.pairs);
    for (const std::u16string& text : c.texts) {
      ExpectSameAsSequential(list, text);
      if (HasFatalFailure()) return;
    }
  }
}

// The same shapes at random over two letters, small enough to mix: rows
// repeated, written back, and finds long enough to be looked for with their
// border table.
TEST(ReplaceList, RandomHostileListsMatchTheSequentialForm) {
  Generator g(31337, u"ab");
  for (int round = 0; round < 1500; ++round) {
    std::vector<Replacement> pairs = g.pairs(8);
    const size_t extra = g.below(12);
    for (size_t k = 0; k < extra; ++k) {
      const Replacement other = pairs[g.below(pairs.size())];
      switch (g.below(4)) {
        case 0: pairs.push_back(other); break;
        case 1: pairs.push_back({other.find, other.find}); break;
        case 2: pairs.insert(pairs.begin() + static_cast<long>(g.below(pairs.size())), other); break;
        default: {
          std::u16string find = g.word(8);
          while (find.size() < 33) find += g.word(8);
          pairs.push_back({find, g.below(2) ? find.substr(0, g.below(find.size())) : g.word(3) + find});
        }
      }
    }
    std::u16string text = g.word(30);
    const size_t length = 100 + g.below(100);
    while (text.size() < length) text += g.below(3) ? g.word(4) : pairs[g.below(pairs.size())].find;
    ExpectSameAsSequential(ReplaceList(pairs), text);
    if (HasFatalFailure()) return;
  }
}

TEST(ReplaceList, RandomListsOnShortTextsMatchTheSequentialForm) {
  for (const std::u16string alphabet : {u"ab", u"abc", u"ab "}) {
    Generator g(12345 + static_cast<unsigned>(alphabet.size()), alphabet);
    for (int round = 0; round < 4000; ++round) {
      const auto pairs = g.pairs(12);
      const std::u16string text = g.word(30);
      ExpectSameAsSequential(ReplaceList(pairs), text);
      if (HasFatalFailure()) return;
    }
  }
}

// A step may pass over a list that mayMatch rules out, so mayMatch must never
// rule out a list that would change the text, nor one of the texts the rules
// actually search: the text with a space at either end, with every space
// doubled, and its jamo string.
TEST(ReplaceList, MayMatchNeverRulesOutAListThatChangesTheText) {
  const std::u16string jamoAlphabet = jamo(u"ㄱㅇㅎㅏㅣ-ㄱ-ㄴ-ㅎ") + u" Φ";
  const std::u16string mixedAlphabet = jamoAlphabet + u"가각이";
  for (const std::u16string& alphabet : {jamoAlphabet, mixedAlphabet}) {
    Generator g(4242 + static_cast<unsigned>(alphabet.size()), alphabet);
    for (int round = 0; round < 4000; ++round) {
      const ReplaceList list(g.pairs(6));
      const std::u16string text = g.word(12);
      UnitSet units;
      units.assign(&text);
      std::u16string doubled;
      for (char16_t c : u' ' + text + u' ') doubled += c == u' ' ? u"  " : std::u16string(1, c);
      for (const std::u16string& searched :
           {text, u' ' + text + u' ', u' ' + text, text + u' ', doubled, FuncNew(u' ' + text + u' ')}) {
        std::u16string t = searched;
        if (list.apply(t) && !list.mayMatch(units))
          FAIL() << Describe(list.pairs(), searched) << " changes, yet ruled out for \"" << U8(text) << '"';
      }
    }
  }
}

TEST(ReplaceList, RandomListsOnLongTextsMatchTheSequentialForm) {
  // Long texts are rewritten in pieces cut at units that no find contains
  // ('.' here; 'c' only when no find uses it). Also a long text without any
  // such unit, and finds that use the would-be separator.
  Generator g(777, u"abc");
  for (int round = 0; round < 60; ++round) {
    auto pairs = g.pairs(10);
    if (round % 3 == 0) pairs.push_back({u".a", u"b"});
    std::u16string text;
    const size_t len = 9000 + g.below(9000);
    while (text.size() < len) {
      text += g.word(40);
      if (round % 5 != 0) text += g.below(2) ? u"." : u"c";
    }
    ExpectSameAsSequential(ReplaceList(pairs), text);
    if (HasFatalFailure()) return;
  }
}

TEST(ReplaceList, ManyPairsOnJamoText) {
  // A few hundred two- and three-jamo finds, as a word list gives them.
  std::mt19937 rng(99);
  const std::u16string units = jamo(u"ㄱㄴㅇㅏㅣ-ㄱ-ㄴ-ㅇ ");
  auto pick = [&](size_t n) {
    std::u16string w;
    for (size_t k = 0; k < n; ++k) w += units[rng() % units.size()];
    return w;
  };
  std::vector<Replacement> pairs;
  for (int k = 0; k < 400; ++k) pairs.push_back({pick(2 + rng() % 2), pick(rng() % 4)});
  const ReplaceList list(std::move(pairs));
  for (int round = 0; round < 300; ++round) {
    ExpectSameAsSequential(list, pick(rng() % 60));
    if (HasFatalFailure()) return;
  }
}

// Lists the size of the shipped word lists. The automaton keeps a full
// transition table in 16 or 32 bits, or walks its failure links when the
// table would be too large; these lists reach the two latter forms.
void ExpectBigListSameAsSequential(unsigned seed, size_t rows, char16_t first, size_t letters, size_t minLen,
                                   size_t maxLen, int rounds) {
  std::mt19937 rng(seed);
  auto word = [&](size_t n) {
    std::u16string w;
    for (size_t k = 0; k < n; ++k) w += static_cast<char16_t>(first + rng() % letters);
    return w;
  };
  std::vector<Replacement> pairs;
  for (size_t k = 0; k < rows; ++k) {
    std::u16string find = word(minLen + rng() % (maxLen - minLen + 1));
    const std::u16string& other = k > 0 ? pairs[rng() % pairs.size()].find : find;
    if (other.size() > 2 && rng() % 4 == 0) find = other.substr(1);  // a suffix of another find
    pairs.push_back({find, word(rng() % 4)});
  }
  const ReplaceList list(pairs);
  for (int round = 0; round < rounds; ++round) {
    std::u16string text;
    while (text.size() < 40) text += rng() % 2 ? pairs[rng() % pairs.size()].find : word(2);
    ExpectSameAsSequential(list, text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ReplaceList, ThousandsOfWordsOverAWideAlphabet) {
  ExpectBigListSameAsSequential(5, 5000, 0xAC00, 300, 2, 6, 40);
}

TEST(ReplaceList, TensOfThousandsOfWordsOverANarrowAlphabet) {
  ExpectBigListSameAsSequential(6, 30000, 0x1100, 6, 6, 10, 15);
}

}  // namespace
}  // namespace sorimal
