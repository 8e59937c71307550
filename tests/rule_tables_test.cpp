/*
 * Checks how word lists become rows and how those rows are cached. Bytes are decoded to UTF-16
 * text, the text is cut into lines and fields, and rows() picks lines by first field and field
 * count; the early tests feed these stages directly, the later ones go through real files and
 * LoadTable. The cache, the check started by BeginTableCheck and the snapshot switch are shared by
 * the whole process, so a test that rewrites a file it has already loaded must begin a new check
 * before LoadTable looks at it again. TableStore and TableCache sit on top and are tested for
 * rebuilding derived data only when a list it uses has changed.
 */
#include "rule_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "test_support.h"

namespace sorimal {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::U8;
using test::WriteTable;

// Rows as one readable string: fields joined by '/', rows by " | ".
std::string Show(const std::vector<Row>& rows) {
  // An empty row leaves nothing between its bars, so three rows a, empty, b show as "a |  | b". No
  // rows at all and one empty row both give "".
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r) out += " | ";
    // The slash is written before each field but the first, so empty fields stay visible: 1
    // followed by two empty fields gives "1//".
    for (size_t f = 0; f < rows[r].size(); ++f) out += (f ? "/" : "") + U8(rows[r][f]);
  }
  return out;
}

// Takes the result of rows(), which points at rows instead of holding them, so the table must
// still be alive during the call. The rows are copied only to share the joining code above.
std::string Show(const std::vector<const Row*>& rows) {
  std::vector<Row> copy;
  for (const Row* r : rows) copy.push_back(*r);
  return Show(copy);
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes it, so the
// bytes are in the file before a caller loads it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Utf16le(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    // Low byte first: 가 is U+AC00 and becomes 00 AC.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

TEST(RuleTables, DecodesUtf16leWithOrWithoutTheByteOrderMark) {
  const std::u16string text = u"1,가,나\r\n";
  EXPECT_EQ(U8(DecodeTableBytes("\xFF\xFE" + Utf16le(text))), U8(text));
  EXPECT_EQ(U8(DecodeTableBytes(Utf16le(text))), U8(text));
  EXPECT_EQ(U8(DecodeTableBytes(Utf16le(u"ab") + "x")), "ab");  // a stray last byte is dropped
  // The length 5 is passed because a string built from the pointer alone would already stop at the
  // zero, and the decoder would never see it.
  EXPECT_EQ(U8(DecodeTableBytes(Utf16le(std::u16string(u"ab\0cd", 5)))), "ab");
  EXPECT_EQ(U8(DecodeTableBytes("\xFF\xFE")), "");
  EXPECT_EQ(U8(DecodeTableBytes("")), "");
}

TEST(RuleTables, CutsLinesAtEveryKindOfBreak) {
  struct {
    const char* what;
    std::u16string text;
    std::string rows;
  } const cases[] = {
      {"CR LF", u"a\r\nb", "a | b"},
      {"lone CR", u"a\rb", "a | b"},
      {"lone LF", u"a\nb", "a | b"},
      {"LF CR is two breaks", u"a\n\rb", "a |  | b"},
      {"final break gives no extra line", u"a\r\n", "a"},
      {"final lone CR", u"a\r", "a"},
      {"empty line in the middle", u"a\n\nb", "a |  | b"},
      {"U+0000 ends the text", std::u16string(u"a\nb\0c\nd", 7), "a | b"},
      {"empty text", u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(ParseTableText(c.text)), c.rows) << c.what;
}

// Outside quotes a blank parts fields just as a comma does, and blanks around a comma belong to
// it, so "1, 가 나 ,다" has four fields. Inside quotes blanks and commas are text and a doubled quote
// stands for one. A closing quote ends its field even with no comma after it, and U+0001 counts as
// a blank.
TEST(RuleTables, SplitsFieldsByTheCommaTextRules) {
  struct {
    std::u16string line;
    std::string fields;
  } const cases[] = {
      {u"1,가,나", "1/가/나"},
      {u"1, 가 , 나", "1/가/나"},
      {u"1,가 나", "1/가/나"},
      {u"1, 가 나 ,다", "1/가/나/다"},
      {u"1,\"가 나\",다", "1/가 나/다"},
      {u"1,\"a\"\"b\",c", "1/a\"b/c"},
      {u"1,\"a,b\"", "1/a,b"},
      {u"1,\"\"", "1/"},
      {u"1,\"abc, d", "1/abc, d"},  // no closing quote: to the end of the line
      {u"1,\"a\"b", "1/a/b"},
      {u"1,,", "1//"},
      {u"1,", "1/"},
      {u"1, ", "1"},  // the comma is not the last character: no empty field
      {u"1,,2", "1//2"},
      {u",a", "/a"},
      {u" \t1 ,a\t", "1/a"},
      {u"1,a\x01" u"b", "1/a/b"},
      {u"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(ParseTableText(c.line)), c.fields) << U8(c.line);
}

// rows(n, flags) keeps lines with at least n fields whose first field equals one of the flags, "1"
// if none are given. The whole field is compared, so the line starting with 11 is never taken as a
// 1.
TEST(RuleTables, SelectsRowsByFieldCountAndFlag) {
  ParsedTable t;
  t.lines = ParseTableText(
      u"# comment row\r\n"
      u"0,가,나\r\n"
      u"1,가,나\r\n"
      u"1,다\r\n"
      u"\r\n"
      u"2,라,마\r\n"
      u"11,바,사\r\n"
      u"1,아,자,차\r\n");
  EXPECT_EQ(Show(t.rows(3)), "1/가/나 | 1/아/자/차");
  EXPECT_EQ(Show(t.rows(2)), "1/가/나 | 1/다 | 1/아/자/차");
  EXPECT_EQ(Show(t.rows(3, {u"2"})), "2/라/마");
  // Rows come in file order and are not grouped by flag: the row flagged 2 stands between the two
  // flagged 1.
  EXPECT_EQ(Show(t.rows(3, {u"1", u"2"})), "1/가/나 | 2/라/마 | 1/아/자/차");
  // A minimum of 0 still applies the flag, so the blank line and the comment row stay out.
  EXPECT_EQ(Show(t.rows(0)), "1/가/나 | 1/다 | 1/아/자/차");
}

TEST(RuleTables, FileWithAndWithoutMarkGiveTheSameRows) {
  TempDir dir;
  const std::vector<std::u16string> lines = {u"1,가,나", u"1,\"다 라\",마"};
  WriteTable(dir / "a.txt", lines, true);
  WriteTable(dir / "b.txt", lines, false, u"\n");
  ClearTableCache();
  BeginTableCheck();
  EXPECT_EQ(Show(LoadTable(dir / "a.txt")->lines), "1/가/나 | 1/다 라/마");
  EXPECT_EQ(Show(LoadTable(dir / "b.txt")->lines), Show(LoadTable(dir / "a.txt")->lines));
}

// Gives each test live mode, an empty cache and a fresh check, because that state outlives a
// single test.
class TableCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTableSnapshot(false);
    ClearTableCache();
    BeginTableCheck();
  }
  // Needed because a test may end in snapshot mode, as DerivedDataIsRebuiltOncePerVersion does;
  // tests outside this fixture would otherwise inherit it.
  void TearDown() override { SetTableSnapshot(false); }

  TempDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and this one
  // reads dir.
  fs::path file = dir / "t.txt";
};

TEST_F(TableCacheTest, ReparsesOnlyWhenTheFileChanged) {
  WriteTable(file, {u"1,가,나"});
  const auto first = LoadTable(file);
  BeginTableCheck();
  // The generation numbers a parsed version, so an equal number after a new check means the
  // unchanged file was not parsed again.
  EXPECT_EQ(LoadTable(file)->generation, first->generation);
  // 0 is kept for a list that does not exist, as the end of this test shows, so a list that was
  // read must have another number.
  EXPECT_NE(first->generation, 0u);

  // Same size, and a file system whose clock did not tick in between: the
  // size and the time alone cannot tell the versions apart.
  const auto mtime = fs::last_write_time(file);
  WriteTable(file, {u"1,다,라"});
  fs::last_write_time(file, mtime);
  EXPECT_EQ(Show(LoadTable(file)->lines), "1/가/나") << "looked at again within one conversion";
  BeginTableCheck();
  const auto edited = LoadTable(file);
  EXPECT_EQ(Show(edited->lines), "1/다/라");
  EXPECT_NE(edited->generation, first->generation);

  fs::remove(file);
  BeginTableCheck();
  // A missing list is an empty table, not an error, unlike a folder or an unreadable file at the
  // same path.
  EXPECT_TRUE(LoadTable(file)->lines.empty());
  EXPECT_EQ(LoadTable(file)->generation, 0u);

  WriteTable(file, {u"1,마,바"});
  BeginTableCheck();
  EXPECT_EQ(Show(LoadTable(file)->lines), "1/마/바");
}

TEST_F(TableCacheTest, SnapshotKeepsTheFirstVersion) {
  SetTableSnapshot(true);
  WriteTable(file, {u"1,가,나"});
  const auto first = LoadTable(file);
  const fs::path missing = dir / "missing.txt";
  // Loaded once while still absent, so that the snapshot also remembers the absence; the file
  // written below must not show up until the snapshot ends.
  EXPECT_TRUE(LoadTable(missing)->lines.empty());

  WriteTable(file, {u"1,다,라,마"});
  WriteTable(missing, {u"1,가,나"});
  // In snapshot mode a new check does not lead to another look at the files; the same call after
  // the mode is switched off does.
  BeginTableCheck();
  EXPECT_EQ(LoadTable(file)->generation, first->generation);
  EXPECT_EQ(Show(LoadTable(file)->lines), "1/가/나");
  EXPECT_TRUE(LoadTable(missing)->lines.empty());

  SetTableSnapshot(false);
  BeginTableCheck();
  EXPECT_EQ(Show(LoadTable(file)->lines), "1/다/라/마");
  EXPECT_EQ(Show(LoadTable(missing)->lines), "1/가/나");
}

TEST_F(TableCacheTest, DerivedDataIsRebuiltOncePerVersion) {
  const fs::path other = dir / "u.txt", unrelated = dir / "w.txt";
  WriteTable(file, {u"1,가,나"});
  TablePaths paths;
  paths[size_t(Table::WiToI)] = file;
  paths[size_t(Table::KRspecial)] = other;
  paths[size_t(Table::VowelWord)] = unrelated;
  TableStore store(paths);
  int builds = 0;
  const TableCache<std::string> derived;
  // The tables arrive in the order of the list given to get(), so t[0] is WiToI and t[1] is
  // KRspecial. The counter tells a rebuild from a cached result with the same text.
  auto build = [&](const TableSet::Tables& t) {
    ++builds;
    return Show(t[0]->lines) + " + " + Show(t[1]->lines);
  };
  // Asks the store for its current set on every call. No BeginTableCheck stands between the writes
  // and reads of this test, so store.current() has to notice changed files itself.
  const auto get = [&] { return derived.get(*store.current(), {Table::WiToI, Table::KRspecial}, build); };
  // The second list does not exist yet, so nothing follows the plus sign. Creating it later counts
  // as a change and causes the second build.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(get(), "1/가/나 + ");
  EXPECT_EQ(builds, 1);

  // A list it is not built from changes: what was built is kept.
  WriteTable(unrelated, {u"1,아"});
  EXPECT_EQ(get(), "1/가/나 + ");
  EXPECT_EQ(builds, 1);

  WriteTable(other, {u"1,다"});
  EXPECT_EQ(get(), "1/가/나 + 1/다");
  EXPECT_EQ(builds, 2);

  // A conversion holds its set: the lists it started with stay, whatever
  // the files say meanwhile.
  const auto held = store.current();
  WriteTable(file, {u"1,사"});
  EXPECT_EQ(derived.get(*held, {Table::WiToI, Table::KRspecial}, build), "1/가/나 + 1/다");
  EXPECT_EQ(get(), "1/사 + 1/다");
  // One more than before: the held set was served from the earlier build, and only the new version
  // of the first list had to be built.
  EXPECT_EQ(builds, 3);

  // A path pointed elsewhere counts at once, also in snapshot mode, where
  // the files themselves are not looked at again.
  SetTableSnapshot(true);
  EXPECT_EQ(get(), "1/사 + 1/다");
  WriteTable(file, {u"1,라,마"});
  EXPECT_EQ(get(), "1/사 + 1/다");
  EXPECT_EQ(builds, 3);
  paths[size_t(Table::WiToI)] = dir / "v.txt";
  // Written before setPaths, so the new path has a file when it is first read. Snapshot mode holds
  // back only later looks at a path already loaded.
  WriteTable(paths[size_t(Table::WiToI)], {u"1,바"});
  store.setPaths(paths);
  EXPECT_EQ(get(), "1/바 + 1/다");
  EXPECT_EQ(builds, 4);
}

TEST_F(TableCacheTest, AFolderInPlaceOfAListIsAnError) {
  const fs::path asDir = dir / "folder.txt";
  fs::create_directory(asDir);
  try {
    LoadTable(asDir);
    // Reached only if nothing was thrown. The try block is used because the exception's path,
    // reason and message are checked too.
    ADD_FAILURE() << "a folder in place of the list was read";
  } catch (const TableError& e) {
    EXPECT_EQ(e.path(), asDir);
    EXPECT_NE(std::string(e.what()).find(asDir.string()), std::string::npos) << e.what();
    EXPECT_NE(e.reason(), "");
    EXPECT_NE(std::string(e.what()).find(e.reason()), std::string::npos) << e.what();
  }
}

TEST_F(TableCacheTest, AFileThatCannotBeOpenedIsAnError) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  WriteTable(file, {u"1,가,나"});
  fs::permissions(file, fs::perms::none);
  BeginTableCheck();
  try {
    LoadTable(file);
    ADD_FAILURE() << "a file of mode 000 was read";
  } catch (const TableError& e) {
    EXPECT_EQ(e.path(), file);
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    EXPECT_NE(e.reason(), "");
  }
  // Runs after either outcome, since the recorded failure does not leave the function and the
  // TableError is caught, so the file does not stay at mode 000.
  fs::permissions(file, fs::perms::owner_all);
}

// Lists saved in another encoding are told apart, with or without a mark:
// the zero bytes of ASCII come second in UTF-16LE and first in UTF-16BE.
TEST(RuleTables, RecognisesTheEncodingOfAList) {
  std::string be;
  for (char16_t c : std::u16string(u"1,가,나\r\n")) be += std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  // Random bytes have zero bytes on both sides, which once passed for UTF-16BE.
  std::mt19937 gen(7);
  // The fixed seed gives the same bytes on every run. 4096 is even, so the length alone cannot
  // rule out UTF-16.
  std::string random, randomZeros;
  for (int i = 0; i < 4096; ++i) {
    random += static_cast<char>(gen() & 0xFF);
    // A draw divisible by 4 gives a zero byte, and only the other draws take a second number for
    // the value.
    randomZeros += gen() % 4 ? static_cast<char>(gen() & 0xFF) : '\0';
  }
  // Plain ASCII counts as UTF-8 and an empty list as UTF-16LE. Since 가 is stored as 00 AC in
  // UTF-16LE, its zero comes first as in big-endian ASCII, so a single zero byte cannot decide the
  // order.
  const struct {
    const char* what;
    std::string bytes;
    TableEncoding encoding;
  } kCases[] = {
      {"UTF-16LE with mark", "\xFF\xFE" + Utf16le(u"1,가,나"), TableEncoding::Utf16LE},
      {"UTF-16LE without mark", Utf16le(u"1,가,나\r\n"), TableEncoding::Utf16LE},
      {"UTF-16LE, 가 has a zero low byte", Utf16le(u"1,가가가가,가\r\n"), TableEncoding::Utf16LE},
      {"empty", "", TableEncoding::Utf16LE},
      {"UTF-16BE with mark", "\xFE\xFF" + be, TableEncoding::Utf16BE},
      {"UTF-16BE without mark", be, TableEncoding::Utf16BE},
      {"UTF-8 with mark", "\xEF\xBB\xBF" "1,가,나", TableEncoding::Utf8},
      {"UTF-8 without mark", "1,가,나\r\n", TableEncoding::Utf8},
      {"ASCII", "0,comment\n", TableEncoding::Utf8},
      {"8-bit Korean", "1,\xB0\xA1,\xB3\xAA\r\n", TableEncoding::Unknown},
      {"random bytes", random, TableEncoding::Unknown},
      {"random bytes, one in four zero", randomZeros, TableEncoding::Unknown},
      {"UTF-16LE with a stray control character", Utf16le(u"1,가,나\r\n1,다\u0001,라\r\n1,마,바\r\n"),
       TableEncoding::Utf16LE},
      {"UTF-16BE with an emoji", be + be.substr(0, 2) + "\xD8\x3D\xDE\x00", TableEncoding::Utf16BE},
  };
  for (const auto& c : kCases) EXPECT_EQ(DetectTableEncoding(c.bytes), c.encoding) << c.what;
}

TEST_F(TableCacheTest, AListOverTheSizeLimitIsRefused) {
  WriteTable(file, {u"1,가,나"});
  // Growing the file fills it with zero bytes, and the first U+0000 ends the text, so the list
  // keeps its one row at any size. A size equal to the limit is still accepted.
  fs::resize_file(file, kTableSizeLimit);
  EXPECT_NO_THROW(LoadTable(file));
  fs::resize_file(file, kTableSizeLimit + 1);
  // Without a new check, LoadTable would return the table it accepted a moment ago and never see
  // the extra byte.
  BeginTableCheck();
  try {
    LoadTable(file);
    ADD_FAILURE() << "a list over the limit was read";
  } catch (const TableError& e) {
    EXPECT_EQ(e.path(), file);
    // The size is spelled out here, while the sizes above follow kTableSizeLimit; if the limit
    // changes, this text has to change with it.
    EXPECT_EQ(e.reason(), "the list is larger than 16 MiB, the most a word list may hold");
  }
}

// A list counts as usable by the rows its own rule takes: two fields are
// enough for some lists, and the numeral list takes rows flagged 2.
TEST_F(TableCacheTest, FolderCheckJudgesEachListByItsOwnRows) {
  const struct {
    const char* name;
    std::u16string row;
    bool usable;
  } kCases[] = {
      {"JyosiGobi.txt", u"1,이", true},    {"KRspecial.txt", u"1,가", false},
      {"KoyuSusi.txt", u"2,1,한", true},   {"NInsert.txt", u"2,가,나", false},
      {"VowelWord.txt", u"0,옷", false},   {"HFstNeedHada.txt", u"1,간편하다", true},
  };
  for (const auto& c : kCases) {
    // A new folder for every case, holding one list only. The usable cases expect no warning at
    // all, so the absence of the other lists is not reported there.
    TempDir lists;
    WriteTable(lists / c.name, {u"0,comment", c.row});
    const auto warnings = CheckTableFolder(lists.path());
    if (c.usable) {
      EXPECT_TRUE(warnings.empty()) << c.name;
    } else {
      // Stops the test on a wrong count, because warnings[0] is read next.
      ASSERT_EQ(warnings.size(), 2u) << c.name;
      EXPECT_EQ(warnings[0].kind, TableWarning::kNoUsableRow);
      EXPECT_EQ(warnings[0].path, lists / c.name);
      EXPECT_TRUE(RunsWithoutLists(warnings)) << c.name;
    }
  }
  EXPECT_TRUE(RunsWithoutLists(CheckTableFolder(dir / "missing")));
}

TEST_F(TableCacheTest, HostileFilesParseWithoutCrashing) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 50; ++round) {
    // Lengths run from 1 to 999 and are always odd, so the last byte never completes a UTF-16
    // unit.
    std::string bytes(1 + 2 * (rng() % 500), '\0');  // odd length
    for (auto& b : bytes) b = static_cast<char>(rng());
    WriteBytes(file, bytes);
    BeginTableCheck();
    // Bytes that are no sensible text must still give a table: an exception here would fail the
    // test.
    const auto t = LoadTable(file);
    for (const Row* r : t->rows(1)) EXPECT_EQ((*r)[0], u"1");
  }

  // Unpaired surrogates are kept as they are, in the field they belong to.
  WriteBytes(file, Utf16le(u"1,\xD800,\xDC00x\r\n1,\xDBFF"));
  BeginTableCheck();
  // Only the first line has three fields; the second has two and is left out.
  EXPECT_EQ(LoadTable(file)->rows(3).size(), 1u);
  EXPECT_EQ(LoadTable(file)->lines[0][1], std::u16string(1, u'\xD800'));

  const std::u16string longPattern(5000, u'가');
  std::vector<std::u16string> lines = {u"1,\"" + longPattern + u"\",나"};
  // Runs from U+AC00 to U+D30F, which stays inside the Hangul syllables and below the surrogates,
  // so every row is distinct and well formed. With the long row in front that makes 10001.
  for (int k = 0; k < 10000; ++k) lines.push_back(u"1,가" + std::u16string(1, char16_t(0xAC00 + k)) + u",나");
  WriteTable(file, lines);
  BeginTableCheck();
  const auto big = LoadTable(file);
  ASSERT_EQ(big->rows(3).size(), 10001u);
  EXPECT_EQ(big->rows(3)[0]->at(1), longPattern);
}

TEST(RuleTables, TableFolderSetsAllListPaths) {
  const std::vector<std::string> expected = {
      "WiToI.txt",           "KRspecial.txt",     "TempProtect.txt",    "RieulGokan.txt",
      "RemoveWakachi1.txt",  "KoyuSusi.txt",      "NInsert.txt",        "HFstNeed.txt",
      "HFstNeedHada.txt",    "NotRyuonNN.txt",    "KoyuGosei.txt",      "NouonSetsubiji.txt",
      "NouonKanjigo.txt",    "NouonRFrequent.txt", "NouonRFuture.txt",  "InsideVowel.txt",
      "JyosiGobi.txt",       "NouonNMGokan.txt",  "KTSCGobi.txt",       "NouonRpRTGokan.txt",
      "RKGokan.txt",         "VowelWord.txt"};
  EXPECT_EQ(TableFileNames(), expected);
  SetTableFolder("/x");
  const fs::path* vars[] = {&WiToIFile,          &KRspecialFile,      &TempProtectFile,    &RieulGokanFile,
                            &RemoveWakachi1File, &KoyuSusiFile,       &NInsertFile,        &HFstNeedFile,
                            &HFstNeedHadaFile,   &NotRyuonNNFile,     &KoyuGoseiFile,      &NouonSetsubijiFile,
                            &NouonKanjigoFile,   &NouonRFrequentFile, &NouonRFutureFile,   &InsideVowelFile,
                            &JyosiGobiFile,      &NouonNMGokanFile,   &KTSCGobiFile,       &NouonRpRTGokanFile,
                            &RKGokanFile,        &VowelWordFile};
  // Both arrays are walked by the same index, so a new list has to be added to each at the same
  // position. Only paths are compared; the folder need not exist.
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(*vars[k], fs::path("/x") / expected[k]);
}

}  // namespace
}  // namespace sorimal
