// Conversion speed on ordinary Korean text (bench/corpus.txt) with the shipped
// word lists and with some of them grown large, and the replacement lists on
// their own, including lists built to be slow.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

#include "driver.h"
#include "engine.h"
#include "notation.h"
#include "replace_list.h"
#include "rule_tables.h"
#include "rules.h"
#include "utf.h"

namespace {

using namespace sorimal;

struct Corpus {
  std::vector<std::u16string> lines;
  std::u16string text;  // the lines joined by line breaks
  size_t units = 0;     // code units in all lines
};

const Corpus& GetCorpus() {
  static const Corpus corpus = [] {
    std::ifstream in(std::string(SORIMAL_BENCH_DIR) + "/corpus.txt", std::ios::binary);
    if (!in) throw std::runtime_error("bench/corpus.txt not found");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto text = Utf8ToUtf16(bytes);
    if (!text) throw std::runtime_error("bench/corpus.txt is not UTF-8");
    Corpus c;
    std::u16string line;
    for (char16_t ch : *text) {
      if (ch == u'\n') {
        if (!line.empty()) c.lines.push_back(line);
        line.clear();
      } else if (ch != u'\r') {
        line.push_back(ch);
      }
    }
    if (!line.empty()) c.lines.push_back(line);
    for (const auto& l : c.lines) {
      if (!c.text.empty()) c.text += u'\n';
      c.text += l;
      c.units += l.size();
    }
    return c;
  }();
  return corpus;
}

// The shipped lists, read once for the whole run as the command line does;
// the step texts only when `trace` (as the window, the report and --json
// want them), not for a plain conversion.
void UseShippedTables(bool trace = false) {
  static const bool done = [] {
    InitEngine();
    SetTableFolder(std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
    SetTableSnapshot(true);
    return true;
  }();
  (void)done;
  StepTraceFlg = trace;
}

// The corpus repeated until it has at least `units` code units.
std::u16string BigText(size_t units) {
  const Corpus& c = GetCorpus();
  std::u16string t;
  t.reserve(units + c.text.size());
  while (t.size() < units) {
    t += c.text;
    t += u'\n';
  }
  return t;
}

void Convert(const std::u16string& text) {
  std::u16string mid, sorih, ipa, kana;
  GetPronun(true, text, mid, sorih, ipa, kana);
  benchmark::DoNotOptimize(sorih);
  benchmark::DoNotOptimize(kana);
}

// range(0): 1 with the step trace.
void BM_GetPronunPerLine(benchmark::State& state) {
  UseShippedTables(state.range(0) != 0);
  const Corpus& c = GetCorpus();
  for (auto _ : state)
    for (const auto& line : c.lines) Convert(line);
  state.SetItemsProcessed(int64_t(state.iterations() * c.lines.size()));
  state.SetBytesProcessed(int64_t(state.iterations() * c.units * 2));
}
BENCHMARK(BM_GetPronunPerLine)->ArgName("trace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One Engine converting every corpus line, on 1 to 8 threads at once (each
// thread the whole corpus): items per second over all threads say how the
// conversions scale on the cores the machine gives; the lists are read once,
// as the command line reads them.
void BM_EnginePerLine(benchmark::State& state) {
  UseShippedTables();
  static const Engine engine(std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
  const Corpus& c = GetCorpus();
  for (auto _ : state)
    for (const auto& line : c.lines) benchmark::DoNotOptimize(engine.convert(line));
  state.SetItemsProcessed(int64_t(state.iterations() * c.lines.size()));
}
BENCHMARK(BM_EnginePerLine)->ThreadRange(1, 8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_GetPronunWholeCorpus(benchmark::State& state) {
  UseShippedTables();
  const Corpus& c = GetCorpus();
  for (auto _ : state) Convert(c.text);
  state.SetBytesProcessed(int64_t(state.iterations() * c.text.size() * 2));
}
BENCHMARK(BM_GetPronunWholeCorpus)->Unit(benchmark::kMillisecond);

// The floor: decomposing and composing the same text, what any conversion
// costs at least.
void BM_RoundTripPerLine(benchmark::State& state) {
  const Corpus& c = GetCorpus();
  for (auto _ : state)
    for (const auto& line : c.lines) benchmark::DoNotOptimize(FuncOne(FuncNew(line)));
  state.SetItemsProcessed(int64_t(state.iterations() * c.lines.size()));
  state.SetBytesProcessed(int64_t(state.iterations() * c.units * 2));
}
BENCHMARK(BM_RoundTripPerLine)->Unit(benchmark::kMicrosecond);

void BM_RoundTripWholeCorpus(benchmark::State& state) {
  const Corpus& c = GetCorpus();
  for (auto _ : state) benchmark::DoNotOptimize(FuncOne(FuncNew(c.text)));
  state.SetBytesProcessed(int64_t(state.iterations() * c.text.size() * 2));
}
BENCHMARK(BM_RoundTripWholeCorpus)->Unit(benchmark::kMicrosecond);

// Synthetic lists of `rows` rows applied to the jamo form of every corpus
// line. Words: two- and three-syllable words, a third of them taken from the
// corpus so that they occur, the rest random syllables, as a word list has
// them. Dense: two to four jamo, half of them from the corpus, so that dozens
// of rows apply to every line (a stress case; no shipped list looks like it).
ReplaceList SyntheticList(size_t rows, bool dense) {
  const Corpus& c = GetCorpus();
  const std::u16string units = jamo(u"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅎㅏㅓㅗㅜㅡㅣ-ㄱ-ㄴ-ㄹ-ㅁ-ㅂ-ㅇ");
  std::mt19937 rng(2024);
  std::vector<Replacement> pairs;
  for (size_t k = 0; k < rows; ++k) {
    std::u16string find;
    if (dense) {
      const size_t len = 2 + rng() % 3;
      const std::u16string line = FuncNew(c.lines[rng() % c.lines.size()]);
      if (k % 2 == 0 && line.size() > len) {
        find = line.substr(rng() % (line.size() - len), len);
      } else {
        for (size_t i = 0; i < len; ++i) find += units[rng() % units.size()];
      }
    } else {
      const size_t len = 2 + rng() % 2;
      std::u16string word;
      const std::u16string& line = c.lines[rng() % c.lines.size()];
      if (k % 3 == 0 && line.size() > len) {
        word = line.substr(rng() % (line.size() - len), len);
      } else {
        for (size_t i = 0; i < len; ++i) word += static_cast<char16_t>(0xAC00 + rng() % 11172);
      }
      find = FuncNew(word);
    }
    std::u16string rep = find;
    rep.back() = units[rng() % units.size()];
    pairs.push_back({std::move(find), std::move(rep)});
  }
  return ReplaceList(std::move(pairs));
}

std::vector<std::u16string> JamoLines() {
  std::vector<std::u16string> lines;
  for (const auto& l : GetCorpus().lines) lines.push_back(FuncNew(l));
  return lines;
}

// range(0): rows; range(1): 1 for the dense list; range(2): 1 for the plain
// loop instead of the automaton.
void BM_ReplaceListShortLines(benchmark::State& state) {
  const ReplaceList list = SyntheticList(size_t(state.range(0)), state.range(1) != 0);
  const bool naive = state.range(2) != 0;
  const auto lines = JamoLines();
  std::u16string warm = lines[0];
  list.apply(warm);  // builds the automaton outside the timing
  for (auto _ : state)
    for (const auto& l : lines) {
      std::u16string t = l;
      benchmark::DoNotOptimize(naive ? list.applyNaive(t) : list.apply(t));
    }
  state.SetItemsProcessed(int64_t(state.iterations() * lines.size()));
}
BENCHMARK(BM_ReplaceListShortLines)
    ->ArgNames({"rows", "dense", "naive"})
    ->ArgsProduct({{10, 300, 3000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_ReplaceListBigText(benchmark::State& state) {
  const ReplaceList list = SyntheticList(3000, state.range(1) != 0);
  const std::u16string text = FuncNew(BigText(size_t(state.range(0)) * 512 * 1024));
  for (auto _ : state) {
    std::u16string t = text;
    benchmark::DoNotOptimize(list.apply(t));
  }
  state.SetBytesProcessed(int64_t(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_ReplaceListBigText)
    ->ArgNames({"MB", "dense"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Word lists written to be slow, applied to a text of state.range(0)
// syllables 가: the time should grow with the text and no faster.
// Prefixes: the 2,000 rows 가 -> 가, 가가 -> 가가, …, each find a prefix of the
// next and overlapping itself everywhere. Written back / rewritten: one row,
// 가 -> 가 or 가 -> 나, repeated to fill the largest list the loader takes
// (16 MiB, 1,198,202 rows).
enum class Hostile { kPrefixes, kRepeatedWrittenBack, kRepeatedRewritten };

const ReplaceList& HostileList(Hostile shape) {
  static std::map<Hostile, ReplaceList> lists;
  auto it = lists.find(shape);
  if (it != lists.end()) return it->second;
  std::vector<Replacement> pairs;
  if (shape == Hostile::kPrefixes) {
    std::u16string run;
    for (int k = 0; k < 2000; ++k) {
      run += u'가';
      pairs.push_back({run, run});
    }
  } else {
    pairs.assign(1198202, {u"가", shape == Hostile::kRepeatedWrittenBack ? u"가" : u"나"});
  }
  ReplaceList& list = lists.emplace(shape, ReplaceList(std::move(pairs))).first->second;
  std::u16string warm = u"가가";
  list.apply(warm);  // builds the automaton outside the timing
  return list;
}

void BM_ReplaceListHostile(benchmark::State& state, Hostile shape) {
  const ReplaceList& list = HostileList(shape);
  const std::u16string text(size_t(state.range(0)), u'가');
  for (auto _ : state) {
    std::u16string t = text;
    benchmark::DoNotOptimize(list.apply(t));
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
// Texts of 1,000, 4,000 and 20,000 syllables, with the growth fitted to them.
void HostileSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("syllables")->Arg(1000)->Arg(4000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}
BENCHMARK_CAPTURE(BM_ReplaceListHostile, prefixes, Hostile::kPrefixes)
->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ReplaceListHostile, repeated_written_back, Hostile::kRepeatedWrittenBack)
->Apply(HostileSizes);
BENCHMARK_CAPTURE(BM_ReplaceListHostile, repeated_rewritten, Hostile::kRepeatedRewritten)
->Apply(HostileSizes);

// One conversion of a text of state.range(0) MB (UTF-16: 512 Ki code units
// per MB).
void BM_GetPronunBigText(benchmark::State& state) {
  UseShippedTables();
  const std::u16string text = BigText(size_t(state.range(0)) * 512 * 1024);
  for (auto _ : state) Convert(text);
  state.SetBytesProcessed(int64_t(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_GetPronunBigText)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// A step alone on the texts it gets from the steps before it for every
// corpus line, as the trace shows them (in jamo for a step of the jamo
// cascade), with the shipped lists: the steps whose rows join the entries
// of a word list with a few fixed forms, and the step that tenses the word
// after a future form and a space.
void BM_StepPerLine(benchmark::State& state, StepFn step, bool jamo) {
  UseShippedTables(true);
  int slot = 0;
  while (StepSlots()[slot].fn != step) ++slot;
  std::vector<std::u16string> inputs;
  for (const auto& line : GetCorpus().lines) {
    Convert(line);
    inputs.push_back(jamo ? FuncNew(StepText(slot - 1)) : StepText(slot - 1));
  }
  StepTraceFlg = false;
  std::u16string out;
  const auto tables = GlobalTables();
  const Options options = GlobalOptions();
  const Conversion conv{options, *tables};
  for (auto _ : state)
    for (const auto& text : inputs) {
      step(conv, text, out);
      benchmark::DoNotOptimize(out);
    }
  state.SetItemsProcessed(int64_t(state.iterations() * inputs.size()));
}
BENCHMARK_CAPTURE(BM_StepPerLine, future_attributive, func_NouonRFuture, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPerLine, protected_stems, TempProtect, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPerLine, kept_h_verbs, func_MuonHFstSepa, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPerLine, liaison_particles, func_Renon27, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepPerLine, liaison_words, func_Renon7Word, true)->Unit(benchmark::kMicrosecond);

// The shipped lists with NouonRFrequent.txt and NouonRpRTGokan.txt grown to
// about 350 KB each, as a user's lists may grow: 18,000 words written after a
// future form and 16,000 stems in ㄼ or ㄾ, random syllables as a list has
// them. The rules that join them with NouonRFuture.txt and KTSCGobi.txt then
// have millions of rows. The folder is a temporary one, removed at exit.
struct LargeLists {
  std::filesystem::path dir;
  LargeLists() {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("sorimal-bench-lists-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy(fs::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::mt19937 rng(7);
    const auto syllable = [&](int lead, int vowel, int tail) {
      return static_cast<char16_t>(0xAC00 + lead * 588 + vowel * 28 + tail);
    };
    const auto any = [&] { return syllable(int(rng() % 19), int(rng() % 21), int(rng() % 28)); };
    constexpr int kPlain[] = {0, 3, 7, 9, 12};  // ㄱ ㄷ ㅂ ㅅ ㅈ, each followed by its tense partner
    std::u16string words = u"\r\n", stems = u"\r\n";
    for (int k = 0; k < 18000; ++k) {
      const int lead = kPlain[rng() % 5], vowel = int(rng() % 21), tail = int(rng() % 28);
      std::u16string rest;
      for (size_t n = rng() % 3; n-- > 0;) rest += any();
      words += u"1," + (syllable(lead, vowel, tail) + rest) + u"," + (syllable(lead + 1, vowel, tail) + rest) + u"\r\n";
    }
    for (int k = 0; k < 16000; ++k) {
      std::u16string stem;
      for (size_t n = rng() % 3; n-- > 0;) stem += any();
      stem += syllable(int(rng() % 19), int(rng() % 21), rng() % 2 ? 11 : 13);  // ㄼ or ㄾ
      stems += u"1," + stem + u"다," + stem + u"\r\n";
    }
    const auto append = [&](const char* name, const std::u16string& rows) {
      std::ofstream out(dir / name, std::ios::binary | std::ios::app);
      for (const char16_t c : rows) out << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
    };
    append("NouonRFrequent.txt", words);
    append("NouonRpRTGokan.txt", stems);
    if (!CheckTableFolder(dir).empty()) throw std::runtime_error("the large lists are not all usable");
  }
  ~LargeLists() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const LargeLists& GetLargeLists() {
  static const LargeLists lists;
  return lists;
}

// The shipped lists again after a benchmark with others.
void RestoreShippedTables() {
  SetTableFolder(std::filesystem::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl");
}

// The first conversion after the large lists changed: reading them and
// building what the rules make of them.
void BM_LargeListsFirstConversion(benchmark::State& state) {
  UseShippedTables();
  SetTableFolder(GetLargeLists().dir);
  const std::u16string& line = GetCorpus().lines[0];
  for (auto _ : state) {
    ClearTableCache();
    Convert(line);
  }
  RestoreShippedTables();
}
BENCHMARK(BM_LargeListsFirstConversion)->Unit(benchmark::kMillisecond);

void BM_LargeListsPerLine(benchmark::State& state) {
  UseShippedTables();
  SetTableFolder(GetLargeLists().dir);
  const Corpus& c = GetCorpus();
  Convert(c.lines[0]);  // the lists are read and built outside the timing
  for (auto _ : state)
    for (const auto& line : c.lines) Convert(line);
  state.SetItemsProcessed(int64_t(state.iterations() * c.lines.size()));
  RestoreShippedTables();
}
BENCHMARK(BM_LargeListsPerLine)->Unit(benchmark::kMillisecond);

// One of the lists whose every entry is joined with a few fixed forms, grown
// to 1 MiB with random rows shaped as its own, beside the shipped others:
// VowelWord.txt and JyosiGobi.txt (vowel-initial words and particles, each
// after 25 finals), HFstNeedHada.txt (verbs in 하다, each in 6 forms) and
// RieulGokan.txt (stems in ㄹ, each before 6 endings). The folders are
// temporary ones, removed at exit.
enum class Grown { kVowelWord, kJyosiGobi, kHFstNeedHada, kRieulGokan };

struct GrownLists {
  std::map<Grown, std::filesystem::path> dirs;
  const std::filesystem::path& dir(Grown list) {
    std::filesystem::path& d = dirs[list];
    if (!d.empty()) return d;
    namespace fs = std::filesystem;
    static const char* const kNames[] = {"VowelWord.txt", "JyosiGobi.txt", "HFstNeedHada.txt", "RieulGokan.txt"};
    const char* name = kNames[int(list)];
    d = fs::temp_directory_path() / ("sorimal-bench-grown-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(d);
    fs::copy(fs::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl", d,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::mt19937 rng(11);
    const auto syllable = [](int lead, int vowel, int tail) {
      return static_cast<char16_t>(0xAC00 + lead * 588 + vowel * 28 + tail);
    };
    const auto word = [&](size_t most) {
      std::u16string w;
      for (size_t n = rng() % (most + 1); n-- > 0;) w += syllable(int(rng() % 19), int(rng() % 21), int(rng() % 28));
      return w;
    };
    constexpr int kIeung = 11, kTailN = 4, kTailR = 8;
    constexpr int kParticleTails[] = {0, 0, 4, 8, 17};  // 이, 인, 일, 입
    std::u16string rows = u"\r\n";
    while (rows.size() * 2 < (size_t{1} << 20)) {
      const int vowel = int(rng() % 21);
      std::u16string row = u"1,";
      switch (list) {
        case Grown::kVowelWord: row += syllable(kIeung, vowel, int(rng() % 28)) + word(2); break;
        case Grown::kJyosiGobi: row += syllable(kIeung, vowel, kParticleTails[rng() % 5]) + word(2); break;
        case Grown::kHFstNeedHada: row += word(2) + syllable(int(rng() % 19), vowel, kTailN) + u"하다"; break;
        case Grown::kRieulGokan: {
          const std::u16string stem = word(2) + syllable(int(rng() % 19), vowel, kTailR);
          row += stem + u"," + stem + u"다";
          break;
        }
      }
      rows += row + u"\r\n";
    }
    std::ofstream out(d / name, std::ios::binary | std::ios::app);
    for (const char16_t c : rows) out << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
    return d;
  }
  ~GrownLists() {
    std::error_code ec;
    for (const auto& [list, d] : dirs) std::filesystem::remove_all(d, ec);
  }
};

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The first conversion after the list grew: reading it and building its
// rules. heap_MB is what the rules and the lists then keep, against what
// they keep when there is no list at all.
void BM_GrownListFirstConversion(benchmark::State& state, Grown list) {
  static GrownLists folders;
  UseShippedTables();
  const std::filesystem::path& grown = folders.dir(list);
  const std::filesystem::path none = grown / "none";
  std::filesystem::create_directories(none);
  const std::u16string& line = GetCorpus().lines[0];
  size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetTableFolder(none);
    ClearTableCache();
    Convert(line);
    const size_t before = HeapInUse();
    SetTableFolder(grown);
    state.ResumeTiming();
    Convert(line);
    kept = HeapInUse() - before;
  }
  state.counters["heap_MB"] = double(kept) / (1 << 20);
  RestoreShippedTables();
}
BENCHMARK_CAPTURE(BM_GrownListFirstConversion, vowel_words, Grown::kVowelWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrownListFirstConversion, particles, Grown::kJyosiGobi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrownListFirstConversion, hada_verbs, Grown::kHFstNeedHada)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrownListFirstConversion, rieul_stems, Grown::kRieulGokan)->Unit(benchmark::kMillisecond);

// The first conversion after NouonRFuture.txt became one form repeated
// range(0) times, as a list pasted into itself over and over: both rules that
// read it (the form before a word written together with it, and before a
// space) index a repeated spelling once, so the time grows with the list and
// no faster. The folders are temporary ones, removed at exit.
struct RepeatedForms {
  std::map<int64_t, std::filesystem::path> dirs;
  const std::filesystem::path& dir(int64_t copies) {
    std::filesystem::path& d = dirs[copies];
    if (!d.empty()) return d;
    namespace fs = std::filesystem;
    d = fs::temp_directory_path() /
        ("sorimal-bench-repeated-" + std::to_string(::getpid()) + "-" + std::to_string(copies));
    fs::create_directories(d);
    fs::copy(fs::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl", d,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream out(d / "NouonRFuture.txt", std::ios::binary | std::ios::trunc);
    const std::u16string row = u"1,x,할\r\n";
    out << "\xFF\xFE";
    for (int64_t k = 0; k < copies; ++k)
      for (const char16_t c : row) out << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
    return d;
  }
  ~RepeatedForms() {
    std::error_code ec;
    for (const auto& [copies, d] : dirs) std::filesystem::remove_all(d, ec);
  }
};

void BM_RepeatedFormsFirstConversion(benchmark::State& state) {
  static RepeatedForms folders;
  UseShippedTables();
  SetTableFolder(folders.dir(state.range(0)));
  const std::u16string line = u"공부할 거야 할수록 좋아";
  for (auto _ : state) {
    ClearTableCache();
    Convert(line);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * state.range(0)));
  RestoreShippedTables();
}
BENCHMARK(BM_RepeatedFormsFirstConversion)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
