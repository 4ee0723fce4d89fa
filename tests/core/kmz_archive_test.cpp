// The map's Google Earth archive: doc.kml first, the same KML as the KML type writes but for its
// links into files/, each picture stored whole, the bound, the pictures that cannot be read, and
// the failures; read back by minizip's reader and, natively, by Python's zipfile.
#include "maps/KmzArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "core/support/MapFixtures.h"
#include "support/UniqueTempFolder.h"
#include "support/ZipEntries.h"

namespace fs = std::filesystem;
using testsupport::ZipEntry;

namespace {

constexpr std::int64_t kTen = 1798884000;  // 2027-01-02T10:00:00Z
const ArchiveTime kWritten{2027, 1, 2, 11, 30, 8};

// An output in memory that can be told to fail from its failAt-th write on.
class MemoryOutput final : public SeekableOutput {
 public:
  explicit MemoryOutput(int failAt = -1) : failAt_(failAt) {}
  void Write(std::string_view bytes) override {
    if (failAt_ >= 0 && writes_.size() >= static_cast<std::size_t>(failAt_))
      throw vcl::Exception("Save map: cannot write 'm.kmz': disk full");
    if (bytes_.size() < position_ + bytes.size()) bytes_.resize(position_ + bytes.size());
    bytes_.replace(position_, bytes.size(), bytes);
    position_ += bytes.size();
    writes_.push_back(bytes.size());
  }
  void Seek(std::uint64_t offset) override { position_ = offset; }
  // The sizes of the writes so far, in their order.
  const std::vector<std::size_t>& Writes() const { return writes_; }
  std::uint64_t Position() const override { return position_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  int failAt_;
  std::vector<std::size_t> writes_;
};

class KmzArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::UniqueTempFolder("glimpso-kmz");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // One larger than a chunk and not a whole number of them, one of a name that a link encodes.
    std::string large(600 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 2654435761u >> 13);
    Picture("Geo-001.jpg", large);
    Picture("Полёт 2.jpg", std::string(300 * 1024, 'b'));
    Picture("Geo-003.jpg", std::string(200 * 1024, 'c'));
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Picture(const std::string& name, const std::string& bytes) {
    std::ofstream(fs::u8path(Folder() + name), std::ios::binary) << bytes;
  }
  std::string FileBytes(const std::string& name) const {
    std::ifstream in(fs::u8path(Folder() + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The pictures' sizes as the files have them; none for one that is not there.
  PictureBytes OnDisk() const {
    return [folder = folder_](const std::string& name) -> std::optional<std::uint64_t> {
      std::error_code error;
      const std::uintmax_t size = fs::file_size(folder / fs::u8path(name), error);
      if (error) return std::nullopt;
      return size;
    };
  }
  std::string Folder() const { return folder_.string() + "/"; }  // an ASCII path

  static SnapMap Map(const std::vector<std::string>& names = {"Geo-001.jpg", "Полёт 2.jpg", "Geo-003.jpg"}) {
    std::size_t next = 0;
    return CollectSnapMap(
        names, [&](const std::string&) { return SnapFactsAt(kTen + 60 * next++, 52.4); }, ShippedAirports(),
        false);
  }

  // The map written as an archive, saved beside the pictures and read back.
  std::vector<ZipEntry> Archive(SnapMap& map) {
    MemoryOutput out;
    EXPECT_TRUE(WriteKmzArchive(out, map, "Flight", Folder(), kWritten, "Save map"));
    std::ofstream(ArchivePath(), std::ios::binary) << out.Bytes();
    const std::optional<std::vector<ZipEntry>> entries = testsupport::ReadZipEntries(ArchivePath());
    EXPECT_TRUE(entries) << "no zip file, or an entry's CRC does not match";
    return entries.value_or(std::vector<ZipEntry>{});
  }
  std::string ArchivePath() const { return (folder_ / "Flight.kmz").string(); }

  static std::vector<std::string> Names(const std::vector<ZipEntry>& entries) {
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries) names.push_back(entry.name);
    return names;
  }

  fs::path folder_;
};

}  // namespace

TEST_F(KmzArchiveTest, TheKmlComesFirstThenEachPictureStoredWhole) {
  SnapMap map = Map();
  FitKmzArchive(map, "Flight", OnDisk());
  const std::vector<ZipEntry> entries = Archive(map);
  ASSERT_EQ(Names(entries), (std::vector<std::string>{"doc.kml", "files/Geo-001.jpg", "files/Полёт 2.jpg",
                                                      "files/Geo-003.jpg"}));
  EXPECT_EQ(entries[0].method, 8) << "the KML deflated";
  for (std::size_t i = 1; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    EXPECT_EQ(entries[i].method, 0) << "a JPEG stored as it is";
    EXPECT_EQ(entries[i].bytes, FileBytes(entries[i].name.substr(6)));
  }
  for (const ZipEntry& entry : entries) {
    EXPECT_TRUE(entry.utf8Name) << entry.name;
    EXPECT_EQ(entry.modified, "2027-01-02 11:30:08") << entry.name;
  }
  // The KML type's document, beside the pictures, but for the links into files/.
  SnapMap beside = Map();
  std::string expected = WriteKml(beside, "Flight");
  for (std::size_t at = 0; (at = expected.find("<img src=\"", at)) != std::string::npos; at += 10)
    expected.insert(at + 10, "files/");
  EXPECT_EQ(entries[0].bytes, expected);
  EXPECT_NE(expected.find("<img src=\"files/%D0%9F%D0%BE%D0%BB%D1%91%D1%82%202.jpg\""), std::string::npos);
  EXPECT_EQ(SnapMapSavedText(map, "C:\\Flight.kmz"), "Map of 3 snaps saved to C:\\Flight.kmz");
}

#ifndef _WIN32
// Another reader: Python's zipfile, as a user's unzip would see it.
TEST_F(KmzArchiveTest, PythonsZipfileReadsTheSameEntries) {
  if (std::system("python3 -c 'import zipfile' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  SnapMap map = Map();
  FitKmzArchive(map, "Flight", OnDisk());
  Archive(map);
  const std::string script = (folder_ / "list.py").string();
  std::ofstream(script)
      << "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1])\n"
         "print(z.testzip())\n"
         "for i in z.infolist():\n"
         "    same = i.filename == 'doc.kml' or z.read(i) == open(sys.argv[2] + i.filename[6:], "
         "'rb').read()\n"
         "    print(i.filename, i.compress_type, i.file_size, same)\n";
  EXPECT_EQ(CommandOutput("python3 '" + script + "' '" + ArchivePath() + "' '" + Folder() + "' 2>&1"),
            "None\n"
            "doc.kml 8 " +
                std::to_string(WriteKml(map, "Flight").size()) +
                " True\n"
                "files/Geo-001.jpg 0 614407 True\n"
                "files/Полёт 2.jpg 0 307200 True\n"
                "files/Geo-003.jpg 0 204800 True\n");
}
#endif

// One of no known size stays on the map without its picture; one gone by the time it is copied
// is left out of the archive; the status tells of both.
TEST_F(KmzArchiveTest, APictureThatCannotBeReadIsLeftOutAndTheMapStillWritten) {
  SnapMap map = Map();
  fs::remove(folder_ / "Geo-001.jpg");
  FitKmzArchive(map, "Flight", OnDisk());
  ASSERT_EQ(map.snaps.size(), 3u);
  EXPECT_FALSE(map.snaps[0].withPicture);
  fs::remove(folder_ / "Geo-003.jpg");
  const std::vector<ZipEntry> entries = Archive(map);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"doc.kml", "files/Полёт 2.jpg"}));
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(Count(entries[0].bytes, "<Placemark>"), 4u) << "the three snaps and the path";
  EXPECT_EQ(Count(entries[0].bytes, "<img "), 2u) << "none for the one gone before";
  EXPECT_EQ(SnapMapSavedText(map, "m.kmz"),
            "Map of 3 snaps saved to m.kmz; 2 pictures left out: they could not be read");
}

// The map goes as far as its pictures fit into the bound, from the first snap on.
TEST_F(KmzArchiveTest, AnArchiveIsCutToItsBoundAndSaysSo) {
  // The pictures take 600, 300 and 200 KB; the KML and the zip's records a few KB.
  const struct {
    std::uint64_t bound;
    std::size_t kept;
  } cases[] = {{2 << 20, 3}, {1000 * 1024, 2}, {700 * 1024, 1}, {600 * 1024, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound);
    SnapMap map = Map();
    FitKmzArchive(map, "Flight", OnDisk(), c.bound);
    EXPECT_EQ(map.snaps.size(), c.kept);
    EXPECT_EQ(map.beyondArchiveLimit, 3 - c.kept);
    MemoryOutput out;
    ASSERT_TRUE(WriteKmzArchive(out, map, "Flight", Folder(), kWritten, "Save map"));
    EXPECT_LE(out.Bytes().size(), c.bound);
  }
  SnapMap map = Map();
  FitKmzArchive(map, "Flight", OnDisk(), 700 * 1024);
  EXPECT_EQ(
      SnapMapSavedText(map, "m.kmz"),
      "Map of 1 snap saved to m.kmz; 2 snaps after them left out: an archive holds at most 2 GB or 65000 "
      "pictures");
}

// A failed write, within a picture or at the directory's end, is raised as the output raised it;
// so is a picture that fails while it is read. (A failed write of an entry's header costs minizip
// that header's record, which it never frees: a hundred bytes, and a leak under ASan.)
TEST_F(KmzArchiveTest, AFailingOutputOrReadRaisesAndCancelStops) {
  const auto ErrorOf = [&](SnapMap& map, MemoryOutput& out) -> std::string {
    try {
      WriteKmzArchive(out, map, "Flight", Folder(), kWritten, "Save map");
      return "no error";
    } catch (const vcl::Exception& e) {
      return e.what();
    }
  };
  SnapMap map = Map();
  FitKmzArchive(map, "Flight", OnDisk());
  MemoryOutput counting;
  ASSERT_EQ(ErrorOf(map, counting), "no error");
  const std::vector<std::size_t>& writes = counting.Writes();
  const int inPicture = static_cast<int>(
      std::find_if(writes.begin(), writes.end(), [](std::size_t n) { return n > 300 * 1024; }) -
      writes.begin());
  ASSERT_LT(inPicture, static_cast<int>(writes.size())) << "no write of the first picture's bytes";
  for (const int failAt : {inPicture, static_cast<int>(writes.size()) - 1}) {
    SCOPED_TRACE(failAt);
    MemoryOutput out(failAt);
    EXPECT_EQ(ErrorOf(map, out), "Save map: cannot write 'm.kmz': disk full");
  }
  const std::atomic<bool> cancel = true;
  MemoryOutput out;
  EXPECT_FALSE(WriteKmzArchive(out, map, "Flight", Folder(), kWritten, "Save map", &cancel));
#ifndef _WIN32
  // A folder opens as a file here, and fails once read: the map is not written half.
  fs::create_directory(folder_ / "folder.jpg");
  SnapMap withFolder = Map({"Geo-001.jpg", "folder.jpg"});
  FitKmzArchive(withFolder, "Flight", [](const std::string&) { return std::uint64_t{4096}; });
  MemoryOutput unread;
  EXPECT_EQ(ErrorOf(withFolder, unread), "Save map: cannot read '" + Folder() + "folder.jpg'");
#endif
}
