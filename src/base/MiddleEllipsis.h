#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vcl {

// The text shortened in the middle to fit a width, as Explorer shortens a path: "..." takes the
// place of the characters just before the last backslash, so that the start of the text and the
// file name after that backslash stay; when the name alone is too wide, it loses its start too.
// A text without a backslash loses its middle. The cuts fall between whole characters (UTF-8).
// The text as it is when it fits, "..." when nothing else does. widthOf measures a text.
std::string MiddleEllipsis(const std::string& text, int maxWidth,
                           const std::function<int(std::string_view)>& widthOf);

}  // namespace vcl
