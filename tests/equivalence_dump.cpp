// Writes the record that equivalence_test compares with:
//   equivalence_dump CORPUS SHIPPED_LISTS OUTPUT
// Run by scripts/expected.sh.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "driver.h"
#include "equivalence.h"

using namespace sorimal;

// Reads the corpus, converts it under each Config and writes one titled block per run to the
// output file. The "none" lists are a folder in the temporary directory, made before the runs and
// removed after them. Wrong usage returns 2 and an exception returns 1.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: equivalence_dump CORPUS SHIPPED_LISTS OUTPUT\n";
    return 2;
  }
  try {
    const auto lines = equivalence::ReadLines(argv[1]);
    const std::filesystem::path none = std::filesystem::temp_directory_path() / "sorimal-no-lists";
    std::filesystem::create_directories(none);
    InitEngine();
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << "# Every result of converting " << std::filesystem::path(argv[1]).filename().string()
        << " line by line, under each choice of word lists and options.\n"
        << "# Written by scripts/expected.sh; write it again when a word list or a rule changes on purpose.\n";
    std::vector<std::string> base;
    bool titles = false;
    for (const auto& c : equivalence::Configs()) {
      equivalence::Apply(c, argv[2], none);
      std::vector<std::string> kana;
      const auto record = equivalence::Record(lines, c.kanaOnly, true, &kana, c.kanaOnly ? &base : nullptr);
      // The titles have to precede the first "@ " line, since the reader takes whatever follows
      // such a line as part of a run.
      if (!titles) {
        for (const auto& t : equivalence::TitleLines()) out << t << '\n';
        titles = true;
      }
      out << "@ " << c.Name() << '\n';
      for (const auto& r : record) out << r << '\n';
      // Kana-only runs leave base alone, so all fifteen are stored against the full run that
      // opened their group, not against one another.
      if (!c.kanaOnly) base = std::move(kana);
    }
    std::filesystem::remove_all(none);
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "equivalence_dump: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
