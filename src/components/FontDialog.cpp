#include "components/FontDialog.h"

#include <commdlg.h>

#include "vcl/Handles.h"
#include "vcl/WideText.h"

bool TFontDialog::Execute(HWND owner) {
  vcl::ScreenDc screen;
  LOGFONTW font{};
  font.lfHeight = -MulDiv(Points, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, vcl::ToWide(Face).c_str(), LF_FACESIZE);

  CHOOSEFONTW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = owner;
  choose.lpLogFont = &font;
  choose.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE;
  choose.rgbColors = Colour;
  choose.nSizeMin = 6;
  choose.nSizeMax = 200;
  if (!ChooseFontW(&choose)) return false;
  Face = vcl::FromWide(font.lfFaceName);
  Points = choose.iPointSize > 0 ? (choose.iPointSize + 5) / 10 : Points;
  Colour = choose.rgbColors;
  return true;
}
