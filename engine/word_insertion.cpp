// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_KoyuSusi(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_NInsert(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_NotRyuonNN(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_KoyuGosei(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
