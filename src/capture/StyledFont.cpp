#include "capture/StyledFont.h"

#include "vcl/Canvas.h"

HFONT StyledFont::Font(const TextStyle& style) {
  if (!font_ || style.face != face_ || style.points != points_) {
    font_ = vcl::CreatePointFont(style.face, style.points);
    face_ = style.face;
    points_ = style.points;
    measured_ = false;
  }
  return font_.get();
}

SIZE StyledFont::Measure(const std::string& text, const TextStyle& style) {
  const HFONT font = Font(style);
  if (!measured_ || text != text_) {
    extent_ = vcl::TextExtent(font, text);
    text_ = text;
    measured_ = true;
  }
  return extent_;
}
