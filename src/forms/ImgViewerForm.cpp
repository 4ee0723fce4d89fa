#include "forms/ImgViewerForm.h"

TImgViewer* ImgViewer = nullptr;

TImgViewer::TImgViewer()
    : vcl::TForm({.className = "TImgViewer",
                  .caption = "Actual size image - click to close",
                  .clientWidth = 320,
                  .clientHeight = 240,
                  .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU}) {}

TImgViewer::~TImgViewer() {
  if (ImgViewer == this) ImgViewer = nullptr;
}
