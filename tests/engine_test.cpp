// One Engine converting from many threads at once gives what it gives on one
// thread, line for line and step for step, whatever the options of each call
// and however many Engines with their own lists run beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "engine.h"
#include "equivalence.h"
#include "rule_tables.h"
#include "test_support.h"

using namespace sorimal;
using test::U8;

namespace {

const std::filesystem::path kShipped = std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl";
constexpr int kThreads = 8;

const std::vector<std::u16string>& Corpus() {
  static const auto lines = equivalence::ReadLines(SORIMAL_BENCH_CORPUS);
  return lines;
}

Options Make(bool strongH, bool standard, bool kanaH, bool ji, bool shortForm, bool dropTsu) {
  Options o;
  o.strong_h = strongH;
  o.standard = standard;
  o.kana_h = kanaH;
  o.kana_ji = ji;
  o.kana_short_diphthongs = shortForm;
  o.kana_drop_initial_tsu = dropTsu;
  return o;
}

// The options of the call for line i: every reading and each kana option
// off at least once, so that neighbouring calls on other threads differ.
Options OptionsFor(size_t i) {
  static const Options kEach[] = {
      Make(false, false, true, true, true, true),   Make(true, false, true, true, true, true),
      Make(false, true, true, true, true, true),    Make(false, false, false, true, true, true),
      Make(true, false, true, false, false, true),  Make(false, true, true, true, false, false),
      Make(false, false, false, false, false, false),
  };
  return kEach[i % std::size(kEach)];
}
Want WantFor(size_t i) { return Want{i % 5 == 0, false, i % 10 == 5}; }
bool PrepareFor(size_t i) { return i % 11 != 4; }

// What differs between two results of one line, or "" when nothing does.
std::string Difference(const Result& got, const Result& want) {
  std::ostringstream out;
  const auto text = [&](const char* what, const std::u16string& g, const std::u16string& w) {
    if (g != w) out << what << " [" << U8(g) << "] instead of [" << U8(w) << "]; ";
  };
  text("mid", got.mid, want.mid);
  text("reading", got.reading, want.reading);
  text("ipa", got.ipa, want.ipa);
  text("kana", got.kana, want.kana);
  if (got.steps.size() != want.steps.size()) out << got.steps.size() << " steps; ";
  for (size_t k = 0; k < std::min(got.steps.size(), want.steps.size()); ++k) {
    const StepRecord &g = got.steps[k], &w = want.steps[k];
    if (g.title != w.title || g.changed != w.changed || g.text != w.text || g.asBefore != w.asBefore)
      out << "step " << k << " [" << U8(g.text) << "] instead of [" << U8(w.text) << "]; ";
  }
  if (got.voiced != want.voiced) out << "voiced positions; ";
  return out.str();
}

// Runs fn(thread, i) for every line i on each of kThreads threads, each
// thread starting at another line and going round twice; gives the first
// difference any thread reported.
template <class Fn>
std::string OnEveryThread(size_t lines, Fn&& fn) {
  std::vector<std::string> found(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      const size_t start = static_cast<size_t>(t) * 37 % lines;
      for (size_t n = 0; n < 2 * lines && found[t].empty(); ++n) found[t] = fn(t, (start + n) % lines);
    });
  for (std::thread& th : threads) th.join();
  for (const std::string& f : found)
    if (!f.empty()) return f;
  return "";
}

// The threads start on an Engine that has converted nothing yet, so that
// they also build its lists together; the results to match come from
// another Engine on one thread.
TEST(EngineThreads, ManyThreadsOnOneEngineGiveTheOneThreadResults) {
  const auto& lines = Corpus();
  ASSERT_GT(lines.size(), 200u);
  std::vector<Result> want;
  {
    const Engine alone(kShipped);
    for (size_t i = 0; i < lines.size(); ++i)
      want.push_back(alone.convert(lines[i], OptionsFor(i), PrepareFor(i), WantFor(i)));
  }
  const Engine engine(kShipped);

  const std::string diff = OnEveryThread(lines.size(), [&](int, size_t i) -> std::string {
    const std::string d = Difference(engine.convert(lines[i], OptionsFor(i), PrepareFor(i), WantFor(i)), want[i]);
    return d.empty() ? d : "line " + std::to_string(i) + " [" + U8(lines[i]) + "]: " + d;
  });
  EXPECT_EQ(diff, "");
}

TEST(EngineThreads, TwoEnginesWithTheirOwnListsAtOnce) {
  // The second Engine's folder holds one special reading and nothing else,
  // so that its results differ from the first's on many lines.
  test::TempDir dir;
  test::WriteTable(dir / "KRspecial.txt", {u"1,사람,인간"});
  const auto& lines = Corpus();
  std::vector<Result> want[2];
  size_t differ = 0;
  {
    const Engine shipped(kShipped);
    const Engine own(dir.path());
    for (size_t i = 0; i < lines.size(); ++i) {
      want[0].push_back(shipped.convert(lines[i], OptionsFor(i), true, WantFor(i)));
      want[1].push_back(own.convert(lines[i], OptionsFor(i), true, WantFor(i)));
      differ += want[0][i].reading != want[1][i].reading;
    }
    EXPECT_GT(differ, lines.size() / 4) << "the two folders hardly differ: the test would not tell them apart";
    EXPECT_EQ(own.convert(u"사람").reading, u"인간");
  }
  const Engine shipped(kShipped);
  const Engine own(dir.path());

  const std::string diff = OnEveryThread(lines.size(), [&](int t, size_t i) -> std::string {
    const int which = (t + static_cast<int>(i)) % 2;
    const Engine& e = which ? own : shipped;
    const std::string d = Difference(e.convert(lines[i], OptionsFor(i), true, WantFor(i)), want[which][i]);
    return d.empty() ? d : "engine " + std::to_string(which) + ", line " + std::to_string(i) + ": " + d;
  });
  EXPECT_EQ(diff, "");
}

// While other threads convert, a list of the Engine's folder is written
// again and again; each conversion reads one version of it, and once the
// writing stops the next conversion reads the last.
TEST(EngineThreads, AListEditedWhileOthersConvertCountsAtTheNextConversion) {
  test::TempDir dir;
  const std::filesystem::path list = dir / "KRspecial.txt";
  const std::u16string versions[] = {u"바나나", u"포도", u"수박"};
  test::WriteTable(list, {u"1,사과," + versions[0]});
  const Engine engine(dir.path());
  std::atomic<bool> writing{true};
  std::vector<std::string> found(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (writing && found[t].empty()) {
        const std::u16string got = engine.convert(u"사과 주세요").reading;
        if (std::none_of(std::begin(versions), std::end(versions),
                         [&](const std::u16string& v) { return got == v + u" 주세요"; }))
          found[t] = U8(got);
      }
    });
  for (int k = 1; k <= 30; ++k) {
    // Saved whole, as an editor saves: a conversion never meets half a file.
    test::WriteTable(dir / "new.txt", {u"1,사과," + versions[k % 3]});
    std::filesystem::rename(dir / "new.txt", list);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  writing = false;
  for (std::thread& th : threads) th.join();
  for (const std::string& f : found) EXPECT_EQ(f, "");
  EXPECT_EQ(U8(engine.convert(u"사과 주세요").reading), U8(versions[0] + u" 주세요"));
}

// The Engine gives what the window's globals give for the same text and
// options: the four texts, and the step trace as GetPronun leaves it.
TEST(Engine, ConvertsAsGetPronunDoes) {
  InitEngine();
  SetTableSnapshot(false);
  SetTableFolder(kShipped);
  const Engine engine(kShipped);
  const auto& lines = Corpus();
  for (size_t i = 0; i < lines.size(); i += 3) {
    const Options o = OptionsFor(i);
    HFstMuonFlg = o.strong_h;
    HyojunFlg = o.standard;
    Geki_h_Flg = o.kana_h;
    Ji_Flg = o.kana_ji;
    DV_S_Flg = o.kana_short_diphthongs;
    RMHTsuFlg = o.kana_drop_initial_tsu;
    Result g;
    GetPronun(PrepareFor(i), lines[i], g.mid, g.reading, g.ipa, g.kana);
    g.steps.resize(kStepCount);
    for (int k = 0; k < kStepCount; ++k) g.steps[k] = {StepName[k], StepFlg[k], StepText(k), false};
    ForEachVoicedPosition([&](size_t p) { g.voiced.push_back(p); });
    const Result r = engine.convert(lines[i], o, PrepareFor(i), Want{true, false, true});
    EXPECT_EQ(Difference(r, g), "") << "line " << i << " [" << U8(lines[i]) << "]";
  }
  InitEngine();
}

// Without copies a step that changed nothing holds no text and stands for
// the slot before it; RecordText gives the same texts as the copies.
TEST(Engine, StepRecordsStandForTheSlotBeforeUnlessCopiesAreWanted) {
  const Engine engine(kShipped);
  for (const std::u16string text : {u"국물", u"", u"값이 싸요.\n맛있는 밥"}) {
    const Result copies = engine.convert(text, true, Want{true, false, true});
    const Result shared = engine.convert(text, true, Want{true});
    ASSERT_EQ(shared.steps.size(), size_t(kStepCount));
    int asBefore = 0;
    for (int k = 0; k < kStepCount; ++k) {
      EXPECT_FALSE(copies.steps[k].asBefore);
      EXPECT_EQ(RecordText(shared.steps, k), copies.steps[k].text) << "slot " << k << " of " << U8(text);
      if (shared.steps[k].asBefore) {
        ++asBefore;
        EXPECT_FALSE(shared.steps[k].changed);
        EXPECT_TRUE(shared.steps[k].text.empty());
      }
    }
    EXPECT_GT(asBefore, 20) << U8(text);
  }
  EXPECT_TRUE(engine.convert(u"국물").steps.empty()) << "steps only when asked for";
}

// Lists given in memory read as the same files in a folder would; a list
// not given is empty, and nothing is looked for on disk.
TEST(Engine, ListsInMemoryReadAsFilesInAFolder) {
  const std::u16string special = u"1,사람,인간";
  const std::u16string protect = u"1,같이,가티";
  test::TempDir dir;
  test::WriteTable(dir / "KRspecial.txt", {special});
  test::WriteTable(dir / "TempProtect.txt", {u"# a comment row", protect});
  const Engine fromFolder(dir.path());
  const Engine inMemory(std::map<std::string, std::u16string>{
      {"KRspecial.txt", special + u"\r\n"}, {"TempProtect.txt", u"# a comment row\r\n" + protect + u"\r\n"}});
  const Engine none(std::filesystem::path{});
  for (const std::u16string text : {u"사람이 같이 가요", u"국물", u"값이 싸요"}) {
    const Result want = fromFolder.convert(text, true, Want{true});
    EXPECT_EQ(Difference(inMemory.convert(text, true, Want{true}), want), "") << U8(text);
  }
  EXPECT_NE(none.convert(u"사람").reading, inMemory.convert(u"사람").reading);
}

// An Engine reads its lists as the window does: an edited list at the next
// conversion, or, in snapshot mode, the lists as first read until the cache
// is cleared; a list that exists but cannot be read is named when the Engine
// is made.
TEST(Engine, ListsOnDiskAsTheWindowReadsThem) {
  test::TempDir dir;
  const std::filesystem::path list = dir / "KRspecial.txt";
  test::WriteTable(list, {u"1,사과,바나나"});
  {
    const Engine engine(dir.path());
    EXPECT_EQ(U8(engine.convert(u"사과").reading), "바나나");
    test::WriteTable(list, {u"1,사과,포도"});
    EXPECT_EQ(U8(engine.convert(u"사과").reading), "포도") << "an edited list counts at the next conversion";
    std::filesystem::remove(list);
    EXPECT_EQ(U8(engine.convert(u"사과").reading), "사과") << "a deleted list is empty";
  }
  test::WriteTable(list, {u"1,사과,바나나"});
  SetTableSnapshot(true);
  {
    const Engine engine(dir.path());
    EXPECT_EQ(U8(engine.convert(u"사과").reading), "바나나");
    test::WriteTable(list, {u"1,사과,수박"});
    EXPECT_EQ(U8(engine.convert(u"사과").reading), "바나나") << "snapshot mode keeps what was read";
    ClearTableCache();
    EXPECT_EQ(U8(engine.convert(u"사과").reading), "수박") << "until the cache is cleared";
  }
  SetTableSnapshot(false);

  std::filesystem::remove(list);
  std::filesystem::create_directory(list);
  try {
    const Engine engine(dir.path());
    ADD_FAILURE() << "a folder in place of a list made an Engine";
  } catch (const TableError& e) {
    EXPECT_EQ(e.path(), list);
  }
}

}  // namespace
