#include "util/Splitwords.h"

void SplitWords(const std::string& line, std::vector<std::string>& words, char separator) {
  words.clear();
  ForEachWord(line, separator, [&](std::string_view word) { words.emplace_back(word); });
}
