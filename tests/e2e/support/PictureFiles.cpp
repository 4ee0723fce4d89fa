#include "e2e/support/PictureFiles.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace e2e {

void WriteBmpFile(const std::string& path, const vcl::TBitmap& picture) {
  const int rowBytes = (picture.Width() * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = picture.Width();
  info.biHeight = picture.Height();
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = rowBytes * picture.Height();
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + path);
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info, sizeof info, 1, out);
  std::vector<unsigned char> row(rowBytes, 0);
  for (int y = picture.Height() - 1; y >= 0; --y) {
    std::copy_n(picture.ScanLine(y), picture.Width() * 3, row.begin());
    std::fwrite(row.data(), 1, row.size(), out);
  }
  std::fclose(out);
}

int CountAmberPixels(const vcl::TBitmap& picture, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, picture.Height()); ++y)
    for (int x = std::max(left, 0); x < std::min(right, picture.Width()); ++x) {
      const unsigned char* p = picture.ScanLine(y) + 3 * x;  // blue, green, red
      if (p[2] > 200 && p[1] > 150 && p[1] < 230 && p[0] < 90) ++count;
    }
  return count;
}

}  // namespace e2e
