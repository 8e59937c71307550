// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_Renon27InVo(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_Renon27(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_Renon7Word(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_Renon7(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
