#include "joined_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "replace_list.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::U8;

struct Head {
  std::u16string text, lastRep;
};
struct Tail {
  std::u16string text, rep;
};

JoinedList Make(const std::u16string& lead, const std::vector<std::u16string>& prefixes, const std::vector<Head>& heads,
                const std::vector<Tail>& tails, JoinedList::Outer outer = JoinedList::Outer::kHeads) {
  JoinedList l(lead, prefixes, outer);
  for (const Head& h : heads) l.addHead(h.text, h.lastRep);
  for (const Tail& t : tails) l.addTail(t.text, t.rep);
  l.finish();
  return l;
}

// The rows spelt out, in order, from the entries the list was made of; the
// list spells each of them alike.
ReplaceList SpeltOut(const JoinedList& l, const std::u16string& lead, const std::vector<std::u16string>& prefixes,
                     const std::vector<Head>& heads, const std::vector<Tail>& tails,
                     JoinedList::Outer outer = JoinedList::Outer::kHeads) {
  ReplaceList rows;
  const bool tailsOuter = outer == JoinedList::Outer::kTails;
  const size_t outerCount = tailsOuter ? tails.size() : heads.size();
  const size_t innerCount = tailsOuter ? heads.size() : tails.size();
  std::u16string find, rep;
  for (const std::u16string& p : prefixes)
    for (size_t o = 0; o < outerCount; ++o)
      for (size_t i = 0; i < innerCount; ++i) {
        const Head& h = heads[tailsOuter ? i : o];
        const Tail& t = tails[tailsOuter ? o : i];
        const std::u16string front = lead + p + h.text;
        rows.add(front + t.text, front.substr(0, front.size() - 1) + h.lastRep + t.rep);
        l.spell(rows.size() - 1, find, rep);
        EXPECT_EQ(U8(find), U8(rows.pairs().back().find));
        EXPECT_EQ(U8(rep), U8(rows.pairs().back().rep));
      }
  EXPECT_EQ(l.rows(), rows.size());
  return rows;
}

// Entries repeated, with the same or another replacement: the rows they make
// share a find, and each of them still takes its turn whenever the text
// holds the find then.
TEST(JoinedList, RepeatedEntriesEachTakeTheirTurn) {
  struct Case {
    const char* what;
    std::vector<Head> heads;
    std::vector<Tail> tails;
    std::u16string text, expected;
  };
  const Case cases[] = {
      {"the first of two equal heads rewrites the find, the second finds nothing",
       {{u"a", u"x"}, {u"a", u"y"}}, {{u"b", u"B"}}, u"ab ab", u"xB xB"},
      {"the first of two equal tails rewrites the find, the second finds nothing",
       {{u"a", u"a"}}, {{u"b", u"1"}, {u"b", u"2"}}, u"ab", u"a1"},
      {"a row whose replacement holds its find meets it again in its copy",
       {{u"a", u"a"}, {u"a", u"a"}, {u"a", u"a"}}, {{u"b", u"bb"}}, u"ab", u"abbbb"},
      {"a row that writes back what it found leaves the find to the next copy",
       {{u"a", u"a"}, {u"a", u"x"}}, {{u"b", u"b"}}, u"ab", u"xb"},
      {"a row between two copies makes the find again",
       {{u"a", u"a"}, {u"c", u"a"}, {u"a", u"z"}}, {{u"b", u"b"}}, u"cb ab", u"zb zb"},
  };
  for (const Case& c : cases) {
    const JoinedList l = Make(u"", {u""}, c.heads, c.tails);
    std::u16string got = c.text, plain = c.text;
    const bool changed = l.apply(got), plainChanged = SpeltOut(l, u"", {u""}, c.heads, c.tails).applyNaive(plain);
    EXPECT_EQ(U8(got), U8(c.expected)) << c.what;
    EXPECT_EQ(U8(got), U8(plain)) << c.what;
    EXPECT_EQ(changed, plainChanged) << c.what;
  }
}

// The letters the random rows and texts are made of.
const std::vector<std::u16string> kLetters = {u"a", u"b", u"c"};

// Random lists over two or three letters, so that heads and tails are
// repeated (with other replacements or the same), end or begin one another,
// and a row's replacement makes or breaks the find of a later row or of a
// later copy of itself: applying the list gives what its rows spelt out and
// applied in turn give, flag included, with the heads or the tails outer and
// a head's last unit written as none, one or two units. Some texts are long
// enough to be worked on in pieces, cut at a letter that no row holds.
TEST(JoinedList, RepeatedAndOverlappingEntriesGiveTheRowsAppliedInTurn) {
  test::Draw draw(5);
  const std::u16string letters = u"abc";
  const auto word = [&](size_t least, size_t most) { return draw.pick(kLetters, least, most); };
  for (int round = 0; round < 200; ++round) {
    const std::u16string lead = draw.below(3) ? u"" : word(1, 1);
    std::vector<std::u16string> prefixes;
    for (size_t n = 1 + draw.below(3); n-- > 0;) prefixes.push_back(word(0, 1));
    std::vector<Head> heads;
    std::vector<Tail> tails;
    // Few distinct short entries, many copies of them.
    const bool longHeadReps = draw.below(2);
    for (size_t n = 1 + draw.below(12); n-- > 0;) heads.push_back({word(1, 2), longHeadReps ? word(0, 2) : word(1, 1)});
    for (size_t n = 1 + draw.below(6); n-- > 0;) tails.push_back({word(1, 2), word(0, 3)});
    const auto outer = draw.below(2) ? JoinedList::Outer::kHeads : JoinedList::Outer::kTails;
    const JoinedList list = Make(lead, prefixes, heads, tails, outer);
    const ReplaceList rows = SpeltOut(list, lead, prefixes, heads, tails, outer);
    for (int k = 0; k < 30; ++k) {
      std::u16string text;
      for (size_t n = k % 15 == 14 ? 600 : draw.below(12); n-- > 0;) text += draw.below(8) ? letters[draw.below(3)] : u'.';
      std::u16string got = text, expected = text;
      const bool changed = list.apply(got);
      const bool expectedChanged = rows.applyNaive(expected);
      ASSERT_EQ(U8(got), U8(expected)) << "round " << round << ", text [" << U8(text) << "]";
      ASSERT_EQ(changed, expectedChanged) << "round " << round << ", text [" << U8(text) << "]";
    }
  }
}

// Random rows, spelt out or heads before every tail, in runs of a few heads
// (spelt out with the rows around them) and of about kLeastJoinedRows rows
// (kept joined from that number on, spelt out below it), over two
// or three letters, so that a row makes or breaks the find of a later one
// within a run and across runs: applying them gives what every row spelt
// out and applied in turn gives, and a text that lacks every key of the
// rows is left as it is.
TEST(RowRuns, RunsGiveTheRowsAppliedInTurn) {
  test::Draw draw(9);
  const std::u16string letters = u"abc";
  const auto word = [&](size_t least, size_t most) { return draw.pick(kLetters, least, most); };
  for (int round = 0; round < 100; ++round) {
    std::vector<RowRuns::Tail> tails;
    // No row makes the text longer: many runs of many rows would make it
    // grow beyond what a test can apply them to.
    for (size_t n = draw.below(4); n-- > 0;) {
      const std::u16string t = word(1, 2);
      tails.push_back({t, word(0, t.size())});
    }
    RowRuns runs(tails);
    ReplaceList spelt;
    for (size_t run = draw.below(5); run-- > 0;) {
      if (draw.below(2)) {
        for (size_t n = 1 + draw.below(3); n-- > 0;) {
          std::u16string find = word(0, 3), rep = word(0, find.size());
          spelt.add(find, rep);
          runs.add(std::move(find), std::move(rep));
        }
        continue;
      }
      const size_t many = tails.empty() ? 40 : kLeastJoinedRows / tails.size() - 20 + draw.below(40);
      for (size_t n = draw.below(2) ? 1 + draw.below(8) : many; n-- > 0;) {
        const std::u16string head = word(1, 3);
        const char16_t lastRep = letters[draw.below(letters.size())];
        for (const RowRuns::Tail& t : tails) spelt.add(head + t.text, head.substr(0, head.size() - 1) + lastRep + t.rep);
        runs.addHead(head, lastRep);
      }
    }
    runs.finish();
    for (int k = 0; k < 30; ++k) {
      std::u16string text;
      for (size_t n = k % 15 == 14 ? 600 : draw.below(12); n-- > 0;) text += draw.below(8) ? letters[draw.below(3)] : u'.';
      std::u16string got = text, expected = text;
      const bool changed = runs.apply(got);
      const bool expectedChanged = spelt.applyNaive(expected);
      ASSERT_EQ(U8(got), U8(expected)) << "round " << round << ", text [" << U8(text) << "]";
      ASSERT_EQ(changed, expectedChanged) << "round " << round << ", text [" << U8(text) << "]";
      UnitSet units;
      units.assign(&text);
      if (!runs.mayMatch(units)) {
        EXPECT_EQ(U8(got), U8(text)) << "round " << round << ", text [" << U8(text) << "]";
      }
    }
  }
}

// An index of many equal strings: each look-up names them all, in order.
TEST(StringIndex, EqualStringsAreFoundTogetherInOrder) {
  StringPool pool;
  std::vector<uint32_t> expectA, expectB;
  for (uint32_t k = 0; k < 5000; ++k) {
    pool.add(k % 3 ? u"가" : u"나다");
    (k % 3 ? expectA : expectB).push_back(k);
  }
  pool.add(u"라");
  const StringIndex index(pool);
  std::vector<uint32_t> a, b, c;
  index.each(pool, u"가", [&](uint32_t id) { a.push_back(id); });
  index.each(pool, u"나다", [&](uint32_t id) { b.push_back(id); });
  index.each(pool, u"라", [&](uint32_t id) { c.push_back(id); });
  EXPECT_EQ(a, expectA);
  EXPECT_EQ(b, expectB);
  EXPECT_EQ(c, std::vector<uint32_t>{5000});
  EXPECT_EQ(index.find(pool, u"나"), StringIndex::kNone);
  EXPECT_EQ(index.find(pool, u""), StringIndex::kNone);
}

}  // namespace
}  // namespace sorimal
