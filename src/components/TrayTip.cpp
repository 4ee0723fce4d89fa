#include "components/TrayTip.h"

#include "base/Utf16.h"

std::u16string FitTrayText(std::string_view text, std::size_t maxUnits) {
  std::u16string fitted = Utf8ToUtf16(text);
  if (fitted.size() <= maxUnits) return fitted;
  constexpr std::u16string_view ellipsis = u"...";
  std::size_t keep = maxUnits > ellipsis.size() ? maxUnits - ellipsis.size() : 0;
  if (keep > 0 && IsHighSurrogate(fitted[keep - 1])) --keep;
  fitted.resize(keep);
  fitted += ellipsis.substr(0, maxUnits - keep);
  return fitted;
}

std::u16string TrayTipText(std::string_view hint) {
  return FitTrayText(hint, kTrayTipMaxUnits);
}
