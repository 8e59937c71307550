// PLACEHOLDER: returns its input unchanged until the rules are written.
#include "rules.h"

namespace sorimal {

bool func_NouonSetsubiji(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_NouonKanjigo(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_NouonRFrequent(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

bool func_NouonRFuture(const std::u16string& input, std::u16string& output) {
  output = input;
  return false;
}

}  // namespace sorimal
