#include "forms/RecoveredPictures.h"

#include <windows.h>

#include "capture/SessionEndSave.h"
#include "util/Files.h"
#include "util/Folders.h"
#include "util/RecoveryFolder.h"
#include "vcl/Application.h"
#include "vcl/WideText.h"

namespace {

// The name in the folder: the picture's own, or with " (2)", " (3)" ... before ".jpg" when a
// file of that name is there already. Empty when no name is free.
std::string FreeNameIn(const std::string& folder, const std::string& name) {
  const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
  std::string target = WithTrailingBackslash(folder) + name;
  for (int copy = 2; PathExists(target); ++copy) {
    if (copy > 1000) return {};
    target = WithTrailingBackslash(folder) + stem + " (" + std::to_string(copy) + ").jpg";
  }
  return target;
}

}  // namespace

void OfferRecoveredPictures(const std::string& folder, const std::function<bool()>& ensureFolder) {
  const std::string recovery = RecoveryFolder();
  // Taken before it is told: a second session's end meanwhile adds to a cleared count.
  if (const int lost = TakeLostAtTheSessionsEnd(); lost > 0)
    vcl::Application().ShowMessageBox(LostAtTheSessionsEndText(lost, recovery), MB_OK | MB_ICONWARNING,
                                      nullptr, "Lost pictures");
  if (recovery.empty() || !DirectoryExists(recovery)) return;
  TFiles found;
  found.AddFiles(recovery, "*.jpg", false, false);
  if (found.List.empty()) return;
  const std::string count =
      found.List.size() == 1 ? "1 picture" : std::to_string(found.List.size()) + " pictures";
  const std::string text = "When Windows ended, " + count + " could not be saved into the folder and " +
                           (found.List.size() == 1 ? "was" : "were") + " kept in\r\n\r\n" + recovery +
                           "\r\n\r\nMove them into\r\n\r\n" + folder + "\r\n\r\nnow?";
  if (vcl::Application().ShowMessageBox(text, MB_YESNO | MB_ICONQUESTION, nullptr, "Recovered pictures") !=
      IDYES)
    return;
  if (!ensureFolder()) return;
  int left = 0;
  for (const std::string& name : found.List) {
    const std::string target = FreeNameIn(folder, name);
    if (target.empty() || !MoveFileExW(vcl::ToWide(WithTrailingBackslash(recovery) + name).c_str(),
                                       vcl::ToWide(target).c_str(), MOVEFILE_COPY_ALLOWED))
      ++left;
  }
  if (left > 0)
    vcl::Application().ShowMessageBox(
        std::to_string(left) + " of the pictures could not be moved; they stay in\r\n\r\n" + recovery,
        MB_OK | MB_ICONWARNING);
}
