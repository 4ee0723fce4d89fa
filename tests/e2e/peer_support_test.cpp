// The end-to-end helpers that do not need the peers: message boxes, folders and files.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

#include "base/Exception.h"
#include "e2e/support/Peers.h"

using namespace e2e;

namespace {

std::future<int> ShowMessageBox(std::string text, std::string caption, UINT type) {
  return std::async(std::launch::async,
                    [=] { return MessageBoxA(nullptr, text.c_str(), caption.c_str(), type); });
}

TEST(PeerSupport, AnswersAMessageBoxFoundByItsCaption) {
  const std::string question = "The folder\r\n\r\nC:\\Nowhere\r\n\r\ndoes not exist. Create this folder?";
  std::future<int> answer = ShowMessageBox(question, "Create folder?", MB_YESNO);
  const HWND box = WaitForMessageBox("Create folder?", GetCurrentProcessId());
  EXPECT_EQ(MessageBoxText(box), question);
  EXPECT_THROW(PressDialogButton(box, IDOK), vcl::Exception);  // a yes/no box has no OK button
  PressDialogButton(box, IDNO);
  EXPECT_EQ(answer.get(), IDNO);

  std::future<int> notice = ShowMessageBox("Saved.", "Glimpso", MB_OK | MB_ICONERROR);
  const HWND ok = WaitForMessageBox("Glimpso");
  EXPECT_EQ(MessageBoxText(ok), "Saved.");
  PressDialogButton(ok, IDOK);
  EXPECT_EQ(notice.get(), IDOK);
}

TEST(PeerSupport, WaitForWindowGivesUpWithAClearError) {
  try {
    WaitForWindow(WindowQuery{"NoSuchClass", "No such title"}, 100);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(),
                 "WaitForWindow: No window of class 'NoSuchClass', title 'No such title' within 100 ms");
  }
}

TEST(PeerSupport, TempFolderIsRemovedWithItsContents) {
  std::string path;
  {
    TempFolder folder;
    path = folder.Path();
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(CreateDirectoryA(folder.File("sub").c_str(), nullptr));
    std::ofstream(folder.File("sub\\deep.txt")) << "x";
    std::ofstream(folder.File("b.jpg")) << "x";
    std::ofstream(folder.File("a.jpg")) << "x";
    std::ofstream(folder.File("a.txt")) << "x";
    EXPECT_EQ(ListFiles(folder.Path(), "*.jpg"), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(ListFiles(folder.Path()), (std::vector<std::string>{"a.jpg", "a.txt", "b.jpg"}));
    EXPECT_TRUE(ListFiles(folder.File("missing")).empty());
  }
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(PeerSupport, WaitForStableFileWaitsForTheWriterToFinish) {
  TempFolder folder;
  const std::string path = folder.File("growing.bin");
  std::thread writer([&] {
    Sleep(100);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 5; ++i) {
      out << std::string(1000, 'x') << std::flush;
      Sleep(100);
    }
  });
  const std::uint64_t size = WaitForStableFile(path, 10000, 300);
  writer.join();
  EXPECT_EQ(size, 5000u);
  EXPECT_THROW(WaitForStableFile(folder.File("never.bin"), 200), vcl::Exception);
}

TEST(PeerSupport, JpegSizeReadsTheFrameHeader) {
  TempFolder folder;
  auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream(folder.File(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return folder.File(name);
  };
  // SOI, an APP0 segment, a fill byte, a DHT segment (C4, not a frame), then a progressive
  // frame header (C2) of 1000 x 600.
  const std::string jpeg = write(
      "a.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xFF, 0xC4, 0x00, 0x03, 0x00, 0xFF,
                0xC2, 0x00, 0x0B, 0x08, 0x02, 0x58, 0x03, 0xE8, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9});
  const ImageSize size = JpegSize(jpeg);
  EXPECT_EQ(size.width, 1000);
  EXPECT_EQ(size.height, 600);

  EXPECT_THROW(JpegSize(write("b.jpg", {'B', 'M', 0, 0})), vcl::Exception);
  EXPECT_THROW(JpegSize(write("c.jpg", {0xFF, 0xD8, 0xFF, 0xD9})), vcl::Exception);
  EXPECT_THROW(JpegSize(write("d.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08})),
               vcl::Exception);  // cut short
  EXPECT_THROW(JpegSize(folder.File("missing.jpg")), vcl::Exception);
}

}  // namespace
