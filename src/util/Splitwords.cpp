#include "util/Splitwords.h"

void SplitWords(const std::string& line, std::vector<std::string>& words, char separator) {
  words.clear();
  std::string word;
  for (const char c : line) {
    if (c == separator || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else if (c == '\0') {
      break;
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
}
