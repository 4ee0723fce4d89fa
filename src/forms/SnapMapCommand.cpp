#include "forms/SnapMapCommand.h"

#include <windows.h>

#include <commdlg.h>

#include <string_view>

#include "imaging/ExifGpsReader.h"
#include "maps/SnapMap.h"
#include "util/Files.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace {

const char kOperation[] = "Save map";

// The dialog's answer: the chosen path and the type chosen in "Save as type".
struct SaveChoice {
  std::string path;
  MapFormat type = MapFormat::Kml;
};

// The standard save dialog, in the folder, proposing the name; nothing when the user cancels.
std::optional<SaveChoice> AskWhereToSave(HWND owner, const std::string& folder, const std::string& name) {
  static const wchar_t kFilter[] = L"Google Earth (*.kml)\0*.kml\0GPS exchange (*.gpx)\0*.gpx\0";
  std::wstring file = vcl::ToWide(name);
  file.resize(32768, L'\0');  // room for the longest path the dialog may give back
  const std::wstring initialFolder = vcl::ToWide(folder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = initialFolder.c_str();
  dialog.lpstrTitle = L"Save map";
  dialog.lpstrDefExt = L"kml";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) {
    const DWORD error = CommDlgExtendedError();
    if (error == 0) return std::nullopt;  // cancelled
    throw vcl::Exception(std::string(kOperation) + ": the save dialog failed (error " +
                         std::to_string(error) + ")");
  }
  return SaveChoice{vcl::FromWide(file.c_str()), dialog.nFilterIndex == 2 ? MapFormat::Gpx : MapFormat::Kml};
}

// The file name without its folder and extension: the document's title.
std::string TitleOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Deletes a temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::wstring& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  std::wstring path_;
};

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

// What the save dialog's answer leaves to do: a map to write, or the status text at once.
struct MapToWrite {
  std::string path;      // empty: nothing to write, the status is all
  std::string document;  // the file's bytes
  std::string status;    // once written, or at once
};

// The map of the facts read, made for the place the user chooses.
MapToWrite MakeSnapMap(const SnapMapRequest& request, const std::vector<ExifSnapFacts>& facts,
                       std::vector<Flight> flights) {
  static const AirportTable kNoAirports;
  std::size_t next = 0;  // the facts come in the listing's order, as they are asked for
  SnapMap map = CollectSnapMap(
      request.names,
      [&](const std::string&) { return next < facts.size() ? facts[next++] : ExifSnapFacts{}; },
      request.airports ? *request.airports : kNoAirports, request.latLon);
  if (map.snaps.empty()) return {{}, {}, kNoSnapMapText};
  AddMapFlights(map, std::move(flights), request.airports ? *request.airports : kNoAirports);
  const std::optional<SaveChoice> choice =
      AskWhereToSave(request.owner, request.folder, request.prefix + "-map.kml");
  if (!choice) return {};
  const MapFormat format = MapFormatOf(choice->path, choice->type);
  return {choice->path, WriteSnapMap(map, format, TitleOf(choice->path)),
          SnapMapSavedText(map, choice->path)};
}

}  // namespace

ExifSnapFacts ReadSnapExif(const std::string& path) {
  const vcl::UniqueFile file(CreateFileW(vcl::ToWide(path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return {};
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

void WriteFileReplacing(const std::string& path, const std::string& bytes) {
  const std::string failing = std::string(kOperation) + ": cannot write '" + path + "'";
  const std::wstring target = vcl::ToWide(path);
  // A name of this process and moment beside the target, so that the rename stays on its volume.
  TemporaryFile temporary(target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(GetTickCount64()) + L".tmp");
  {
    vcl::UniqueFile file(CreateFileW(temporary.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      const DWORD error = GetLastError();
      temporary.Keep();  // not made: nothing of ours to delete
      throw vcl::Win32Error(failing, error);
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 20));
      DWORD written = 0;
      if (!WriteFile(file.get(), rest.data(), chunk, &written, nullptr) || written == 0)
        throw vcl::Win32Error(failing);
      rest.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.get())) throw vcl::Win32Error(failing);
  }
  if (!MoveFileExW(temporary.Path().c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw vcl::Win32Error(failing);
  temporary.Keep();
}

std::vector<ExifSnapFacts> ReadSnapExifs(const std::string& folder, const std::vector<std::string>& names,
                                         const std::atomic<bool>& cancel) {
  const std::string base = WithTrailingBackslash(folder);
  std::vector<ExifSnapFacts> facts(names.size());
  for (std::size_t i = 0; i < names.size() && !cancel; ++i) facts[i] = ReadSnapExif(base + names[i]);
  return facts;
}

SnapMapCommand::SnapMapCommand(Ended ended) : ended_(std::move(ended)) {
  notice_.OnNotice = [this] { Notice(); };
}

std::string SnapMapCommand::Start(SnapMapRequest request) {
  request_ = std::move(request);
  reading_.Start([folder = request_.folder, names = request_.names](const std::atomic<bool>& cancel) {
    Reading read{ReadSnapExifs(folder, names, cancel), {}};
    read.flights = ReadMapFlights(WithTrailingBackslash(folder), read.facts, cancel);
    return read;
  });
  phase_ = Phase::Reading;
  const std::size_t count = request_.names.size();
  return "Reading the positions of " + std::to_string(count) + (count == 1 ? " snap..." : " snaps...");
}

void SnapMapCommand::Cancel() {
  if (phase_ != Phase::Reading) return;
  reading_.Cancel();
  End({});
}

void SnapMapCommand::Notice() {
  if (phase_ == Phase::Reading) Read();
  if (phase_ == Phase::Writing) Written();
}

void SnapMapCommand::Read() {
  MapToWrite map;
  try {
    Reading read;
    if (!reading_.Take(read)) return;  // the notice of a reading abandoned since
    phase_ = Phase::Asking;
    map = MakeSnapMap(request_, read.facts, std::move(read.flights));
  } catch (...) {
    End({});
    throw;
  }
  if (map.path.empty()) return End(map.status);
  phase_ = Phase::Writing;
  writing_.Start([map = std::move(map)](const std::atomic<bool>&) {
    WriteFileReplacing(map.path, map.document);
    return map.status;
  });
}

void SnapMapCommand::Written() {
  std::string status;
  try {
    if (!writing_.Take(status)) return;  // not written yet
  } catch (...) {
    End({});
    throw;
  }
  End(status);
}

void SnapMapCommand::End(const std::string& status) {
  phase_ = Phase::Idle;
  if (ended_) ended_(status);
}
