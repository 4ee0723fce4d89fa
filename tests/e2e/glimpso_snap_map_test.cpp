// Glimpso.exe end to end: captures at three positions of the stand-in simulator, then "Save
// map..." on the "All snaps" page through the standard save dialog, driven from this process
// through the dialog's own controls, and the KML and GPX files it writes. GLIMPSO_KEEP_FLIGHT,
// when set, names a file to keep the recorded flight's GPX in, with its KML and track file beside
// it (gpsbabel_flight.py reads them).

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/Bitmap.h"
#include "e2e/support/DesktopWindows.h"
#include "e2e/support/FakeSimProcess.h"
#include "e2e/support/FakeXPlaneProcess.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/MovableWallClock.h"
#include "e2e/support/PictureFiles.h"
#include "e2e/support/SaveDialogWindows.h"
#include "e2e/support/TestFiles.h"
#include "imaging/Jpegvclglue.h"
#include "support/ZipEntries.h"
#include "track/Flights.h"
#include "track/TrackFile.h"
#include "track/TrackRecorder.h"
#include "track/UtcTime.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The texts between each <tag> and </tag>, in order.
std::vector<std::string> Elements(const std::string& doc, const std::string& tag) {
  std::vector<std::string> found;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  for (std::size_t at = doc.find(open); at != std::string::npos; at = doc.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    found.push_back(doc.substr(start, doc.find(close, start) - start));
  }
  return found;
}

class SnapMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresetQuietSettings(folder.Path(), "Geo");
    GlimpsoRegistry::Set("FsimEnable", "true");
    GlimpsoRegistry::Set("Overlay", "Over the dunes & sea");
    WriteBmpFile(scratch.File("picture.bmp"), vcl::TBitmap(320, 200));
  }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  // A capture with the stand-in simulator at the position; returns the file's name.
  std::string CaptureAt(const std::vector<std::string>& position, int number) {
    FakeSimProcess simulator(position);
    EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
    const std::string name = "Geo-" + UtcDate() + "-00" + std::to_string(number) + ".jpg";
    EXPECT_GT(WaitForStableFile(folder.File(name)), 0u) << name;
    Sleep(1100);  // the next capture a second later: the map's order is the time's
    return name;
  }

  // "Save map..." as GPX under the name in the snapshot folder; true once the status names it.
  bool SaveAsGpx(GlimpsoProcess& glimpso, const std::string& name) {
    const HWND dialog = OpenSaveMapDialog(glimpso);
    if (!dialog) return false;
    SendTo(GetDlgItem(dialog, kFileTypeCombo), CB_SETCURSEL, 1);
    SendTo(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELCHANGE),
           reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFileTypeCombo)));
    // Windows' dialog changes the name's extension with the type; Wine's keeps the default one for
    // a name typed without one, so the name is typed whole.
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(vcl::ToWide(name).c_str()));
    PressDialogButton(dialog, IDOK);
    const bool saved = WaitUntil([&] { return glimpso.StatusText().find(name) != std::string::npos; }, 10000);
    if (!saved) ADD_FAILURE() << "status: " << glimpso.StatusText();
    return saved;
  }

  TempFolder folder;
  TempFolder scratch;
};

}  // namespace

TEST_F(SnapMapTest, ThreeCapturesGoOnTheMapInTheOrderTheyWereTaken) {
  GlimpsoProcess glimpso;
  const std::vector<std::string> names = {
      CaptureAt({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"}, 1),
      CaptureAt({"--lat", "-33.9", "--lon", "151.2", "--alt", "-20"}, 2),
      CaptureAt({"--lat", "64.1", "--lon", "-179.95", "--alt", "350"}, 3),
  };
  vcl::TBitmap plain(64, 48);
  ASSERT_TRUE(SaveToJpgFile(plain, folder.File("plain.jpg"), 90));  // no EXIF block: left out

  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 4; }, 10000));

  // Proposed as <prefix>-map.kml in the snapshot folder.
  HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(WindowText(dialog), "Save map");
  EXPECT_EQ(WindowText(FileNameBox(dialog)), "Geo-map.kml");
  PressDialogButton(dialog, IDOK);
  const std::string kml = folder.File("Geo-map.kml");
  const std::string tail = "Geo-map.kml; 1 snap without a position left out";
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText().find(tail) != std::string::npos; }, 10000))
      << glimpso.StatusText();
  EXPECT_EQ(glimpso.StatusText().rfind("Map of 3 snaps saved to ", 0), 0u) << glimpso.StatusText();
  const std::string kmlText = FileText(kml);
  const std::vector<std::string> placemarks = Elements(kmlText, "name");
  ASSERT_EQ(placemarks.size(), 5u) << kmlText;  // the document, three snaps, the path
  EXPECT_EQ(std::vector<std::string>(placemarks.begin() + 1, placemarks.end() - 1), names);
  const std::vector<std::string> points = Elements(kmlText, "coordinates");
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].rfind("4.6", 0), 0u) << points[0];
  EXPECT_NE(points[0].find(",52.4"), std::string::npos) << points[0];
  EXPECT_EQ(points[1].rfind("151.", 0), 0u) << points[1];
  EXPECT_NE(points[1].find(",-6.10"), std::string::npos) << "-20 ft: " << points[1];
  EXPECT_EQ(points[2].rfind("-179.9", 0), 0u) << points[2];
  EXPECT_NE(kmlText.find("FL123, "), std::string::npos) << "the position line";
  EXPECT_NE(kmlText.find("<p>Over the dunes &amp; sea</p>"), std::string::npos)
      << "the overlay, escaped once for the balloon's HTML, in a CDATA section";

  // GPX, chosen as the type and named so; nothing else in the folder but the map files.
  ASSERT_TRUE(SaveAsGpx(glimpso, "Flight.gpx"));
  const std::string gpx = folder.File("Flight.gpx");
  ASSERT_NE(glimpso.StatusText().find("Flight.gpx;"), std::string::npos) << glimpso.StatusText();
  const std::string gpxText = FileText(gpx);
  EXPECT_EQ(Elements(gpxText, "ele").size(), 6u) << gpxText;  // three waypoints, three track points
  EXPECT_NE(gpxText.find("<link href=\"" + names[1] + "\">"), std::string::npos);
  EXPECT_NE(gpxText.find("lon=\"-179.95"), std::string::npos);

  // The dialog's own question guards an existing file: No keeps it and the dialog open.
  const std::string before = FileText(kml);
  std::ofstream(kml, std::ios::binary) << "old";
  dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  HWND question = WaitForDialog(glimpso.Process().Id(), true);
  ASSERT_TRUE(question);
  PressDialogButton(question, IDNO);
  EXPECT_EQ(FileText(kml), "old");
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  question = WaitForDialog(glimpso.Process().Id(), true);
  ASSERT_TRUE(question);
  PressDialogButton(question, IDYES);
  ASSERT_TRUE(WaitForWindowGone(dialog));
  // The status, not the file's text, says the replace is over: Wine's ReplaceFileW puts the old
  // file aside under a temporary name of its own before it deletes it.
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText().find(tail) != std::string::npos; }, 10000))
      << glimpso.StatusText();
  EXPECT_EQ(FileText(kml), before);

  std::vector<std::string> expected = names;
  expected.insert(expected.end(), {"Flight.gpx", "Geo-map.kml", "plain.jpg"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListFiles(folder.Path()), expected) << "no temporary file left behind";
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The third type: one Google Earth archive holding the KML as doc.kml, first, and the pictures
// under files/, where the KML links them.
TEST_F(SnapMapTest, TheArchiveTypeHoldsTheKmlAndThePictures) {
  GlimpsoProcess glimpso;
  const std::vector<std::string> names = {
      CaptureAt({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"}, 1),
      CaptureAt({"--lat", "52.5", "--lon", "4.7", "--alt", "11000"}, 2),
  };
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 2; }, 10000));

  const HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  const HWND types = GetDlgItem(dialog, kFileTypeCombo);
  ASSERT_EQ(SendTo(types, CB_GETCOUNT), 3);
  wchar_t type[64] = {};
  SendMessageW(types, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(type));
  EXPECT_EQ(vcl::FromWide(type), "Google Earth archive (*.kmz)");
  SendTo(types, CB_SETCURSEL, 2);
  SendTo(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
  // Typed without an extension: the dialog gives it the chosen type's.
  SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Flight"));
  PressDialogButton(dialog, IDOK);
  const std::string archive = folder.File("Flight.kmz");
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText().find("Flight.kmz") != std::string::npos; }, 10000))
      << glimpso.StatusText();
  EXPECT_EQ(glimpso.StatusText(), "Map of 2 snaps saved to " + archive);

  const std::optional<std::vector<testsupport::ZipEntry>> entries = testsupport::ReadZipEntries(archive);
  ASSERT_TRUE(entries) << "no zip file, or a CRC that does not match";
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "doc.kml");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const testsupport::ZipEntry& picture = (*entries)[i + 1];
    EXPECT_EQ(picture.name, "files/" + names[i]);
    EXPECT_EQ(picture.bytes, FileText(folder.File(names[i]))) << names[i];
    EXPECT_NE((*entries)[0].bytes.find("<img src=\"files/" + names[i] + "\""), std::string::npos) << names[i];
  }
  EXPECT_EQ(Elements((*entries)[0].bytes, "name").size(), 4u) << "the document, two snaps, the path";
  std::vector<std::string> expected = names;
  expected.push_back("Flight.kmz");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListFiles(folder.Path()), expected) << "no temporary file left behind";
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The dialog comes first, from the click; the reading after it finds no position and writes nothing.
TEST_F(SnapMapTest, AFolderWithoutAPositionSaysSoAndWritesNothing) {
  GlimpsoProcess glimpso;
  vcl::TBitmap plain(64, 48);
  ASSERT_TRUE(SaveToJpgFile(plain, folder.File("plain.jpg"), 90));
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));
  const HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  PressDialogButton(dialog, IDOK);
  EXPECT_TRUE(WaitUntil(
      [&] { return glimpso.StatusText() == "No snap in this folder has a position: no map saved"; }, 10000))
      << glimpso.StatusText();
  EXPECT_EQ(ListFiles(folder.Path()), std::vector<std::string>{"plain.jpg"});
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The dialog, shown on a thread of its own, is modal to the main window: the window is disabled
// while it is open, a second "Save map..." meanwhile opens no second dialog, and once it is
// cancelled the window is enabled and active again with the focus in it, and the command can
// start again.
TEST_F(SnapMapTest, TheDialogIsModalToTheMainWindowAndASecondClickIsIgnored) {
  GlimpsoProcess glimpso;
  vcl::TBitmap plain(64, 48);
  ASSERT_TRUE(SaveToJpgFile(plain, folder.File("plain.jpg"), 90));
  const HWND main = glimpso.MainWindow();
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));
  for (int round = 0; round < 2; ++round) {
    const HWND dialog = OpenSaveMapDialog(glimpso);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    EXPECT_NE(GetWindowThreadProcessId(dialog, nullptr), GetWindowThreadProcessId(main, nullptr));
    EXPECT_FALSE(IsWindowEnabled(main));
    PostMessageW(glimpso.Control("Button", "Save &map..."), BM_CLICK, 0, 0);
    Sleep(1500);
    EXPECT_EQ(ShownSaveDialogs(glimpso.Process().Id()), 1);
    PressDialogButton(dialog, IDCANCEL);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(WaitUntil(
        [&] {
          GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
          return IsWindowEnabled(main) && info.hwndActive == main && info.hwndFocus &&
                 (info.hwndFocus == main || IsChild(main, info.hwndFocus));
        },
        5000))
        << "active " << info.hwndActive << ", focus " << info.hwndFocus;
    EXPECT_EQ(ShownSaveDialogs(glimpso.Process().Id()), 0);
  }
  EXPECT_EQ(ListFiles(folder.Path()), std::vector<std::string>{"plain.jpg"});
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The dialog proposes the snapshot folder every time, even after a map saved elsewhere; that
// map links its pictures where they are.
TEST_F(SnapMapTest, TheDialogOpensInTheSnapshotFolderAfterAMapSavedElsewhere) {
  GlimpsoProcess glimpso;
  const std::string name = CaptureAt({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"}, 1);
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));

  HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  const std::string away = scratch.File("Away.kml");
  SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(vcl::ToWide(away).c_str()));
  PressDialogButton(dialog, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText().find("Away.kml") != std::string::npos; }, 10000))
      << glimpso.StatusText();
  const std::string awayText = FileText(away);
  const std::size_t link = awayText.find("<img src=\"file:///");
  ASSERT_NE(link, std::string::npos) << awayText;
  EXPECT_NE(awayText.find("/" + name + "\"", link), std::string::npos) << awayText.substr(link, 200);

  dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(WindowText(FileNameBox(dialog)), "Geo-map.kml");
  PressDialogButton(dialog, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return FileText(folder.File("Geo-map.kml")).size() > 0; }, 10000))
      << glimpso.StatusText();
  EXPECT_NE(FileText(folder.File("Geo-map.kml")).find("<img src=\"" + name + "\""), std::string::npos)
      << "beside its pictures: linked relatively";
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The files are read off the window thread, after the dialog: a PrintScreen put while "Save
// map..." reads a large folder is saved before the reading ends; the button is disabled
// meanwhile; leaving the page stops the reading and writes nothing.
TEST_F(SnapMapTest, APrintScreenIsSavedWhileTheMapReadsALargeFolder) {
  GlimpsoProcess glimpso;
  const std::string first = CaptureAt({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"}, 1);
  constexpr int kCopies = 3000;
  for (int i = 0; i < kCopies; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Copy-%04d.jpg", i);
    ASSERT_TRUE(CopyFileA(folder.File(first).c_str(), folder.File(name).c_str(), TRUE)) << name;
  }
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == kCopies + 1; }, 20000));
  const HWND button = glimpso.Control("Button", "Save &map...");
  ASSERT_TRUE(button);

  using Clock = std::chrono::steady_clock;
  const auto Ms = [](Clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  // A PrintScreen: put on the clipboard, and saved once "Last saved:" names its file.
  const auto Capture = [&](int number) {
    EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
    const std::string path = folder.File("Geo-" + UtcDate() + "-00" + std::to_string(number) + ".jpg");
    EXPECT_TRUE(WaitUntil([&] { return glimpso.LastSavedText() == "Last saved: " + path; }, 60000))
        << glimpso.LastSavedText();
  };
  const auto alone = Clock::now();
  Capture(2);
  const long long aloneMs = Ms(Clock::now() - alone);

  HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  const auto chosen = Clock::now();
  PressDialogButton(dialog, IDOK);
  const std::string reading = "Reading the positions of " + std::to_string(kCopies + 1) + " snaps...";
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText() == reading; }, 10000)) << glimpso.StatusText();
  EXPECT_FALSE(IsWindowEnabled(button));
  const auto put = Clock::now();
  Capture(3);
  const auto saved = Clock::now();
  // The map's work still running (its button comes back when it ends); the status itself now
  // tells of the capture.
  const bool readingWhenSaved = !IsWindowEnabled(button);
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText().rfind("Map of ", 0) == 0; }, 60000))
      << glimpso.StatusText();
  const auto written = Clock::now();
  std::printf(
      "[ measured ] %d files read and mapped in %lld ms; a capture alone saved in %lld ms, one put %lld ms "
      "after the choice in %lld ms\n",
      kCopies + 1, Ms(written - chosen), aloneMs, Ms(put - chosen), Ms(saved - put));
  EXPECT_TRUE(readingWhenSaved) << "the capture waited for the reading";
  EXPECT_TRUE(IsWindowEnabled(button));

  // Leaving the page stops the reading: the button comes back, nothing is written.
  dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Stopped.kml"));
  PressDialogButton(dialog, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(button) == FALSE; }, 10000));
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 1);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(button) != FALSE; }, 10000));
  EXPECT_EQ(glimpso.StatusText(), "");
  Sleep(static_cast<DWORD>(Ms(written - chosen)) + 1000);
  EXPECT_EQ(FileText(folder.File("Stopped.kml")), "");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// With the track recorded while the stand-in X-Plane flies its circuit, the map's path is the
// flight: one track in GPX, one folder holding its gx:Track and both snaps in KML.
TEST_F(SnapMapTest, TheRecordedFlightIsTheMapsPath) {
  FakeXPlaneProcess xplane({"--circuit", "120", "--type", "B738", "--tail", "PH-BXA"});
  GlimpsoRegistry::Set("Simulator", "xplane");
  GlimpsoRegistry::Set("XPlanePort", std::to_string(xplane.Port()));
  GlimpsoRegistry::Set("TrackCheck", "true");
  GlimpsoProcess glimpso;
  const std::string track = folder.File(TrackFileName(UtcSecondsNow()));
  ASSERT_TRUE(WaitUntil([&] { return ReadTrackFile(track, std::nullopt).size() >= 3; }, 20000)) << track;
  for (int number = 1; number <= 2; ++number) {
    EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
    EXPECT_GT(WaitForStableFile(folder.File("Geo-" + UtcDate() + "-00" + std::to_string(number) + ".jpg")),
              0u);
    Sleep(2000);
  }
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 2; }, 10000))
      << "the track file is no snap";

  HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  PressDialogButton(dialog, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText().find("Geo-map.kml") != std::string::npos; }, 10000))
      << glimpso.StatusText();
  EXPECT_EQ(glimpso.StatusText().rfind("Map of 2 snaps and 1 flight saved to ", 0), 0u)
      << glimpso.StatusText();
  const std::string kml = FileText(folder.File("Geo-map.kml"));
  EXPECT_EQ(Elements(kml, "Folder").size(), 1u) << kml;
  EXPECT_GE(Elements(kml, "gx:coord").size(), 5u);
  const std::string inFolder = Elements(kml, "Folder").at(0);
  EXPECT_EQ(inFolder.rfind("\n    <name>EHAM to EHAM, " + UtcDateText(UtcSecondsNow()), 0), 0u) << inFolder;
  EXPECT_NE(inFolder.find("-001.jpg</name>"), std::string::npos);
  EXPECT_NE(inFolder.find("-002.jpg</name>"), std::string::npos);
  EXPECT_NE(inFolder.find("B738 PH-BXA"), std::string::npos) << "the aircraft in the snap's balloon";

  ASSERT_TRUE(SaveAsGpx(glimpso, "Flight.gpx"));
  const std::string gpx = FileText(folder.File("Flight.gpx"));
  EXPECT_EQ(Elements(gpx, "trk").size(), 1u) << gpx;
  const std::vector<std::string> times = Elements(gpx, "time");
  ASSERT_GE(times.size(), 5u);  // the two snaps' and the fixes'
  const std::vector<std::string> fixTimes(times.begin() + 2, times.end());
  EXPECT_TRUE(std::is_sorted(fixTimes.begin(), fixTimes.end())) << gpx;
  EXPECT_TRUE(std::adjacent_find(fixTimes.begin(), fixTimes.end()) == fixTimes.end()) << "no time twice";
  if (const char* keep = std::getenv("GLIMPSO_KEEP_FLIGHT")) {
    EXPECT_TRUE(CopyFileA(folder.File("Flight.gpx").c_str(), keep, FALSE));
    EXPECT_TRUE(CopyFileA(folder.File("Geo-map.kml").c_str(), (std::string(keep) + ".kml").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(track.c_str(), (std::string(keep) + ".csv").c_str(), FALSE));
  }
}

// A simulator that stops answering mid-flight and answers again eleven minutes later ends the
// flight: nothing is written while it is silent, and the map shows two flights, split at the gap.
// The eleven minutes pass on Glimpso's wall clock alone (libfaketime, MovableWallClock.h).
TEST_F(SnapMapTest, ASimulatorSilentForElevenMinutesEndsTheFlight) {
  constexpr std::int64_t kSilence = 11 * 60;
  if (!RunningUnderWine()) GTEST_SKIP() << "Glimpso's wall clock is moved under Wine only";
  if (UtcSecondsNow() % 86400 > 86400 - kSilence - 120)
    GTEST_SKIP() << "the moved clock would pass midnight, and the files their day";
  MovableWallClock clock;
  GlimpsoRegistry::Set("Simulator", "fsuipc");
  GlimpsoRegistry::Set("TrackCheck", "true");
  std::optional<FakeSimProcess> simulator(std::in_place, std::vector<std::string>{"--circuit", "120"});
  GlimpsoProcess glimpso(clock.StartGlimpso());
  const std::string track = folder.File(TrackFileName(UtcSecondsNow()));
  std::vector<TrackFix> fixes;
  const auto FixesWhenThere = [&](std::size_t count) {
    return WaitUntil([&] { return (fixes = ReadTrackFile(track, std::nullopt)).size() >= count; }, 20000);
  };
  const auto Capture = [&](int number) {
    EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
    EXPECT_GT(WaitForStableFile(folder.File("Geo-" + UtcDate() + "-00" + std::to_string(number) + ".jpg")),
              0u);
  };
  ASSERT_TRUE(FixesWhenThere(3)) << track;
  Capture(1);
  ASSERT_TRUE(FixesWhenThere(fixes.size() + 1));

  simulator->Stop();
  Sleep(1500);  // a reading under way when it went
  const std::size_t beforeSilence = ReadTrackFile(track, std::nullopt).size();
  Sleep(3000);
  EXPECT_EQ(ReadTrackFile(track, std::nullopt).size(), beforeSilence) << "fixes written while silent";

  clock.SetOffset(kSilence);
  simulator.emplace(std::vector<std::string>{"--circuit", "120"});
  ASSERT_TRUE(FixesWhenThere(beforeSilence + 3)) << "no fixes once it answers again";
  EXPECT_GT(fixes[beforeSilence].utcSeconds - fixes[beforeSilence - 1].utcSeconds, kLongestTrackGapSeconds);
  Capture(2);

  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 2; }, 10000));
  ASSERT_TRUE(SaveAsGpx(glimpso, "Flights.gpx"));
  EXPECT_EQ(glimpso.StatusText().rfind("Map of 2 snaps and 2 flights saved to ", 0), 0u)
      << glimpso.StatusText();
  const std::string gpx = FileText(folder.File("Flights.gpx"));
  const std::vector<std::string> flights = Elements(gpx, "trk");
  ASSERT_EQ(flights.size(), 2u) << gpx;
  // Each flight's last point, then the other's first: the gap lies between them.
  const std::vector<std::string> first = Elements(flights[0], "time"), second = Elements(flights[1], "time");
  ASSERT_FALSE(first.empty() || second.empty());
  const std::optional<std::int64_t> end = ParseIsoUtcText(first.back()),
                                    start = ParseIsoUtcText(second.front());
  ASSERT_TRUE(end && start) << first.back() << " " << second.front();
  EXPECT_GT(*start - *end, kLongestTrackGapSeconds);
  for (const std::string& flight : flights)
    EXPECT_EQ(Elements(flight, "name").at(0).rfind("EHAM to EHAM, ", 0), 0u) << flight;

  // In KML a folder each, each holding its snap.
  const HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  PressDialogButton(dialog, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return glimpso.StatusText().find("Geo-map.kml") != std::string::npos; }, 10000))
      << glimpso.StatusText();
  const std::vector<std::string> folders = Elements(FileText(folder.File("Geo-map.kml")), "Folder");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_NE(folders[0].find("-001.jpg</name>"), std::string::npos) << folders[0];
  EXPECT_NE(folders[1].find("-002.jpg</name>"), std::string::npos) << folders[1];
  EXPECT_EQ(glimpso.Unload(), 0u);
}
