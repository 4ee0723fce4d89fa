#pragma once

#include "vcl/Form.h"
#include "vcl/Image.h"

// Shows one screenshot at its actual size; hidden until a file is viewed.
class TImgViewer : public vcl::TForm {
 public:
  TImgViewer();
  ~TImgViewer() override;

  vcl::TImage Img{{Handle(), 0, 0, 0, 0}, true};
};

extern TImgViewer* ImgViewer;
