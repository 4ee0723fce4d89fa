#pragma once

#include <string>

#include "capture/CaptureSettings.h"
#include "vcl/Handles.h"

// The font of a text style, kept while the style's face and size stay the same, with the size of
// the text it measured last. Making the font ready to draw costs more than drawing with it, and
// the overlay text stays the same from one capture to the next.
class StyledFont {
 public:
  HFONT Font(const TextStyle& style);
  SIZE Measure(const std::string& text, const TextStyle& style);

 private:
  vcl::UniqueFont font_;
  std::string face_;
  int points_ = 0;
  bool measured_ = false;
  std::string text_;
  SIZE extent_{};
};
