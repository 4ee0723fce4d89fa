#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/Bitmap.h"
#include "clipput/ClipputOptions.h"

// What clipput puts, prepared once so that every repeat puts the same thing.
struct ClipboardData {
  UINT format = 0;                  // 0: nothing; the clipboard is only emptied
  std::vector<std::uint8_t> bytes;  // CF_TEXT, CF_DIB: the contents of the global memory block
  vcl::TBitmap picture;             // CF_BITMAP: the picture each fresh bitmap is made from
  bool asSection = false;           // CF_BITMAP: a DIB section instead of a screen-compatible bitmap
};

ClipboardData PrepareClipboardData(const ClipputOptions& options);

// Empties the clipboard and puts the data with `owner` as the clipboard owner. With a
// report stream, writes "set <n> <performance counter>" there, the counter taken right
// before SetClipboardData.
void PutOnClipboard(HWND owner, const ClipboardData& data, std::FILE* report, int n);
// The same on a clipboard this program holds open already.
void PutOnOpenClipboard(const ClipboardData& data, std::FILE* report, int n);
