#include "forms/SnapMapCommand.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <utility>

#include "forms/SaveMapDialog.h"
#include "imaging/ExifGpsReader.h"
#include "maps/KmzArchive.h"
#include "maps/SnapMapFile.h"
#include "util/FileReplacing.h"
#include "util/Files.h"
#include "vcl/Handles.h"
#include "vcl/OleApartment.h"
#include "vcl/SentMessages.h"
#include "vcl/WideText.h"

namespace {

const char kOperation[] = "Save map";

// The file name without its folder and extension: the document's title.
std::string TitleOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Reads up to limit bytes from the start of the file into head.
bool ReadHead(HANDLE file, std::size_t limit, std::string& head) {
  head.resize(limit);
  DWORD read = 0;
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ||
      !ReadFile(file, head.data(), static_cast<DWORD>(limit), &read, nullptr))
    return false;
  head.resize(read);
  return true;
}

// Now, as the entries of a zip file keep their time: local.
ArchiveTime LocalArchiveTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

std::string MakeAndWriteSnapMap(const SnapMapWork& work, const std::atomic<bool>& stopReading,
                                const std::atomic<bool>& cancel) {
  bool stop = false;
  const std::string base = WithTrailingBackslash(work.folder);
  const MapFormat format = MapFormatOf(work.choice.path, work.choice.type);
  std::vector<ExifSnapFacts> times;  // each snapshot's time and position: the flights it overlaps
  times.reserve(work.names.size());
  // For an archive, each picture's size, learnt from the open that reads its EXIF block.
  std::unordered_map<std::string, std::uint64_t> pictureBytes;
  SnapMap map = CollectSnapMap(
      work.names,
      [&](const std::string& name) {
        if (stopReading || cancel) stop = true;
        std::optional<std::uint64_t> bytes;
        ExifSnapFacts facts =
            stop ? ExifSnapFacts{} : ReadSnapExif(base + name, format == MapFormat::Kmz ? &bytes : nullptr);
        if (bytes && facts.gps) pictureBytes.emplace(name, *bytes);
        times.push_back({facts.gps, facts.taken, facts.takenOffset, {}, {}, {}});
        return facts;
      },
      work.airports, work.latLon);
  if (stop) return {};
  if (map.snaps.empty()) return kNoSnapMapText;
  AddMapFlights(map, ReadMapFlights(base, times, stopReading), work.airports);
  if (stopReading || cancel) return {};
  const std::string title = TitleOf(work.choice.path);
  if (format == MapFormat::Kmz) {
    FitKmzArchive(map, title, [&](const std::string& name) -> std::optional<std::uint64_t> {
      const auto found = pictureBytes.find(name);
      return found == pictureBytes.end() ? std::nullopt : std::optional(found->second);
    });
    ReplacingFile archive(work.choice.path, kOperation);
    if (!WriteKmzArchive(archive, map, title, base, LocalArchiveTime(), kOperation, &cancel)) return {};
    archive.Commit();
    return SnapMapSavedText(map, work.choice.path);
  }
  map.pictureLinks = PictureLinksFor(work.folder, work.choice.path);
  FitSnapMap(map, format, title);
  WriteFileReplacing(work.choice.path, WriteSnapMap(map, format, title), kOperation, &cancel);
  return SnapMapSavedText(map, work.choice.path);
}

ExifSnapFacts ReadSnapExif(const std::string& path, std::optional<std::uint64_t>* fileBytes) {
  const vcl::UniqueFile file(CreateFileW(vcl::ToWide(path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return {};
  LARGE_INTEGER size{};
  if (fileBytes && GetFileSizeEx(file.get(), &size)) *fileBytes = static_cast<std::uint64_t>(size.QuadPart);
  std::string head;
  head.reserve(kExifFirstBytes);
  if (!ReadHead(file.get(), kExifFirstBytes, head)) return {};
  bool cutShort = false;
  ExifSnapFacts facts = ReadJpegExif(head, &cutShort);
  if (cutShort && head.size() == kExifFirstBytes) {
    if (!ReadHead(file.get(), kExifSearchBytes, head)) return {};
    facts = ReadJpegExif(head);
  }
  return facts;
}

SnapMapCommand::SnapMapCommand(Started started, Ended ended)
    : started_(std::move(started)), ended_(std::move(ended)) {}

SnapMapCommand::~SnapMapCommand() {
  Finish(std::chrono::milliseconds::max());
}

void SnapMapCommand::Start(SnapMapRequest request) {
  const std::string name = request.prefix + "-map.kml";
  dialog_.Start([owner = request.owner, folder = request.folder, name](const std::atomic<bool>& close) {
    const vcl::OleApartment apartment;  // the shell's view in the dialog: drag and drop, its extensions
    return AskWhereToSaveMap(owner, folder, name, close);
  });
  asked_ = std::move(request);
  running_ = true;
}

bool SnapMapCommand::Finish(std::chrono::milliseconds bound) {
  const auto until = std::chrono::steady_clock::now() +
                     std::min(bound, std::chrono::milliseconds(std::chrono::hours(24 * 365)));
  // End sets the flag that closes the dialog; the dialog's close then enables and activates its
  // owner, messages this thread must answer before the dialog's thread can end.
  while (!dialog_.End(std::chrono::milliseconds(0))) {
    if (std::chrono::steady_clock::now() >= until) return false;
    vcl::AnswerSentMessages(50);
  }
  return true;
}

void SnapMapCommand::Chosen() {
  std::optional<SaveMapChoice> choice;
  try {
    if (!dialog_.Take(choice)) return;  // the notice of a dialog closed since for the end
  } catch (...) {
    End({});
    throw;
  }
  SnapMapRequest request = std::move(asked_);
  asked_ = {};
  if (!choice) {
    End({});
    return;
  }
  auto work = std::make_shared<SnapMapWork>(SnapMapWork{std::move(request.folder), std::move(request.names),
                                                        request.airports ? *request.airports : AirportTable(),
                                                        request.latLon, *choice});
  stopReading_ = std::make_shared<std::atomic<bool>>(false);
  work_.Start([work, stop = stopReading_](const std::atomic<bool>& cancel) {
    return MakeAndWriteSnapMap(*work, *stop, cancel);
  });
  const std::size_t count = work->names.size();
  if (started_)
    started_("Reading the positions of " + std::to_string(count) + (count == 1 ? " snap..." : " snaps..."));
}

void SnapMapCommand::Cancel() {
  if (running_ && stopReading_) *stopReading_ = true;
}

void SnapMapCommand::Done() {
  std::string status;
  try {
    if (!work_.Take(status)) return;  // the notice of a work abandoned since
  } catch (...) {
    End({});
    throw;
  }
  End(status);
}

void SnapMapCommand::End(const std::string& status) {
  running_ = false;
  stopReading_.reset();
  if (ended_) ended_(status);
}
