#include "components/TrayTip.h"

#include "vcl/Utf16.h"

std::u16string TrayTipText(std::string_view hint) {
  std::u16string tip = Utf8ToUtf16(hint);
  if (tip.size() <= kTrayTipMaxUnits) return tip;
  constexpr std::u16string_view ellipsis = u"...";
  std::size_t keep = kTrayTipMaxUnits - ellipsis.size();
  if (IsHighSurrogate(tip[keep - 1])) --keep;
  tip.resize(keep);
  tip += ellipsis;
  return tip;
}
