#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The pictures that wait when Windows ends the session, saved with no one left to ask. Each
// goes into the user's folder when it exists, and into the recovery folder of Glimpso's own
// when it does not or when its save there fails; once the folder has failed, the pictures after
// it go straight to the recovery folder when there is one (an unreachable share may take its time to fail
// each picture, and Windows gives the session's end only a few seconds). A picture that neither folder takes
// is lost, and the next start says so.
struct SessionEndFolders {
  std::string folder;  // the user's
  bool folderExists = false;
  std::string recovery;  // empty when Windows names no folder for it
};

// Writes picture number `picture` into the folder: true when it is saved there.
using SaveInto = std::function<bool(std::size_t picture, const std::string& folder)>;
// Keeps the number of pictures not saved (yet) where the next start finds it.
using RecordUnsaved = std::function<void(int unsaved)>;

// Saves the pictures, oldest first, each settled (saved in one folder or the other, or lost)
// before the next is begun. The record is written before the first save and again after each
// picture saved: the process may be ended at any moment, and the pictures it cuts off are then
// counted too. Returns the number of pictures lost.
int SaveAtTheSessionsEnd(std::size_t pictures, const SessionEndFolders& folders, const SaveInto& save,
                         const RecordUnsaved& record);

// What the next start tells of pictures lost that way.
std::string LostAtTheSessionsEndText(int lost, const std::string& recovery);
