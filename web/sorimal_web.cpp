// The browser's entry to the engine: a handful of C functions that the page's
// script calls through the WebAssembly module. Texts cross as UTF-16 code
// units, the engine's own string form, so nothing is lost on the way (not
// even a lone surrogate). Results come back as one JSON text, also UTF-16.
#include <emscripten/emscripten.h>

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "driver.h"
#include "notation.h"
#include "report.h"
#include "rule_tables.h"
#include "utf.h"
#include "words.h"

namespace {

using namespace sorimal;

// The options the page can switch, by the names it stores them under.
struct Option {
  std::string_view name;
  bool* flag;
};
const Option kOptions[] = {
    {"HFstMuonFlg", &HFstMuonFlg}, {"Geki_h_Flg", &Geki_h_Flg}, {"Ji_Flg", &Ji_Flg},
    {"DV_S_Flg", &DV_S_Flg},       {"RMHTsuFlg", &RMHTsuFlg},     {"HyojunFlg", &HyojunFlg},
};

std::u16string gResult;

void appendJson(std::u16string& out, std::u16string_view s) {
  static const char16_t hex[] = u"0123456789abcdef";
  out += u'"';
  for (char16_t c : s) {
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      default:
        // Control characters and surrogates go as escapes: the page decodes
        // the text with TextDecoder, which would turn a lone surrogate into
        // U+FFFD, while JSON.parse gives it back exactly.
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
          out += u"\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += u'"';
}

void appendField(std::u16string& out, std::u16string_view name, std::u16string_view value) {
  out += u'"';
  out += name;
  out += u"\":";
  appendJson(out, value);
}

std::u16string fromUtf8(std::string_view s) { return Utf8ToUtf16(s).value_or(u"?"); }

// The word entries of the last conversion, as the command line's --json gives
// them: [{word, reading, kana, ipa, changes: [{title, help}]}].
void appendWords(std::u16string& out, const std::u16string& ipa, const std::u16string& kana) {
  out += u"\"words\":[";
  bool firstWord = true;
  for (const WordEntry& w : LastWordEntries(ipa, kana)) {
    if (!firstWord) out += u',';
    firstWord = false;
    out += u'{';
    appendField(out, u"word", w.word);
    out += u',';
    appendField(out, u"reading", w.reading);
    out += u',';
    appendField(out, u"kana", w.kana);
    out += u',';
    appendField(out, u"ipa", w.ipa);
    out += u",\"changes\":[";
    bool firstChange = true;
    for (const WordChange& c : w.changes) {
      if (!firstChange) out += u',';
      firstChange = false;
      out += u'{';
      appendField(out, u"title", c.title);
      out += u',';
      appendField(out, u"help", c.help);
      out += u'}';
    }
    out += u"]}";
  }
  out += u']';
}

}  // namespace

extern "C" {

// Start values of the options and the folder of the word lists.
EMSCRIPTEN_KEEPALIVE void sorimal_init(const char* tableFolder) {
  InitEngine();
  SetTableFolder(tableFolder);
  SetTableSnapshot(true);
  std::error_code ec;
  std::filesystem::create_directories("/report", ec);
  WorkHTMLFile = "/report/StepFile.html";
}

EMSCRIPTEN_KEEPALIVE void sorimal_set_table_folder(const char* folder) {
  SetTableFolder(folder);
  ClearTableCache();
}

// The page writes the list files itself and says so here; until then a list
// once read is not looked at again (a file check at every conversion would
// cost more than the conversion).
EMSCRIPTEN_KEEPALIVE void sorimal_lists_changed() { ClearTableCache(); }

// Sets one option by name; 0 when the name is unknown.
EMSCRIPTEN_KEEPALIVE int sorimal_set_option(const char* name, int on) {
  for (const auto& o : kOptions)
    if (o.name == name) {
      *o.flag = on != 0;
      return 1;
    }
  return 0;
}

// Converts `units` UTF-16 code units at `text`. genBun: prepare the input
// first (the convert button) or take it as the user spaced it (変換2).
// Returns the JSON result {mid, reading, ipa, kana, words}, with withSteps also
// steps: [{slot, title, changed, text}], or {error} when a word list stops
// the conversion; its length in code units is sorimal_result_units().
EMSCRIPTEN_KEEPALIVE const char16_t* sorimal_convert(const char16_t* text, int units, int genBun, int withSteps) {
  gResult.clear();
  try {
    const std::u16string input(text, static_cast<size_t>(units));
    std::u16string mid, reading, ipa, kana;
    GenBunFlg = genBun != 0;
    GetPronun(GenBunFlg, input, mid, reading, ipa, kana);
    GloSorih = reading;
    GloIpa = ipa;
    GloKana = kana;
    gResult = u"{";
    appendField(gResult, u"mid", VsRestore(mid));
    gResult += u',';
    appendField(gResult, u"reading", reading);
    gResult += u',';
    appendField(gResult, u"ipa", ipa);
    gResult += u',';
    appendField(gResult, u"kana", kana);
    gResult += u',';
    appendWords(gResult, ipa, kana);
    if (withSteps) {
      gResult += u",\"steps\":[";
      for (int k = 0; k < kStepCount; ++k) {
        if (k) gResult += u',';
        gResult += u"{\"slot\":" + fromUtf8(std::to_string(k)) + u',';
        appendField(gResult, u"title", StepName[k]);
        gResult += StepFlg[k] ? u",\"changed\":true," : u",\"changed\":false,";
        // As the command line gives them: plain text, and for the voicing step
        // the reading with its voiced consonants as positions in it (the report
        // marks them in red).
        if (k != kVoicingSlot) {
          appendField(gResult, u"text", StepText(k));
        } else {
          appendField(gResult, u"text", StepText(kReadingSlot));
          gResult += u",\"voiced\":[";
          bool first = true;
          ForEachVoicedPosition([&](size_t cp) {
            if (!first) gResult += u',';
            gResult += fromUtf8(std::to_string(cp));
            first = false;
          });
          gResult += u']';
        }
        gResult += u'}';
      }
      gResult += u']';
    }
    gResult += u'}';
  } catch (const std::exception& e) {
    gResult = u"{";
    appendField(gResult, u"error", fromUtf8(e.what()));
    gResult += u'}';
  }
  return gResult.data();
}

// Writes the step-by-step report of the last conversion to its file in the
// module's file system; returns 1, or 0 when it could not be written.
EMSCRIPTEN_KEEPALIVE int sorimal_write_report() {
  try {
    MakeWorkFile(GloIpa, GloKana);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

EMSCRIPTEN_KEEPALIVE int sorimal_result_units() { return static_cast<int>(gResult.size()); }

}  // extern "C"
