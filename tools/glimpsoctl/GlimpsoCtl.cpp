// glimpsoctl: does from a script what a user does with a running Glimpso.
//   glimpsoctl wait [--timeout MS]     waits until Glimpso's main window is up and answers
//   glimpsoctl unload [--timeout MS]   clicks "Unload Glimpso", waits until the program has
//                                      ended and prints "exit <its exit code>"
//   glimpsoctl savemap NAME            "Save map..." to NAME in the snapshot folder; prints the status
// Exit code 0 on success, 1 when Glimpso is not found or does not react in time, 2 for usage.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/CommandLine.h"
#include "glimpsoctl/GlimpsoSaveMap.h"
#include "glimpsoctl/GlimpsoWindow.h"

namespace {

const char kUsage[] =
    "usage: glimpsoctl wait|unload [--timeout MS]\n"
    "       glimpsoctl page N      selects page N of the main window (0 Last snap, 1 Settings, 2 All snaps)\n"
    "       glimpsoctl select N    makes item N of the All snaps list current, as a click does\n"
    "       glimpsoctl view        opens the current item at actual size, as a double click does\n"
    "       glimpsoctl savemap NAME [--timeout MS]\n"
    "                              \"Save map...\" as NAME (.kml, .gpx, .kmz) in the snapshot folder, "
    "through\n"
    "                              the save dialog; prints the status bar's text once the map is written\n";

int Run(const std::vector<std::string>& args) {
  tools::CommandLine line("glimpsoctl", args);
  const std::string command = line.Next();
  if (command == "page" || command == "select") {
    const int number = tools::ParseInt("glimpsoctl", line.Done() ? "" : line.Next(), command, 0);
    if (command == "page")
      ShowGlimpsoPage(number);
    else
      SelectGlimpsoSnap(number);
    return 0;
  }
  if (command == "view") {
    ViewGlimpsoSnap();
    return 0;
  }
  std::string mapName;
  if (command == "savemap") {
    if (line.Done()) line.Refuse("savemap: which file name?");
    mapName = line.Next();
  }
  DWORD timeoutMs = 30000;
  while (!line.Done()) {
    const std::string option = line.Next();
    if (option != "--timeout") line.Refuse("unknown option '" + option + "'");
    timeoutMs = static_cast<DWORD>(line.IntValue(1));
  }
  if (command == "wait") return WaitUntilGlimpsoIdle(timeoutMs) ? 0 : 1;
  if (command == "unload") {
    std::printf("exit %lu\n", static_cast<unsigned long>(UnloadGlimpso(timeoutMs)));
    return 0;
  }
  if (command == "savemap") {
    std::printf("%s\n", SaveGlimpsoMap(mapName, timeoutMs).c_str());
    return 0;
  }
  line.Refuse("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(argc, argv, kUsage, Run);
}
