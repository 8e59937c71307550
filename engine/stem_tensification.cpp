// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_NouonNMGokan(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_NouonRpRTGokan(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
