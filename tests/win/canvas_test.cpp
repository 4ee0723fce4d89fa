#include "vcl/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/Bitmap.h"

namespace {

// A grey picture with the text drawn on it through a canvas over the given area.
vcl::TBitmap Drawn(RECT area, HFONT font, vcl::CanvasMemory* memory) {
  vcl::TBitmap picture(200, 60);
  for (int y = 0; y < picture.Height(); ++y) std::memset(picture.ScanLine(y), 0x80, picture.RowBytes());
  auto draw = [&](vcl::TCanvas& canvas) {
    canvas.SetFont(font);
    canvas.SetBrushClear(true);
    canvas.SetFontColor(RGB(255, 192, 0));
    canvas.TextOutAt(10, 10, "Glimpso 123");
    canvas.Commit();
  };
  if (memory) {
    vcl::TCanvas canvas(picture, area, *memory);
    draw(canvas);
  } else {
    vcl::TCanvas canvas(picture, area);
    draw(canvas);
  }
  return picture;
}

bool SamePixels(const vcl::TBitmap& a, const vcl::TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), 3 * static_cast<std::size_t>(a.Width())) != 0) return false;
  return true;
}

}  // namespace

// Memory kept from one drawing to the next, grown and then used for a smaller area, draws what a
// canvas of its own draws, and only inside the area.
TEST(TCanvas, KeptMemoryDrawsWhatFreshMemoryDraws) {
  const vcl::UniqueFont font = vcl::CreatePointFont("Arial", 16);
  vcl::CanvasMemory memory;
  const RECT areas[] = {{0, 0, 120, 40}, {0, 0, 200, 60}, {5, 5, 60, 30}, {-10, -10, 300, 100}};
  for (const RECT& area : areas) {
    SCOPED_TRACE(testing::Message() << area.left << "," << area.top << " to " << area.right << ","
                                    << area.bottom);
    const vcl::TBitmap fresh = Drawn(area, font.get(), nullptr);
    EXPECT_TRUE(SamePixels(Drawn(area, font.get(), &memory), fresh));
  }
  // Outside a small area nothing changes.
  const vcl::TBitmap small = Drawn({5, 5, 60, 30}, font.get(), &memory);
  for (int y = 0; y < small.Height(); ++y)
    for (int x = 0; x < small.Width(); ++x)
      if (x < 5 || x >= 60 || y < 5 || y >= 30) ASSERT_EQ(small.ScanLine(y)[3 * x], 0x80) << x << "," << y;
}
