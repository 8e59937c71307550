// GetPronun on arbitrary UTF-16 text, with word lists that do their worst:
// empty and placeholder patterns, unterminated quotes, markers, a huge
// pattern, rows that grow the text.
#include <string>

#include "driver.h"
#include "fuzz_support.h"
#include "notation.h"
#include "rule_tables.h"
#include "words.h"

using namespace sorimal;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto dir = fuzz::ScratchFolder("pronun");
  const std::vector<std::u16string> hostile = {
      u"# comment row",
      u"1,\"QJ@XVZ\",가",
      u"1,,",
      u"1,\"unterminated, quote",
      u"1, ,x",
      u"1,다,μ^|Φ$",
      u"1,요,\"(\"",
      u"1,ㄱ,ㄲ",
      u"1,ㄹ 거,ㄹ거",
      u"2,1,한",
      u"2,,여섯",
      u"1,이,이",
      std::u16string(u"1,") + char16_t(0xD800) + u"," + char16_t(0xDC00),  // unpaired surrogates
      u"1,가,가나",
      u"1," + std::u16string(5000, u'가') + u",x",
  };
  SetTableFolder(dir);
  for (const auto& name : TableFileNames()) fuzz::WriteList(dir / name, hostile);
  // One list doubles a character at every conversion: the growth guard must
  // stop it cleanly. In every list it would make each run a megabyte long.
  auto growing = hostile;
  growing.push_back(u"1,@,@@");
  fuzz::WriteList(KRspecialFile, growing);
  InitEngine();
  SetTableSnapshot(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the options, the rest is the text.
  const uint8_t opts = data[0];
  HFstMuonFlg = opts & 1;
  Geki_h_Flg = opts & 2;
  Ji_Flg = opts & 4;
  DV_S_Flg = opts & 8;
  RMHTsuFlg = opts & 16;
  const std::u16string text = fuzz::Units(data + 1, size - 1);
  std::u16string mid, sorih, ipa, kana;
  try {
    GetPronun(opts & 32, text, mid, sorih, ipa, kana);
  } catch (const TextTooLongError&) {
    // The growth guard is a clean stop, not a fault.
    return 0;
  }
  // The word entries hold the words of the text in order, whatever the lists
  // did to it, and one mark per unit of each reading.
  const auto isSpace = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000' || c == u'\u00A0';
  };
  std::u16string typed, entries;
  for (const char16_t c : text)
    if (!isSpace(c)) typed += c;
  ForEachLastWordEntry(ipa, kana, [&](const WordEntry& e, const std::vector<bool>& written) {
    if (written.size() != e.reading.size()) __builtin_trap();
    for (const char16_t c : e.word)
      if (!isSpace(c)) entries += c;
  });
  if (entries != typed) __builtin_trap();
  return 0;
}
