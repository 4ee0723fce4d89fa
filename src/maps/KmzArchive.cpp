#include "maps/KmzArchive.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "base/Exception.h"
#include "imaging/StdioFile.h"
#include "maps/SnapMapFile.h"

namespace {

// What an entry takes beyond its data: its local header and its central directory record, each
// with the name, and room for what minizip adds.
std::uint64_t EntryBytes(std::string_view name) {
  return 128 + 2 * name.size();
}
// The end of the central directory, with room for its ZIP64 form past 65,535 entries.
constexpr std::uint64_t kDirectoryEndBytes = 128;
// The pictures travel through this much memory at a time.
constexpr std::size_t kChunkBytes = 256 * 1024;
// UTF-8 names: the zip format's general purpose flag, bit 11.
constexpr uLong kUtf8Names = 1 << 11;

std::string PictureEntry(const MapSnap& snap) {
  return kKmzPictureFolder + snap.fileName;
}

// minizip's file functions over the output. minizip writes in pieces of 64 KB and less; they
// reach the output a megabyte at a time (under Wine each write is a trip to the system). An
// error of the output is kept for the caller to raise once minizip has returned: no exception
// passes through minizip's C frames.
struct OutputCalls {
  static constexpr std::size_t kPendingBytes = 1 << 20;

  SeekableOutput& out;
  std::uint64_t end = 0;  // of what was written, for minizip's seek from the end
  std::exception_ptr error;
  std::string pending;  // written at the output's position, not yet handed to it

  std::uint64_t Position() const { return out.Position() + pending.size(); }
  void Flush() {
    if (pending.empty()) return;
    out.Write(pending);
    pending.clear();
  }

  template <typename F>
  bool Guard(F f) {
    if (error) return false;
    try {
      f();
      return true;
    } catch (...) {
      error = std::current_exception();
      return false;
    }
  }
};

extern "C" {
voidpf ZCALLBACK OpenOutput(voidpf opaque, const void*, int) {
  return opaque;
}
// An archive is made here, never read.
uLong ZCALLBACK ReadOutput(voidpf, voidpf, void*, uLong) {
  return 0;
}
uLong ZCALLBACK WriteOutput(voidpf opaque, voidpf, const void* bytes, uLong size) {
  auto& calls = *static_cast<OutputCalls*>(opaque);
  const bool written = calls.Guard([&] {
    calls.pending.append(static_cast<const char*>(bytes), size);
    if (calls.pending.size() >= OutputCalls::kPendingBytes) calls.Flush();
    calls.end = std::max(calls.end, calls.Position());
  });
  return written ? size : 0;
}
ZPOS64_T ZCALLBACK TellOutput(voidpf opaque, voidpf) {
  return static_cast<OutputCalls*>(opaque)->Position();
}
long ZCALLBACK SeekOutput(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  auto& calls = *static_cast<OutputCalls*>(opaque);
  std::uint64_t to = offset;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) to += calls.Position();
  if (origin == ZLIB_FILEFUNC_SEEK_END) to += calls.end;
  const bool moved = calls.Guard([&] {
    calls.Flush();
    calls.out.Seek(to);
  });
  return moved ? 0 : -1;
}
int ZCALLBACK CloseOutput(voidpf, voidpf) {
  return 0;
}
int ZCALLBACK OutputError(voidpf opaque, voidpf) {
  return static_cast<OutputCalls*>(opaque)->error ? 1 : 0;
}
}

// The zip file being written; closed without its central directory when abandoned.
class ZipWriter {
 public:
  ZipWriter(SeekableOutput& out, const std::string& operation)
      : calls_{out, 0, {}, {}}, operation_(operation) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenOutput;
    functions.zread_file = ReadOutput;
    functions.zwrite_file = WriteOutput;
    functions.ztell64_file = TellOutput;
    functions.zseek64_file = SeekOutput;
    functions.zclose_file = CloseOutput;
    functions.zerror_file = OutputError;
    functions.opaque = &calls_;
    zip_ = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip_) Fail(ZIP_ERRNO, "the archive");
  }
  ~ZipWriter() {
    if (!zip_) return;
    // Abandoned: minizip frees what it holds, and writes nothing more.
    if (!calls_.error) calls_.error = std::make_exception_ptr(vcl::Exception("abandoned"));
    zipClose(zip_, nullptr);
  }
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void Open(const std::string& name, const zip_fileinfo& info, bool deflate) {
    Check(zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0, 0,
                                  -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names, 0),
          name);
  }
  void Write(std::string_view bytes, const std::string& name) {
    Check(zipWriteInFileInZip(zip_, bytes.data(), static_cast<unsigned>(bytes.size())), name);
  }
  void CloseEntry(const std::string& name) { Check(zipCloseFileInZip(zip_), name); }
  void Finish() {
    const int result = zipClose(zip_, nullptr);
    zip_ = nullptr;
    Check(result, "the archive's directory");
    if (!calls_.Guard([&] { calls_.Flush(); })) Fail(ZIP_ERRNO, "the archive's directory");
  }

 private:
  void Check(int result, const std::string& what) {
    if (result != ZIP_OK) Fail(result, what);
  }
  [[noreturn]] void Fail(int result, const std::string& what) {
    if (calls_.error) std::rethrow_exception(calls_.error);
    throw vcl::Exception(operation_ + ": cannot write " + what + " into the archive (zip error " +
                         std::to_string(result) + ")");
  }

  OutputCalls calls_;
  std::string operation_;
  zipFile zip_ = nullptr;
};

zip_fileinfo InfoAt(const ArchiveTime& time) {
  zip_fileinfo info{};
  info.tmz_date.tm_year = static_cast<uInt>(time.year);
  info.tmz_date.tm_mon = static_cast<uInt>(time.month - 1);
  info.tmz_date.tm_mday = static_cast<uInt>(time.day);
  info.tmz_date.tm_hour = static_cast<uInt>(time.hour);
  info.tmz_date.tm_min = static_cast<uInt>(time.minute);
  info.tmz_date.tm_sec = static_cast<uInt>(time.second);
  return info;
}

}  // namespace

void FitKmzArchive(SnapMap& map, std::string_view title, const PictureBytes& pictureBytes,
                   std::uint64_t mostBytes) {
  map.pictureLinks = kKmzPictureFolder;
  FitSnapMap(map, MapFormat::Kml, title);
  // The KML as it is now: leaving snaps or pictures out only shortens it.
  std::uint64_t total = WriteKml(map, title).size() + EntryBytes(kKmzDocument) + kDirectoryEndBytes;
  std::size_t kept = 0, pictures = 0;
  for (MapSnap& snap : map.snaps) {
    const std::optional<std::uint64_t> size = pictureBytes(snap.fileName);
    if (!size) {
      snap.withPicture = false;
      ++map.picturesLeftOut;
      ++kept;
      continue;
    }
    total += *size + EntryBytes(PictureEntry(snap));
    if (total > mostBytes || ++pictures > kMostArchivePictures) break;
    ++kept;
  }
  map.beyondArchiveLimit += map.snaps.size() - kept;
  map.snaps.resize(kept);
}

bool WriteKmzArchive(SeekableOutput& out, SnapMap& map, std::string_view title, const std::string& folder,
                     const ArchiveTime& time, const std::string& operation, const std::atomic<bool>* cancel) {
  const zip_fileinfo info = InfoAt(time);
  ZipWriter zip(out, operation);
  zip.Open(kKmzDocument, info, true);
  zip.Write(WriteKml(map, title), kKmzDocument);
  zip.CloseEntry(kKmzDocument);
  std::vector<char> chunk(kChunkBytes);
  for (MapSnap& snap : map.snaps) {
    if (!snap.withPicture) continue;
    const std::string path = folder + snap.fileName;
    const imaging::StdioFile picture = imaging::OpenForReading(path);
    if (!picture) {
      snap.withPicture = false;
      ++map.picturesLeftOut;
      continue;
    }
    const std::string entry = PictureEntry(snap);
    zip.Open(entry, info, false);
    for (;;) {
      if (cancel && *cancel) return false;
      const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), picture.get());
      if (read > 0) zip.Write(std::string_view(chunk.data(), read), entry);
      if (read < chunk.size()) break;
    }
    if (std::ferror(picture.get())) throw vcl::Exception(operation + ": cannot read '" + path + "'");
    zip.CloseEntry(entry);
  }
  zip.Finish();
  return true;
}
