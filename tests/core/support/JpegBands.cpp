#include "core/support/JpegBands.h"

#include "pictures/PlainJpeg.h"

using vcl::TBitmap;

namespace testsupport {

Bytes PlainEncode(TBitmap& bitmap, int quality, const std::function<void(jpeg_compress_struct&)>& more) {
  return PlainJpeg(bitmap, quality, more);
}

Picture PlainDecode(const Bytes& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  Picture picture{info.output_width, info.output_height, {}};
  picture.pixels.resize(std::size_t{picture.width} * 3 * picture.height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.pixels.data() + std::size_t{picture.width} * 3 * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

Picture PictureOf(const TBitmap& bitmap) {
  Picture picture{static_cast<unsigned>(bitmap.Width()), static_cast<unsigned>(bitmap.Height()), {}};
  for (int y = 0; y < bitmap.Height(); ++y)
    picture.pixels.insert(picture.pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + 3 * bitmap.Width());
  return picture;
}

testing::AssertionResult Same(const Picture& expected, const Picture& actual) {
  if (expected == actual) return testing::AssertionSuccess();
  if (expected.width != actual.width || expected.height != actual.height)
    return testing::AssertionFailure() << actual.width << " x " << actual.height << " instead of "
                                       << expected.width << " x " << expected.height;
  std::size_t at = 0;
  while (expected.pixels[at] == actual.pixels[at]) ++at;
  const std::size_t row = at / (3 * std::size_t{expected.width});
  return testing::AssertionFailure() << "first difference in row " << row << ", column "
                                     << at % (3 * std::size_t{expected.width}) / 3;
}

}  // namespace testsupport
