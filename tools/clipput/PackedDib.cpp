#include "clipput/PackedDib.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "base/Exception.h"

namespace {

std::uint32_t Rgb(const std::uint8_t* bgr) {
  return bgr[2] | bgr[1] << 8 | static_cast<std::uint32_t>(bgr[0]) << 16;
}

// The picture's colours in order of first appearance, as RGBQUADs.
std::vector<RGBQUAD> MakePalette(const vcl::TBitmap& picture, int bitsPerPixel) {
  std::vector<RGBQUAD> palette;
  std::vector<std::uint32_t> seen;
  const std::size_t capacity = std::size_t{1} << bitsPerPixel;
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* p = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, p += 3) {
      const std::uint32_t rgb = Rgb(p);
      bool known = false;
      for (std::uint32_t s : seen) known = known || s == rgb;
      if (known) continue;
      if (seen.size() == capacity)
        throw vcl::Exception("MakePackedDib: The picture has more than " + std::to_string(capacity) +
                             " colours, too many for " + std::to_string(bitsPerPixel) + " bits per pixel");
      seen.push_back(rgb);
      palette.push_back(RGBQUAD{p[0], p[1], p[2], 0});
    }
  }
  return palette;
}

std::uint8_t PaletteIndex(const std::vector<RGBQUAD>& palette, const std::uint8_t* bgr) {
  for (std::size_t i = 0; i < palette.size(); ++i)
    if (palette[i].rgbBlue == bgr[0] && palette[i].rgbGreen == bgr[1] && palette[i].rgbRed == bgr[2])
      return static_cast<std::uint8_t>(i);
  return 0;  // not reached: the palette was made from these pixels
}

void PutBits(std::uint8_t* row, int x, int bitsPerPixel, unsigned value) {
  const int bit = x * bitsPerPixel;  // the leftmost pixel is in the high bits of a byte
  row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bitsPerPixel - bit % 8));
}

void EncodeRow(const std::uint8_t* bgr, int width, const DibLayout& layout,
               const std::vector<RGBQUAD>& palette, std::uint8_t* out) {
  for (int x = 0; x < width; ++x, bgr += 3) {
    const unsigned b = bgr[0], g = bgr[1], r = bgr[2];
    switch (layout.bitsPerPixel) {
      case 1:
      case 4:
      case 8:
        PutBits(out, x, layout.bitsPerPixel, PaletteIndex(palette, bgr));
        break;
      case 16: {
        const unsigned v = layout.bitfields ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3   // 5-6-5
                                            : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;  // 5-5-5
        out[2 * x] = static_cast<std::uint8_t>(v);
        out[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        break;
      }
      case 24:
        std::memcpy(out + 3 * x, bgr, 3);
        break;
      case 32: {
        std::uint8_t* q = out + 4 * x;
        if (layout.bitfields) {
          q[0] = static_cast<std::uint8_t>(r), q[1] = static_cast<std::uint8_t>(g),
          q[2] = static_cast<std::uint8_t>(b);
        } else {
          std::memcpy(q, bgr, 3);
        }
        q[3] = 0;
        break;
      }
    }
  }
}

}  // namespace

std::vector<std::uint8_t> MakePackedDib(const vcl::TBitmap& picture, const DibLayout& layout) {
  const int bpp = layout.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    throw vcl::Exception("MakePackedDib: " + std::to_string(bpp) + " bits per pixel is not a DIB depth");
  if (picture.PixelFormat() != vcl::TPixelFormat::pf24bit)
    throw vcl::Exception("MakePackedDib: The picture must have 24 bits per pixel");
  const bool bitfields = layout.bitfields && (bpp == 16 || bpp == 32);

  const std::vector<RGBQUAD> palette = bpp <= 8 ? MakePalette(picture, bpp) : std::vector<RGBQUAD>{};
  std::vector<DWORD> masks;
  if (bitfields)
    masks =
        bpp == 16 ? std::vector<DWORD>{0xF800, 0x07E0, 0x001F} : std::vector<DWORD>{0xFF, 0xFF00, 0xFF0000};

  const int width = picture.Width(), height = picture.Height();
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  const std::size_t tableBytes = palette.size() * sizeof(RGBQUAD) + masks.size() * sizeof(DWORD);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = layout.topDown ? -height : height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bpp);
  header.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
  header.biSizeImage = static_cast<DWORD>(rowBytes * height);
  header.biClrUsed = static_cast<DWORD>(palette.size());

  std::vector<std::uint8_t> dib(sizeof header + tableBytes + rowBytes * height);
  std::uint8_t* at = dib.data();
  std::memcpy(at, &header, sizeof header);
  at += sizeof header;
  if (!masks.empty()) std::memcpy(at, masks.data(), masks.size() * sizeof(DWORD));
  if (!palette.empty()) std::memcpy(at, palette.data(), palette.size() * sizeof(RGBQUAD));
  at += tableBytes;
  for (int row = 0; row < height; ++row) {
    const int y = layout.topDown ? row : height - 1 - row;
    EncodeRow(picture.ScanLine(y), width, layout, palette, at + row * rowBytes);
  }
  return dib;
}
