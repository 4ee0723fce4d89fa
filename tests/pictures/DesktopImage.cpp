#include "pictures/DesktopImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace testsupport {
namespace {

using vcl::TBitmap;

// splitmix64: small, fast and the same everywhere (the standard distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A value in [low, high].
  int Between(int low, int high) {
    return high <= low ? low : low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

struct Colour {
  int blue, green, red;
};

struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
};

std::uint8_t Clamp(int v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

class Painter {
 public:
  Painter(TBitmap& bitmap, Random& random) : bitmap_(bitmap), random_(random) {}

  void Fill(Rect r, Colour c) {
    Clip(r);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) Put(x, y, c);
  }

  void Frame(Rect r, Colour c) {
    Fill({r.left, r.top, r.right, r.top + 1}, c);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, c);
    Fill({r.left, r.top, r.left + 1, r.bottom}, c);
    Fill({r.right - 1, r.top, r.right, r.bottom}, c);
  }

  void HorizontalGradient(Rect r, Colour from, Colour to) {
    Clip(r);
    const int span = std::max(1, r.right - r.left - 1);
    for (int x = r.left; x < r.right; ++x) {
      const int t = x - r.left;
      const Colour c{from.blue + (to.blue - from.blue) * t / span,
                     from.green + (to.green - from.green) * t / span,
                     from.red + (to.red - from.red) * t / span};
      for (int y = r.top; y < r.bottom; ++y) Put(x, y, c);
    }
  }

  // Smooth shapes from a few low-frequency waves, with a little grain: a photograph or wallpaper.
  void Photo(Rect r) {
    Clip(r);
    if (r.right <= r.left || r.bottom <= r.top) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::array<std::vector<int>, 3> across, down, diagonal;
    for (int c = 0; c < 3; ++c) {
      const double base = random_.Between(40, 200);
      const double fx = random_.Between(1, 5) * 6.2832 / w, fy = random_.Between(1, 4) * 6.2832 / h;
      const double fd = random_.Between(2, 9) * 6.2832 / (w + h);
      const double px = random_.Between(0, 628) / 100.0, py = random_.Between(0, 628) / 100.0;
      for (int x = 0; x < w; ++x) across[c].push_back(static_cast<int>(base + 35 * std::sin(fx * x + px)));
      for (int y = 0; y < h; ++y) down[c].push_back(static_cast<int>(30 * std::sin(fy * y + py)));
      for (int d = 0; d < w + h; ++d) diagonal[c].push_back(static_cast<int>(20 * std::sin(fd * d)));
    }
    for (int y = 0; y < h; ++y) {
      std::uint8_t* p = bitmap_.ScanLine(r.top + y) + 3 * r.left;
      std::uint64_t grain = random_.Next();
      for (int x = 0; x < w; ++x, p += 3) {
        if ((x & 7) == 0) grain = random_.Next();
        const int noise = static_cast<int>((grain >> (8 * (x & 7))) & 15) - 8;
        for (int c = 0; c < 3; ++c) p[c] = Clamp(across[c][x] + down[c][y] + diagonal[c][x + y] + noise);
      }
    }
  }

  // Rows of glyph-like marks of 5 x 8 pixels, in words of varying length.
  void Text(Rect r, Colour ink, int lineHeight) {
    Clip(r);
    for (int y = r.top + 2; y + 9 < r.bottom; y += lineHeight) {
      const int lineEnd = r.left + (r.right - r.left) * random_.Between(40, 100) / 100;
      int x = r.left + 4;
      while (x + 6 < lineEnd) {
        const int letters = random_.Between(1, 9);
        for (int i = 0; i < letters && x + 6 < lineEnd; ++i, x += 6) Glyph(x, y, random_.Between(0, 63), ink);
        x += 5;
      }
    }
  }

 private:
  void Clip(Rect& r) const {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, bitmap_.Width());
    r.bottom = std::min(r.bottom, bitmap_.Height());
  }

  void Put(int x, int y, Colour c) {
    std::uint8_t* p = bitmap_.ScanLine(y) + 3 * x;
    p[0] = Clamp(c.blue);
    p[1] = Clamp(c.green);
    p[2] = Clamp(c.red);
  }

  void Glyph(int left, int top, int index, Colour ink) {
    // Each glyph is a fixed pattern of 40 bits derived from its index: stems and bars.
    Random shape(static_cast<std::uint64_t>(index) + 1000);
    const std::uint64_t bits = shape.Next();
    const bool stem = bits & 1, bar = bits & 2, ascender = bits & 4;
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 5; ++gx) {
        const bool on = (stem && gx == 0 && (ascender || gy >= 3)) ||
                        (bar && (gy == 3 || gy == 7) && gx < 4) ||
                        ((bits >> (8 + gy * 5 + gx)) & 1 && gy >= 3 && (bits >> 60) > 4);
        const int x = left + gx, y = top + gy;
        if (on && x < bitmap_.Width() && y < bitmap_.Height()) Put(x, y, ink);
      }
  }

  TBitmap& bitmap_;
  Random& random_;
};

void PaintWindow(Painter& painter, Random& random, Rect r) {
  const Colour frame{180, 180, 180}, dark{60, 60, 60}, white{250, 250, 250};
  painter.Fill(r, frame);
  painter.Frame(r, dark);
  const Rect title{r.left + 3, r.top + 3, r.right - 3, r.top + 25};
  painter.HorizontalGradient(title, {random.Between(120, 200), random.Between(40, 90), random.Between(0, 30)},
                             {240, 200, 160});
  painter.Text({title.left + 22, title.top + 5, title.right - 70, title.bottom}, white, 30);
  for (int i = 0; i < 3; ++i)  // the caption buttons
    painter.Fill({title.right - 22 * (i + 1), title.top + 3, title.right - 22 * i - 4, title.bottom - 3},
                 i == 0 ? Colour{40, 40, 200} : Colour{210, 210, 210});
  Rect client{r.left + 4, title.bottom + 2, r.right - 4, r.bottom - 4};
  if (client.bottom - client.top < 20) return;
  switch (random.Between(0, 3)) {
    case 0:  // picture viewer
      painter.Photo(client);
      break;
    case 1: {  // toolbar over a document
      const Rect toolbar{client.left, client.top, client.right, client.top + 28};
      painter.Fill(toolbar, {225, 225, 225});
      for (int x = toolbar.left + 4; x + 20 < toolbar.right && x < toolbar.left + 400; x += 26)
        painter.Fill({x, toolbar.top + 4, x + 20, toolbar.top + 24},
                     {random.Between(0, 255), random.Between(0, 255), random.Between(0, 255)});
      const Rect document{client.left, toolbar.bottom, client.right, client.bottom};
      painter.Fill(document, white);
      painter.Text(document, {30, 30, 30}, 14);
      break;
    }
    default:  // text editor or list
      painter.Fill(client, white);
      painter.Text(client, {random.Between(0, 80), random.Between(0, 80), random.Between(0, 80)}, 16);
      break;
  }
}

}  // namespace

vcl::TBitmap MakeDesktopImage(int width, int height, unsigned seed) {
  TBitmap bitmap(width, height, vcl::TPixelFormat::pf24bit);
  Random random(seed);
  Painter painter(bitmap, random);
  painter.Photo({0, 0, width, height});

  const int taskbarHeight = std::min(30, height / 8);
  const int windows = std::clamp(width * height / 400000, 2, 12);
  for (int i = 0; i < windows; ++i) {
    const int w = random.Between(std::max(2, width / 5), std::max(2, width * 3 / 5));
    const int h = random.Between(std::max(2, height / 5), std::max(2, height * 3 / 5));
    const int left = random.Between(-w / 8, width - w * 7 / 8);
    const int top = random.Between(0, std::max(0, height - taskbarHeight - h));
    PaintWindow(painter, random, {left, top, left + w, top + h});
  }

  const Rect taskbar{0, height - taskbarHeight, width, height};
  painter.HorizontalGradient(taskbar, {90, 50, 20}, {140, 90, 50});
  for (int x = 60, i = 0; x + 160 < width && i < 8; x += 170, ++i) {
    painter.Fill({x, taskbar.top + 3, x + 160, taskbar.bottom - 3}, {150, 110, 70});
    painter.Text({x + 24, taskbar.top + 8, x + 150, taskbar.bottom - 3}, {255, 255, 255}, 30);
  }
  return bitmap;
}

}  // namespace testsupport
