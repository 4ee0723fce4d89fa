#include "components/TrayTip.h"

#include <gtest/gtest.h>

#include <string>

TEST(TrayTip, FitsTheShellsBufferAndEndsInDotsWhenCut) {
  struct Case {
    std::string hint;
    std::u16string tip;
  } cases[] = {
      {"", u""},
      {"Glimpso", u"Glimpso"},
      {std::string(63, 'x'), std::u16string(63, u'x')},           // just fits
      {std::string(64, 'x'), std::u16string(60, u'x') + u"..."},  // one too many
      {std::string(500, 'x'), std::u16string(60, u'x') + u"..."},
      {std::string(62, 'x') + "\xC3\xBC",
       std::u16string(62, u'x') + u"\u00FC"},  // counted in characters, not bytes
      // A pair that would straddle the cut is left out whole.
      {std::string(59, 'x') + "\xF0\x9F\x93\xB7" + "yyyy", std::u16string(59, u'x') + u"..."},
      {std::string(60, 'x') + "\xF0\x9F\x93\xB7", std::u16string(60, u'x') + u"\U0001F4F7"},
      {std::string(58, 'x') + "\xF0\x9F\x93\xB7" + "yyyy", std::u16string(58, u'x') + u"\U0001F4F7..."},
  };
  for (const Case& c : cases) {
    const std::u16string tip = TrayTipText(c.hint);
    EXPECT_EQ(tip, c.tip) << c.hint;
    EXPECT_LE(tip.size(), kTrayTipMaxUnits);
  }
}
