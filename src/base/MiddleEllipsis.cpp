#include "base/MiddleEllipsis.h"

#include <cstddef>

namespace vcl {

namespace {

bool StartsCharacter(const std::string& text, std::size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

std::size_t CharacterBefore(const std::string& text, std::size_t at) {
  do --at;
  while (at > 0 && !StartsCharacter(text, at));
  return at;
}

std::size_t CharacterAfter(const std::string& text, std::size_t at) {
  do ++at;
  while (at < text.size() && !StartsCharacter(text, at));
  return at;
}

}  // namespace

std::string MiddleEllipsis(const std::string& text, int maxWidth,
                           const std::function<int(std::string_view)>& widthOf) {
  if (widthOf(text) <= maxWidth) return text;
  // The characters in [cutFrom, cutTo) give way to the ellipsis.
  const std::size_t backslash = text.rfind('\\');
  const bool path = backslash != std::string::npos;
  std::size_t cutFrom = path ? backslash : text.size() / 2;
  while (!StartsCharacter(text, cutFrom)) --cutFrom;
  std::size_t cutTo = cutFrom;
  const auto shortened = [&] { return text.substr(0, cutFrom) + "..." + text.substr(cutTo); };
  bool fromLeft = true;
  while (cutFrom > 0 || cutTo < text.size()) {
    // A path gives up its folders first and its name last; other text loses both sides of its
    // middle in turn.
    const bool left = cutFrom > 0 && (path || fromLeft || cutTo == text.size());
    if (left)
      cutFrom = CharacterBefore(text, cutFrom);
    else
      cutTo = CharacterAfter(text, cutTo);
    fromLeft = !left;
    const std::string candidate = shortened();
    if (widthOf(candidate) <= maxWidth) return candidate;
  }
  return "...";
}

}  // namespace vcl
