// glimpsoctl: does from a script what a user does with a running Glimpso.
//   glimpsoctl wait [--timeout MS]     waits until Glimpso's main window is up and answers
//   glimpsoctl unload [--timeout MS]   clicks "Unload Glimpso", waits until the program has
//                                      ended and prints "exit <its exit code>"
// Exit code 0 on success, 1 when Glimpso is not found or does not react in time, 2 for usage.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "glimpsoctl/GlimpsoWindow.h"

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  DWORD timeoutMs = 30000;
  if (argc == 4 && std::string(argv[2]) == "--timeout")
    timeoutMs = std::strtoul(argv[3], nullptr, 10);
  else if (argc != 2)
    command.clear();
  try {
    if (command == "wait") return WaitUntilGlimpsoIdle(timeoutMs) ? 0 : 1;
    if (command == "unload") {
      std::printf("exit %lu\n", static_cast<unsigned long>(UnloadGlimpso(timeoutMs)));
      return 0;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "glimpsoctl: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "usage: glimpsoctl wait|unload [--timeout MS]\n");
  return 2;
}
