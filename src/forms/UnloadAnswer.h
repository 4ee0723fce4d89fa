#pragma once

// What a running Glimpso answers another program's request to end (the installer's, before it
// replaces Glimpso.exe), from what is under way at that moment.
struct UnderWay {
  int unsavedPictures = 0;  // waiting to be saved, or the one being saved
  int openQuestions = 0;    // message boxes of Glimpso's, each running a loop of its own, and
                            // the save dialog of "Save map...", on a thread of its own
  bool deleting = false;    // a Delete's shell work on its worker
};

// Taken only when nothing is under way: waiting pictures would be lost; an end from within a
// question's own loop would leave the question's caller to run on in a program being destroyed,
// and the user's choice in the save dialog would be thrown away; and a Delete's shell dialogs, on the worker
// but owned by the main window, would hold the end for as long as the user leaves them open.
bool TakesUnloadRequest(const UnderWay& underWay);
