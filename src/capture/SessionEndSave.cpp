#include "capture/SessionEndSave.h"

int SaveAtTheSessionsEnd(std::size_t pictures, const SessionEndFolders& folders, const SaveInto& save,
                         const RecordUnsaved& record) {
  if (pictures == 0) return 0;
  int unsaved = static_cast<int>(pictures);
  record(unsaved);
  bool folderWorks = folders.folderExists && !folders.folder.empty();
  for (std::size_t picture = 0; picture < pictures; ++picture) {
    bool saved = folderWorks && save(picture, folders.folder);
    if (!saved && !folders.recovery.empty()) {
      folderWorks = false;
      saved = save(picture, folders.recovery);
    }
    if (saved) record(--unsaved);
  }
  return unsaved;
}

std::string LostAtTheSessionsEndText(int lost, const std::string& recovery) {
  const bool one = lost == 1;
  return (one ? std::string("1 picture") : std::to_string(lost) + " pictures") +
         " could not be saved when Windows ended, neither into the folder nor into\r\n\r\n" +
         (recovery.empty() ? std::string("a folder of Glimpso's own") : recovery) + "\r\n\r\n" +
         (one ? "It is lost." : "They are lost.");
}
