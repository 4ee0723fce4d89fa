#include "components/FontDialog.h"

#include <commdlg.h>

#include "vcl/Canvas.h"
#include "vcl/WideText.h"

bool TFontDialog::Execute(HWND owner) {
  LOGFONTW font = vcl::PointFontDescription(Face, Points);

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
