// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_GekionHPat(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_GekionHDoublePat(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_GekionHFst(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
