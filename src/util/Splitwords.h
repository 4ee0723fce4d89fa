#pragma once

#include <string>
#include <string_view>
#include <vector>

// The word-splitting rules of the program: text is cut into words at a separator character,
// and line breaks (CR, LF) cut as well; empty pieces are dropped, a NUL character ends the text
// (unless it is the separator), and the pieces keep any blanks around them. "\tEHAM\t\t52.3\t" cut at tabs
// gives "EHAM" and "52.3".

inline bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// Calls onWord(std::string_view) for each word of text, in order, without copying.
template <typename OnWord>
void ForEachWord(std::string_view text, char separator, OnWord&& onWord) {
  if (separator != '\0') text = text.substr(0, text.find('\0'));
  const char* p = text.data();
  const char* const end = p + text.size();
  // The first test lets printable characters through quickly.
  const auto isCut = [separator](char c) {
    return c == separator || (static_cast<unsigned char>(c) <= '\r' && IsLineBreak(c));
  };
  while (p < end) {
    while (p < end && isCut(*p)) ++p;
    const char* const word = p;
    while (p < end && !isCut(*p)) ++p;
    if (p > word) onWord(std::string_view(word, static_cast<std::size_t>(p - word)));
  }
}

// Replaces words with the words of line.
void SplitWords(const std::string& line, std::vector<std::string>& words, char separator);
