// Writes the seed corpus of the JPEG loader fuzzer: one small file for each kind of JPEG the
// reader may meet (sampling, greyscale, CMYK and YCCK, progressive, arithmetic, restarts,
// markers, odd sizes, a file cut short); and, given a second folder, the seeds of the in-memory
// reader's fuzzer: small files coded as SaveToJpgFile codes them in bands (a restart marker after
// each row of MCUs), which that reader decodes in bands.
//   make_jpeg_seeds <folder> [banded-folder]
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "background/WorkerPool.h"
#include "imaging/Jpegvclglue.h"
#include "pictures/DesktopImage.h"

namespace fs = std::filesystem;

namespace {

enum class Input { Colour, Grey, Cmyk };

struct Seed {
  const char* name;
  int width, height;
  Input input;
  std::function<void(jpeg_compress_struct&)> setUp;
};

void SetSampling(jpeg_compress_struct& info, int h, int v) {
  info.comp_info[0].h_samp_factor = h;
  info.comp_info[0].v_samp_factor = v;
}

std::vector<JSAMPLE> Row(const vcl::TBitmap& picture, int y, Input input) {
  const std::uint8_t* bgr = picture.ScanLine(y);
  std::vector<JSAMPLE> row;
  for (int x = 0; x < picture.Width(); ++x, bgr += 3) {
    switch (input) {
      case Input::Colour:
        row.insert(row.end(), bgr, bgr + 3);
        break;
      case Input::Grey:
        row.push_back(static_cast<JSAMPLE>((bgr[0] + 6 * bgr[1] + 3 * bgr[2]) / 10));
        break;
      case Input::Cmyk:  // inverted inks, as Adobe's files store them
        row.insert(row.end(), {bgr[2], bgr[1], bgr[0], 255});
        break;
    }
  }
  return row;
}

std::vector<unsigned char> Encode(const Seed& seed) {
  const vcl::TBitmap picture = testsupport::MakeDesktopImage(seed.width, seed.height, 7);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(seed.width);
  info.image_height = static_cast<JDIMENSION>(seed.height);
  info.input_components = seed.input == Input::Colour ? 3 : seed.input == Input::Grey ? 1 : 4;
  info.in_color_space = seed.input == Input::Colour ? JCS_EXT_BGR
                        : seed.input == Input::Grey ? JCS_GRAYSCALE
                                                    : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  if (seed.setUp) seed.setUp(info);
  jpeg_start_compress(&info, TRUE);
  const char comment[] = "Glimpso seed";
  jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment), sizeof comment - 1);
  for (int y = 0; y < seed.height; ++y) {
    std::vector<JSAMPLE> row = Row(picture, y, seed.input);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<unsigned char> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_jpeg_seeds <folder> [banded-folder]\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder);

  const Seed seeds[] = {
      {"baseline-420", 48, 32, Input::Colour, nullptr},
      {"baseline-444-q95", 40, 24, Input::Colour,
       [](jpeg_compress_struct& i) {
         SetSampling(i, 1, 1);
         jpeg_set_quality(&i, 95, TRUE);
       }},
      {"baseline-422", 40, 24, Input::Colour, [](jpeg_compress_struct& i) { SetSampling(i, 2, 1); }},
      {"baseline-440", 40, 24, Input::Colour, [](jpeg_compress_struct& i) { SetSampling(i, 1, 2); }},
      {"baseline-411", 40, 24, Input::Colour, [](jpeg_compress_struct& i) { SetSampling(i, 4, 1); }},
      {"odd-size-17x9", 17, 9, Input::Colour, nullptr},
      {"one-pixel", 1, 1, Input::Colour, nullptr},
      {"tall-3x40", 3, 40, Input::Colour, nullptr},
      {"quality-1", 32, 16, Input::Colour, [](jpeg_compress_struct& i) { jpeg_set_quality(&i, 1, TRUE); }},
      {"quality-100", 24, 16, Input::Colour,
       [](jpeg_compress_struct& i) { jpeg_set_quality(&i, 100, TRUE); }},
      {"optimized-huffman", 32, 24, Input::Colour, [](jpeg_compress_struct& i) { i.optimize_coding = TRUE; }},
      {"restart-every-row", 32, 24, Input::Colour, [](jpeg_compress_struct& i) { i.restart_in_rows = 1; }},
      {"progressive", 48, 32, Input::Colour, [](jpeg_compress_struct& i) { jpeg_simple_progression(&i); }},
      {"arithmetic", 32, 24, Input::Colour, [](jpeg_compress_struct& i) { i.arith_code = TRUE; }},
      {"arithmetic-progressive", 32, 24, Input::Colour,
       [](jpeg_compress_struct& i) {
         i.arith_code = TRUE;
         jpeg_simple_progression(&i);
       }},
      {"rgb-colour-space", 24, 16, Input::Colour,
       [](jpeg_compress_struct& i) { jpeg_set_colorspace(&i, JCS_RGB); }},
      {"no-jfif-header", 24, 16, Input::Colour, [](jpeg_compress_struct& i) { i.write_JFIF_header = FALSE; }},
      {"grey", 32, 24, Input::Grey, nullptr},
      {"grey-progressive", 32, 24, Input::Grey, [](jpeg_compress_struct& i) { jpeg_simple_progression(&i); }},
      {"cmyk", 24, 16, Input::Cmyk, nullptr},
      {"ycck", 24, 16, Input::Cmyk, [](jpeg_compress_struct& i) { jpeg_set_colorspace(&i, JCS_YCCK); }},
  };
  std::size_t total = 0;
  auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen((folder / (name + ".jpg")).string().c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      std::fprintf(stderr, "make_jpeg_seeds: cannot write %s\n", name.c_str());
      std::exit(1);
    }
    std::fclose(file);
    total += bytes.size();
  };
  for (const Seed& seed : seeds) {
    const std::vector<unsigned char> bytes = Encode(seed);
    write(seed.name, bytes);
    if (std::string(seed.name) == "baseline-420")
      write("cut-short", std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  }
  std::printf("make_jpeg_seeds: %zu files, %zu bytes in %s\n", std::size(seeds) + 1, total,
              folder.string().c_str());
  if (argc == 3) {
    // Pictures coded as the writer codes them in bands, a restart marker after each row of MCUs,
    // at least eight rows: small, and at low qualities, so that the fuzz build, which bands
    // pictures from 4,096 pixels, decodes each in well under a millisecond.
    const fs::path banded = argv[2];
    fs::create_directories(banded);
    const auto restartEveryRow = [](int quality, int h, int v) {
      return [=](jpeg_compress_struct& i) {
        SetSampling(i, h, v);
        jpeg_set_quality(&i, quality, TRUE);
        i.restart_in_rows = 1;
      };
    };
    const Seed files[] = {{"banded-64x128-420-q10", 64, 128, Input::Colour, restartEveryRow(10, 2, 2)},
                          {"banded-128x64-444-q5", 128, 64, Input::Colour, restartEveryRow(5, 1, 1)},
                          {"banded-96x160-422-q20", 96, 160, Input::Colour, restartEveryRow(20, 2, 1)}};
    for (const Seed& seed : files) {
      const std::vector<unsigned char> bytes = Encode(seed);
      std::FILE* file = std::fopen((banded / (std::string(seed.name) + ".jpg")).string().c_str(), "wb");
      if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "make_jpeg_seeds: cannot write %s\n", seed.name);
        std::exit(1);
      }
      std::fclose(file);
    }
    std::printf("make_jpeg_seeds: %zu files in %s\n", std::size(files), banded.string().c_str());
  }
  return 0;
}
