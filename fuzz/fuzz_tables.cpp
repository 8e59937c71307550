// The word-list reader on arbitrary bytes: decoding, line and field splitting,
// and row selection.
#include <string_view>

#include "fuzz_support.h"
#include "rule_tables.h"

using namespace sorimal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParsedTable t;
  t.lines = ParseTableText(DecodeTableBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  volatile size_t n = t.rows(3).size() + t.rows(2, {u"1", u"2"}).size();
  (void)n;
  return 0;
}
