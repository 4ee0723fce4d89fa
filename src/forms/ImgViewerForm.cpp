#include "forms/ImgViewerForm.h"

TImgViewer* ImgViewer = nullptr;

namespace {

vcl::FormDesign ImgViewerDesign() {
  vcl::FormDesign design;
  design.className = "TImgViewer";
  design.caption = "Actual size image - click to close";
  design.clientWidth = 320;
  design.clientHeight = 240;
  design.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  return design;
}

}  // namespace

TImgViewer::TImgViewer() : vcl::TForm(ImgViewerDesign()) {}

TImgViewer::~TImgViewer() {
  if (ImgViewer == this) ImgViewer = nullptr;
}
