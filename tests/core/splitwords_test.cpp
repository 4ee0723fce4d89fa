#include "util/Splitwords.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct SplitCase {
  std::string line;
  char separator;
  std::vector<std::string> words;
};

void PrintTo(const SplitCase& split, std::ostream* out) {
  *out << '"';
  for (const char c : split.line) {
    if (c == '\t')
      *out << "\\t";
    else if (c == '\r')
      *out << "\\r";
    else if (c == '\n')
      *out << "\\n";
    else if (c == '\0')
      *out << "\\0";
    else
      *out << c;
  }
  *out << "\" at " << static_cast<int>(split.separator);
}

class SplitWordsCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWordsCases, GivesTheNonEmptyPiecesInOrder) {
  std::vector<std::string> words{"left over"};
  SplitWords(GetParam().line, words, GetParam().separator);
  EXPECT_EQ(words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    SplitWords, SplitWordsCases,
    testing::Values(
        SplitCase{
            "EHAM\t52.308052\t004.764167\tSchiphol", '\t', {"EHAM", "52.308052", "004.764167", "Schiphol"}},
        SplitCase{"EHAM\t\t52.3", '\t', {"EHAM", "52.3"}},                      // runs count as one
        SplitCase{"\tMMGU\t20.5\t-103.3\t", '\t', {"MMGU", "20.5", "-103.3"}},  // ends cut nothing
        SplitCase{" Kennedy Intl \t x", '\t', {" Kennedy Intl ", " x"}},        // no trimming
        SplitCase{"a\rb\nc\r\nd\n\re", '\t', {"a", "b", "c", "d", "e"}},        // line breaks cut too
        SplitCase{"a\tb\0c\td"s, '\t', {"a", "b"}},                             // NUL ends the text
        SplitCase{"a\0b\0c"s, '\0', {"a", "b", "c"}},                           // unless it is the separator
        SplitCase{"a,b,,c\td", ',', {"a", "b", "c\td"}}, SplitCase{"", '\t', {}},
        SplitCase{"\t\t\r\n", '\t', {}}));

}  // namespace
