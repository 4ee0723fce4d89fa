// Times TFiles on a folder of many snapshots against the bare file search it stands on, both
// reading the same folder in one run, repetitions alternating; then the page's preview of a
// 3840x2160 snapshot in a 600x450 area against a full decode followed by halving.
//   listbench [files] [repetitions]    (default 10000 and 15)
// Prints the fastest time of each and their ratios; the folder is removed afterwards.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/BenchSupport.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"
#include "pictures/DesktopImage.h"
#include "util/Files.h"
#include "vcl/ListBox.h"
#include "vcl/WideText.h"

namespace {

// The search alone: every entry visited, its name neither converted nor kept.
std::size_t BareSearch(const std::wstring& pattern) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::size_t count = 0;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return count;
}

std::vector<std::wstring> MakeSnapshots(const std::wstring& folder, int count) {
  std::vector<std::wstring> made;
  for (int i = 1; i <= count; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"\\Glimpso-2026-dec-%d-%05d.jpg", 1 + i % 28, i);
    made.push_back(folder + name);
    HANDLE file = CreateFileW(made.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "listbench: cannot create %s\n", vcl::FromWide(made.back()).c_str());
      std::exit(1);
    }
    CloseHandle(file);
  }
  return made;
}

// The preview against the full decode and halving, on a desktop-like 4K snapshot; the fastest
// repetition of each, alternating.
void TimePreview(const std::wstring& folder, int repetitions, double& preview, double& full) {
  const std::string snapshot = vcl::FromWide(folder) + "\\preview-3840.jpg";
  vcl::TBitmap desktop = testsupport::MakeDesktopImage(3840, 2160);
  SaveToJpgFile(desktop, snapshot, 90);
  constexpr int kAreaWidth = 600, kAreaHeight = 450;
  preview = full = 1e300;
  vcl::TBitmap shown;
  for (int r = 0; r < repetitions; ++r) {
    for (int which = 0; which < 2; ++which) {
      const double start = bench::NowMs();
      if ((which == 0) == (r % 2 == 0)) {
        LoadJpgPreview(shown, snapshot, kAreaWidth, kAreaHeight);
        preview = std::min(preview, bench::NowMs() - start);
      } else {
        LoadFromJpgFile(shown, snapshot);
        ShrinkToFit(shown, kAreaWidth, kAreaHeight);
        full = std::min(full, bench::NowMs() - start);
      }
    }
  }
  DeleteFileW(vcl::ToWide(snapshot).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 15;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"glimpso-listbench-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::vector<std::wstring> made = MakeSnapshots(folder, count);

  double listing = 1e300, bare = 1e300;
  std::size_t listed = 0, searched = 0;
  for (int r = 0; r < repetitions; ++r) {
    for (int which = 0; which < 2; ++which) {
      const bool listingFirst = r % 2 == 0;
      const double start = bench::NowMs();
      if ((which == 0) == listingFirst) {
        TFiles files;
        files.AddFiles(vcl::FromWide(folder), "*.jpg", false, false);
        listed = files.List.size();
        listing = std::min(listing, bench::NowMs() - start);
      } else {
        searched = BareSearch(folder + L"\\*.jpg");
        bare = std::min(bare, bench::NowMs() - start);
      }
    }
  }
  // What the "All snaps" page does when it is shown: the listing, then the list filled, on a
  // visible window, as the page has it.
  HWND page = CreateWindowExW(0, L"STATIC", L"listbench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  double pageMs = 1e300;
  int shown = 0;
  {
    vcl::TListBox list({page, 0, 0, 263, 440}, 18);
    for (int r = 0; r < repetitions; ++r) {
      const double start = bench::NowMs();
      TFiles files;
      files.AddFiles(vcl::FromWide(folder), "*.jpg", false, false);
      list.SetItems(files.List);
      UpdateWindow(list.Handle());
      pageMs = std::min(pageMs, bench::NowMs() - start);
      shown = list.Count();
    }
  }
  DestroyWindow(page);
  double preview = 0, full = 0;
  TimePreview(folder, repetitions, preview, full);
  for (const std::wstring& file : made) DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());

  if (listed != static_cast<std::size_t>(count) || searched != listed || shown != count) {
    std::fprintf(stderr, "listbench: listed %zu and searched %zu of %d files\n", listed, searched, count);
    return 1;
  }
  std::printf("files %d\nlisting_ms %.2f\nbare_search_ms %.2f\nratio %.2f\npage_ms %.2f\n", count, listing,
              bare, listing / bare, pageMs);
  std::printf("preview_ms %.2f\nfull_decode_ms %.2f\npreview_ratio %.2f\n", preview, full, preview / full);
  return 0;
}
