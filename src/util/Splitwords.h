#pragma once

#include <string>
#include <vector>

// Replaces words with the non-empty pieces of line cut at separator. Line breaks (CR, LF, CR LF)
// cut as well, a NUL character ends the text, and the pieces keep any blanks around them.
// "\tEHAM\t\t52.3\t" cut at tabs gives "EHAM" and "52.3".
void SplitWords(const std::string& line, std::vector<std::string>& words, char separator);
