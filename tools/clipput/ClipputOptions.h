#pragma once

#include <string>
#include <vector>

// What clipput was asked to put on the clipboard, and how often.
struct ClipputOptions {
  enum class Content { Text, Picture, BmpFile, Nothing };
  // How a picture goes onto the clipboard:
  //   Ddb     - CF_BITMAP, a bitmap compatible with the screen (as PrintScreen puts it);
  //   Dib     - CF_DIB, a packed DIB of the chosen depth; the system offers CF_BITMAP from it;
  //   Section - CF_BITMAP holding a DIB section (what a careless program puts).
  enum class Kind { Ddb, Dib, Section };

  Content content = Content::Nothing;
  std::string text;

  int width = 0, height = 0;
  std::string pattern = "test";  // "test" or "desktop"
  unsigned seed = 1;
  std::string bmpFile;

  Kind kind = Kind::Ddb;
  int bitsPerPixel = 24;   // Dib only: 1, 4, 8, 16, 24 or 32
  bool bitfields = false;  // Dib only, 16 and 32 bits: BI_BITFIELDS masks
  bool topDown = false;    // Dib only: negative height, top row first

  int repeat = 1;
  int intervalMs = 0;
  std::string stepEvent;  // before each put after the first, wait until this named event is set
  int holdMs = 0;         // after the last put, keep the clipboard open this long (a busy program)
  int swapWidth = 0, swapHeight = 0;  // at the end of the hold, put a picture of this size before closing
  bool report = false;                // print the performance counter right before each SetClipboardData
};

// Reads the command line (without the program name). Throws tools::UsageError("clipput: ...")
// for anything it does not understand.
ClipputOptions ParseClipputOptions(const std::vector<std::string>& args);

extern const char kClipputUsage[];
