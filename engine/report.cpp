#include "report.h"

namespace sorimal {

std::filesystem::path WorkHTMLFile;

// PLACEHOLDER until the report is written.
void MakeWorkFile(const std::u16string&, const std::u16string&) {}

namespace {
void appendEscaped(std::u16string& out, char16_t c) {
  switch (c) {
    case u'&': out += u"&amp;"; break;
    case u'<': out += u"&lt;"; break;
    case u'>': out += u"&gt;"; break;
    case u'"': out += u"&quot;"; break;
    default: out.push_back(c);
  }
}
}  // namespace

// A run of voiced syllables is opened with a red span before its first
// syllable and closed before the first syllable after it; a run reaching the
// end of the text stays open (the paragraph closes it).
std::u16string getRefNumUsei(const std::u16string& s1, const std::u16string& Useistr) {
  std::u16string out;
  bool open = false;
  for (size_t k = 0; k < s1.size(); ++k) {
    const bool voiced = k < Useistr.size() && Useistr[k] == u'2';
    if (voiced && !open) out += u"<span class=\"red\">";
    if (!voiced && open) out += u"</span>";
    open = voiced;
    appendEscaped(out, s1[k]);
  }
  return out;
}

}  // namespace sorimal
