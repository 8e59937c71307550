// Checks the 22 word lists that ship in data/Tbl: the file format, that every
// enabled row carries the fields its rule reads, and that entries have the
// shape their rule assumes (a particle list entry begins with the silent ㅇ, a
// Sino-Korean pair is ㄹ + ㄷ/ㅅ/ㅈ, ...). A row that breaks one of these is
// silently skipped or does something its author did not mean, so the lists
// are checked here rather than by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "driver.h"
#include "rule_tables.h"
#include "test_support.h"

namespace sorimal {
namespace {

using test::U8;
namespace fs = std::filesystem;

const fs::path kTbl = fs::path(SORIMAL_SOURCE_DATA_DIR) / "Tbl";

// Fields a rule needs and the field that holds what it searches for.
struct Shape {
  size_t minFields;
  size_t key;  // 1-based field number of the searched text
};

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"KRspecial.txt", {3, 2}},      {"TempProtect.txt", {3, 2}},    {"RieulGokan.txt", {3, 2}},
      {"RemoveWakachi1.txt", {3, 2}}, {"KoyuSusi.txt", {3, 2}},       {"NInsert.txt", {3, 2}},
      {"HFstNeed.txt", {3, 2}},       {"HFstNeedHada.txt", {2, 2}},   {"NotRyuonNN.txt", {3, 2}},
      {"KoyuGosei.txt", {3, 2}},      {"NouonSetsubiji.txt", {3, 2}}, {"NouonKanjigo.txt", {2, 2}},
      {"NouonRFrequent.txt", {3, 2}}, {"NouonRFuture.txt", {3, 3}},   {"WiToI.txt", {3, 2}},
      {"InsideVowel.txt", {3, 2}},    {"JyosiGobi.txt", {2, 2}},      {"NouonNMGokan.txt", {3, 3}},
      {"KTSCGobi.txt", {3, 3}},       {"NouonRpRTGokan.txt", {3, 3}}, {"RKGokan.txt", {3, 3}},
      {"VowelWord.txt", {2, 2}},
  };
  return shapes;
}

bool Enabled(const std::string& file, const Row& r) {
  if (r.empty()) return false;
  return r[0] == u"1" || (file == "KoyuSusi.txt" && r[0] == u"2");
}

// Leading consonant (0..18) and trailing consonant (0 = none, 1..27) of a syllable.
int Lead(char16_t s) { return (s - 0xAC00) / 588; }
int Tail(char16_t s) { return (s - 0xAC00) % 28; }
bool IsSyllable(char16_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
bool AllSyllables(const std::u16string& s) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (!IsSyllable(c)) return false;
  return true;
}

constexpr int kLeadG = 0, kLeadN = 2, kLeadD = 3, kLeadB = 7, kLeadS = 9, kLeadNg = 11, kLeadJ = 12;
constexpr int kTailN = 4, kTailNj = 5, kTailNh = 6, kTailL = 8, kTailLg = 9, kTailLm = 10, kTailLb = 11,
              kTailLt = 13, kTailLh = 15, kTailM = 16;

std::vector<std::string> FileNames() {
  std::vector<std::string> names;
  for (const auto& [name, shape] : Shapes()) names.push_back(name);
  return names;
}

class ShippedTable : public ::testing::TestWithParam<std::string> {};

// The program reads UTF-16LE; the lists ship with the FF FE mark and CR LF
// line ends so that they open cleanly in the editors users edit them with.
TEST_P(ShippedTable, FileFormat) {
  const fs::path path = kTbl / GetParam();
  ASSERT_TRUE(fs::exists(path)) << path;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  ASSERT_EQ(bytes.size() % 2, 0u);
  const std::u16string text = DecodeTableBytes(bytes);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == u'\r') << "lone LF at code unit " << i;
    }
    if (text[i] == u'\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == u'\n') << "lone CR at code unit " << i;
    }
  }
}

// Every row that is switched on has the fields its rule reads, a non-empty
// search field, and appears once; the list opens with comment rows.
TEST_P(ShippedTable, RowsAreComplete) {
  const std::string file = GetParam();
  const Shape shape = Shapes().at(file);
  const auto table = LoadTable(kTbl / file);
  ASSERT_FALSE(table->lines.empty());
  EXPECT_FALSE(Enabled(file, table->lines.front())) << "the list should open with comment rows";

  std::set<std::u16string> keys;
  size_t enabled = 0;
  for (size_t n = 0; n < table->lines.size(); ++n) {
    const Row& r = table->lines[n];
    if (!Enabled(file, r)) continue;
    ++enabled;
    const std::string where = file + " line " + std::to_string(n + 1);
    ASSERT_GE(r.size(), shape.minFields) << where;
    const std::u16string& key = r[shape.key - 1];
    EXPECT_FALSE(key.empty()) << where;
    EXPECT_TRUE(keys.insert(key).second) << where << ": " << U8(key) << " is listed twice";
    for (size_t f = 1; f < r.size(); ++f)
      EXPECT_EQ(r[f].find(u'\t'), std::u16string::npos) << where << ": tab in field " << f + 1;
  }
  EXPECT_GT(enabled, 0u) << file;
}

INSTANTIATE_TEST_SUITE_P(All, ShippedTable, ::testing::ValuesIn(FileNames()),
                         [](const auto& info) {
                           std::string n = info.param.substr(0, info.param.find('.'));
                           return n;
                         });

// The enabled entries of one list, field `key` (1-based).
std::vector<std::u16string> Entries(const std::string& file) {
  std::vector<std::u16string> out;
  const auto table = LoadTable(kTbl / file);
  const Shape shape = Shapes().at(file);
  for (const Row& r : table->lines)
    if (Enabled(file, r) && r.size() >= shape.minFields) out.push_back(r[shape.key - 1]);
  return out;
}

// Liaison lists: the entry begins with a syllable whose initial is the silent
// ㅇ; anything else would make the rule move finals before arbitrary text.
TEST(ShippedEntries, LiaisonEntriesBeginWithSilentInitial) {
  for (const char* file : {"JyosiGobi.txt", "VowelWord.txt"})
    for (const auto& e : Entries(file)) {
      ASSERT_TRUE(AllSyllables(e)) << file << ": " << U8(e);
      EXPECT_EQ(Lead(e[0]), kLeadNg) << file << ": " << U8(e);
    }
}

// The Sino-Korean list holds two syllables, ㄹ then ㄷ/ㅅ/ㅈ: the rule tenses
// the second initial without checking the first.
TEST(ShippedEntries, SinoKoreanPairsAreRieulThenDentalOrSibilant) {
  for (const auto& e : Entries("NouonKanjigo.txt")) {
    ASSERT_EQ(e.size(), 2u) << U8(e);
    ASSERT_TRUE(AllSyllables(e)) << U8(e);
    EXPECT_EQ(Tail(e[0]), kTailL) << U8(e);
    const int l = Lead(e[1]);
    EXPECT_TRUE(l == kLeadD || l == kLeadS || l == kLeadJ) << U8(e);
  }
}

// Stem lists: the last final of each stem is the one its rule is about. A ㄹ-stem
// may begin with a space (it must then start a word), and a one-syllable one
// must: 날 alone would also hit 만날게 and keep that future form plain.
TEST(ShippedEntries, StemsEndInTheirFinal) {
  const struct {
    const char* file;
    std::set<int> finals;
  } cases[] = {
      {"RKGokan.txt", {kTailLg}},
      {"NouonRpRTGokan.txt", {kTailLb, kTailLt}},
      {"NouonNMGokan.txt", {kTailN, kTailNj, kTailNh, kTailM, kTailLm, kTailLh}},
      {"RieulGokan.txt", {kTailL}},
  };
  for (const auto& c : cases)
    for (auto e : Entries(c.file)) {
      const bool rieul = std::string(c.file) == "RieulGokan.txt";
      const bool wordStart = rieul && !e.empty() && e[0] == u' ';
      if (wordStart) e.erase(0, 1);
      ASSERT_TRUE(AllSyllables(e)) << c.file << ": " << U8(e);
      EXPECT_TRUE(c.finals.count(Tail(e.back()))) << c.file << ": " << U8(e);
      if (rieul && e.size() == 1) {
        EXPECT_TRUE(wordStart) << "one-syllable stem without a space: " << U8(e);
      }
    }
}

// Endings read tense begin with ㄱ, ㄷ, ㅅ or ㅈ (the only initials the stem
// rules tense); an ending beginning with ㅂ or a vowel would do nothing.
TEST(ShippedEntries, TenseEndingsBeginWithPlainObstruent) {
  for (const auto& e : Entries("KTSCGobi.txt")) {
    ASSERT_TRUE(AllSyllables(e)) << U8(e);
    const int l = Lead(e[0]);
    EXPECT_TRUE(l == 0 || l == kLeadD || l == kLeadS || l == kLeadJ) << U8(e);
  }
}

// A -하다 entry without 하다 would change nothing; one spelled with a space
// would never match a word.
TEST(ShippedEntries, HadaEntriesEndInHada) {
  for (const auto& e : Entries("HFstNeedHada.txt")) {
    ASSERT_TRUE(AllSyllables(e)) << U8(e);
    EXPECT_TRUE(e.size() > 2 && e.substr(e.size() - 2) == u"하다") << U8(e);
  }
}

// Future forms end in ㄹ (할, 먹을); a leading space is allowed and marks a
// form that must start a word, and an auxiliary verb written apart from the
// verb before it is one more word after one space (도와 줄, 해 줄).
TEST(ShippedEntries, FutureFormsEndInRieul) {
  for (auto e : Entries("NouonRFuture.txt")) {
    if (!e.empty() && e[0] == u' ') e.erase(0, 1);
    const size_t space = e.find(u' ');
    if (space != std::u16string::npos) {
      EXPECT_TRUE(AllSyllables(e.substr(0, space))) << U8(e);
      e.erase(0, space + 1);
    }
    ASSERT_TRUE(AllSyllables(e)) << U8(e);
    EXPECT_EQ(Tail(e.back()), kTailL) << U8(e);
  }
}

// Forms that are also a frequent noun, adverb or pronoun on their own or with
// the particle 을/를 stand before a space as often as the verb does, and are
// never future forms: 스무 살, 줄 서다, 이를 통해, 집을 사다, 3을 (삼을), 늘
// 감사합니다, 셀 서식. A row for one of them, with or without a leading space,
// would tense the word after each of these.
TEST(ShippedEntries, FutureFormsAreNotNouns) {
  const std::set<std::u16string> nouns = {
      u"살", u"알", u"줄", u"길", u"일", u"말", u"달", u"열", u"팔", u"발", u"물", u"불", u"술", u"글",
      u"올", u"잘", u"들", u"날", u"널", u"절", u"걸", u"질", u"낼", u"둘", u"늘", u"덜", u"돌", u"딸",
      u"쌀", u"셀", u"벨", u"휠", u"몰", u"헐", u"틀", u"굴", u"꼴", u"겨울", u"매일", u"메일", u"파일",
      u"동일", u"각질", u"차질", u"재질", u"자질", u"입을", u"적을", u"남을", u"숨을", u"신을", u"안을",
      u"감을", u"삶을", u"집을", u"물을", u"불을", u"빚을", u"젖을", u"속을", u"식을", u"약을", u"길을",
      u"삼을", u"이를", u"기를", u"그를", u"나를", u"너를", u"저를", u"조를", u"구를", u"사를", u"여길"};
  for (auto e : Entries("NouonRFuture.txt")) {
    if (!e.empty() && e[0] == u' ') e.erase(0, 1);
    EXPECT_EQ(nouns.count(e), 0u) << U8(e) << " is listed as a future form";
  }
}

// The tensification lists read with the whole cascade: a row written for a
// family covers its members, and the words that only contain a row's text by
// accident (another word, a particle, a loanword) stay plain. These are the
// faults an edit of the lists most easily brings back.
TEST(ShippedReadings, TensificationFamiliesAndTheirNeighbours) {
  test::UseTableFolder(kTbl);
  InitEngine();
  const struct {
    const char16_t* in;
    const char* reading;
  } kCases[] = {
      // families: -값, ㄹ + 적/자/서 in Sino-Korean words, -성, -수, -증, 文字, -권, -법, -점
      {u"기본값", "기본깝"},
      {u"설정값이", "설쩡깝씨"},
      {u"효율적", "효율쩍"},
      {u"물질적", "물찔쩍"},
      {u"기술자", "기술짜"},
      {u"경찰서", "경찰써"},
      {u"호환성", "호환썽"},
      {u"함수", "함쑤"},
      {u"인증서", "인쯩서"},
      {u"대문자", "대문짜"},
      {u"사용권", "사용꿘"},
      {u"표기법", "표기뻡"},
      {u"분기점", "분기쩜"},
      {u"장난감", "장난깜"},
      {u"출근길", "출근낄"},
      {u"안방", "안빵"},
      {u"골방", "골빵"},
      {u"말실수", "말실쑤"},  // 말 + 실수: the 수 is tense, not the 실
      // the neighbours those rows must leave alone
      {u"경제성장", "경제성장"},
      {u"방문자", "방문자"},
      {u"사용권한", "사용궈난"},
      {u"물리법칙", "물리법칙"},
      {u"악기점", "악끼점"},
      {u"비평가", "비평가"},
      {u"큰돈", "큰돈"},
      {u"소멸시켜", "소멸시켜"},
      {u"진출시켰다", "진출시켣따"},
      {u"눈가림", "눈가림"},
      {u"두들길", "두들길"},
      {u"사창가", "사창가"},
      {u"노래방", "노래방"},  // the rooms and shops named -방 are plain
      {u"찜질방", "찜질방"},
      {u"잔돈", "잔돈"},
      {u"반달", "반달"},
      {u"현장점검", "현장점검"},  // 현장 + 점검, not 현장점 + 검
      {u"시장점유율", "시장저뮤율"},
      {u"유가증권", "유가증꿘"},
      {u"회사를 인수했다", "회사를 인수핻따"},  // 引受, not 因數
      {u"강권하다", "강궈나다"},
      {u"아이과자", "아이과자"},
      // future forms: a noun with a particle, a ㄹ-stem with -거나, a loanword, 割據
      {u"여부를 지정합니다", "여부를 지정함니다"},
      {u"레이아웃을 삭제합니다", "레이아우슬 삭쩨함니다"},
      {u"만들거나", "만들거나"},
      {u"심볼 목록", "심볼 몽녹"},
      {u"할거하다", "할거하다"},
      // future forms written together with a bound noun, of every verb (챙길게, 이겨낼수록), and the
      // words that only begin like one: a ㄹ-stem before -지만, -거나, mimetic words in -거리다, 멀거니,
      // 쫄바지, 하나둘; 졸지 (猝地) and 그럴듯하다 are tense in their own right, 동아줄 by its compound row
      {u"챙길게", "챙길께"},
      {u"이겨낼수록", "이겨낼쑤록"},
      {u"좋아질걸", "조아질껄"},
      {u"도와줄지", "도와줄찌"},
      {u"힘들지만", "힘들지만"},
      {u"힘들거나", "힘들거나"},
      {u"비틀거리다", "비틀거리다"},
      {u"흔들거려", "흔들거려"},
      {u"멀거니", "멀거니"},
      {u"쫄바지", "쫄바지"},
      {u"하나둘", "하나둘"},
      {u"졸지", "졸찌"},
      {u"그럴듯하다", "그럴뜨타다"},
      {u"동아줄", "동아쭐"},
  };
  for (const auto& c : kCases) {
    std::u16string mid, reading, ipa, kana;
    GetPronun(true, c.in, mid, reading, ipa, kana);
    EXPECT_EQ(U8(reading), c.reading) << U8(c.in);
  }
}

// The spacing list compares jamo: a compatibility consonant stands for a final,
// so one right after a space can never match (the keyboard ㅎ typed where the
// initial-consonant letter ᄒ was meant), and a row that changes nothing is dead.
TEST(ShippedEntries, SpacingRowsCanMatch) {
  const auto table = LoadTable(kTbl / "RemoveWakachi1.txt");
  for (const Row& r : table->lines) {
    if (!Enabled("RemoveWakachi1.txt", r) || r.size() < 3) continue;
    EXPECT_NE(r[1], r[2]) << U8(r[1]);
    for (size_t i = 1; i < r[1].size(); ++i) {
      EXPECT_FALSE(r[1][i - 1] == u' ' && r[1][i] >= 0x3131 && r[1][i] <= 0x314E) << U8(r[1]);
    }
  }
}

// Replacement lists change the text: a row whose two sides are equal is dead
// weight, and one that changes the length of a word by accident (a dropped
// syllable) would misplace everything after it in the report.
TEST(ShippedEntries, ReplacementsChangeAndKeepSyllableCount) {
  for (const char* file : {"NInsert.txt", "KoyuGosei.txt", "NouonSetsubiji.txt", "NotRyuonNN.txt",
                           "InsideVowel.txt", "NouonRFrequent.txt"}) {
    const auto table = LoadTable(kTbl / file);
    for (const Row& r : table->lines) {
      if (!Enabled(file, r) || r.size() < 3) continue;
      std::u16string from = r[1], to = r[2];
      EXPECT_NE(from, to) << file << ": " << U8(from);
      std::erase(from, u' ');
      std::erase(to, u' ');
      EXPECT_EQ(from.size(), to.size()) << file << ": " << U8(r[1]) << " -> " << U8(r[2]);
    }
  }
}

// An inserted ㄴ only changes the silent initial of the second part (솜이불 ->
// 솜니불), and such a compound may also tense a later initial (백열등 ->
// 백녈뜽); a changed vowel or final (양옆 -> 양녑 for 양녚) is a typing slip
// that reads the word wrong.
TEST(ShippedEntries, InsertionRowsChangeOnlyInitials) {
  const auto table = LoadTable(kTbl / "NInsert.txt");
  for (const Row& r : table->lines) {
    if (!Enabled("NInsert.txt", r) || r.size() < 3) continue;
    std::u16string from = r[1], to = r[2];
    std::erase(from, u' ');
    std::erase(to, u' ');
    ASSERT_EQ(from.size(), to.size()) << U8(r[1]);
    for (size_t i = 0; i < from.size(); ++i) {
      if (!IsSyllable(from[i]) || !IsSyllable(to[i])) {
        EXPECT_EQ(from[i], to[i]) << U8(r[1]);
        continue;
      }
      EXPECT_EQ((from[i] - 0xAC00) % 588, (to[i] - 0xAC00) % 588) << U8(r[1]) << ": vowel or final changed";
      const int a = Lead(from[i]), b = Lead(to[i]);
      const bool tensed = (a == kLeadG || a == kLeadD || a == kLeadB || a == kLeadS || a == kLeadJ) && b == a + 1;
      EXPECT_TRUE(a == b || (a == kLeadNg && b == kLeadN) || tensed) << U8(r[1]) << " -> " << U8(r[2]);
    }
  }
}

}  // namespace
}  // namespace sorimal
