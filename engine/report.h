// The sound-change report: an HTML page of every step that changed the text.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sorimal {

// The report file (SysFolder/StepFile.html), set at start-up.
extern std::filesystem::path WorkHTMLFile;

// The maker's web site, the link behind the logo at the top of the report.
extern std::u16string MakerSiteURL;

// The folder of the style sheet, the logo and the help pages the report links
// to. Empty (the window's case): they lie beside the page and are named
// relatively. Otherwise the links are absolute file addresses into this
// folder, so that a page written anywhere finds them.
extern std::filesystem::path ReportAssetFolder;

// Writes the report of the last conversion (the step trace) to WorkHTMLFile,
// with the IPA and kana of that conversion. Throws TableError when the file
// cannot be written.
void MakeWorkFile(const std::u16string& pron, const std::u16string& kana);

// The table of the words of the last conversion, as the report shows it
// before the steps, written a piece at a time (lines end in CR LF); at most
// maxWords rows, and then a row that says the rest were left out. Nothing for
// a text with no word.
void WriteWordTable(const std::u16string& pron, const std::u16string& kana,
                    const std::function<void(std::u16string_view)>& put, size_t maxWords = size_t(-1));

// s1 with the characters that differ from s0 highlighted (texts of unequal
// length are not compared); every character of s1 is HTML-escaped.
std::u16string getRefNumDef(const std::u16string& s0, const std::u16string& s1);

// s1 with the characters whose voicing digit is "2" highlighted; every
// character of s1 is HTML-escaped.
std::u16string getRefNumUsei(const std::u16string& s1, const std::u16string& Useistr);

// The help page and anchor of step slot n, in double quotes, for an href.
std::u16string GetLinkDest(int n);

// The same without quotes and without the asset folder: "nouonka.html#rule35",
// the help link of a word entry's change.
std::u16string HelpLink(int n);

}  // namespace sorimal
