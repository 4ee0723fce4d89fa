// capturebench: the capture benchmarks of the Windows build and the helpers that
// bench/capture.sh uses around a running Glimpso. Run without arguments for usage.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "capturebench/KeyBench.h"
#include "capturebench/PeerWindows.h"
#include "capturebench/PipelineBench.h"
#include "capturebench/SnapFileWait.h"
#include "common/CommandLine.h"

namespace {

const char kUsage[] =
    "usage: capturebench pipeline [--repetitions N] [--size WxH]...\n"
    "         times the pipeline once the bitmap is in hand against SaveToJpgFile alone\n"
    "         (default sizes 2560x1440 and 3840x2160, 15 repetitions)\n"
    "       capturebench key FOLDER [--repetitions N]\n"
    "         against a running Glimpso with CaptureKey Ctrl+Shift+F12 saving into FOLDER: the key to\n"
    "         the complete file beside the clipboard's way and a bare grab and encode\n"
    "       capturebench wait-jpeg FOLDER COUNT [--timeout MS]\n"
    "         prints 'waiting', then 'jpeg <counter> <file>' once FOLDER holds COUNT complete *.jpg\n"
    "       capturebench viewer leave|join [--timeout MS]\n"
    "         takes chainviewer out of the clipboard viewer chain, or lets it join again at the head\n"
    "       capturebench close-window CLASS [TITLE] [--timeout MS]\n"
    "         sends WM_CLOSE to the first window of CLASS (and TITLE) and waits until it has gone\n"
    "  Exit code 0 on success, 1 on failure or time-out, 2 for a wrong command line.\n";

using tools::UsageError;

int ToInt(const std::string& text, const std::string& what, int lowest) {
  return tools::ParseInt("capturebench", text, what, lowest);
}

// The command's words after the mode: positional words and the options of the mode.
struct Words {
  std::vector<std::string> positional;
  DWORD timeoutMs = 60000;
  int repetitions = 15;
  std::vector<PipelineBenchOptions::Size> sizes;
};

Words ParseWords(const std::vector<std::string>& args) {
  Words words;
  tools::CommandLine line("capturebench", std::vector<std::string>(args.begin() + 1, args.end()));
  while (!line.Done()) {
    const std::string a = line.Next();
    if (a == "--timeout") {
      words.timeoutMs = static_cast<DWORD>(line.IntValue(1));
    } else if (a == "--repetitions") {
      words.repetitions = line.IntValue(1);
    } else if (a == "--size") {
      const std::string& text = line.Value();
      const std::size_t x = text.find('x');
      if (x == std::string::npos)
        throw UsageError("capturebench: --size needs WIDTHxHEIGHT, not '" + text + "'");
      words.sizes.push_back(
          {ToInt(text.substr(0, x), "--size width", 2), ToInt(text.substr(x + 1), "--size height", 2)});
    } else if (a.starts_with("--")) {
      throw UsageError("capturebench: unknown option '" + a + "'");
    } else {
      words.positional.push_back(a);
    }
  }
  return words;
}

void ExpectPositional(const Words& words, std::size_t fewest, std::size_t most, const std::string& mode) {
  const std::size_t count = words.positional.size();
  if (count < fewest || count > most)
    throw UsageError("capturebench: wrong number of arguments for " + mode + " (see usage)");
}

int Run(const std::vector<std::string>& args) {
  const std::string& mode = args[0];
  const Words words = ParseWords(args);
  if (mode == "pipeline") {
    ExpectPositional(words, 0, 0, mode);
    PipelineBenchOptions options;
    options.repetitions = words.repetitions;
    if (!words.sizes.empty()) options.sizes = words.sizes;
    RunPipelineBench(options);
    return 0;
  }
  if (mode == "key") {
    ExpectPositional(words, 1, 1, mode);
    RunKeyBench(words.positional[0], words.repetitions);
    return 0;
  }
  if (mode == "wait-jpeg") {
    ExpectPositional(words, 2, 2, mode);
    return WaitForCompleteJpegs(words.positional[0], ToInt(words.positional[1], "COUNT", 1), words.timeoutMs,
                                stdout)
               ? 0
               : 1;
  }
  if (mode == "viewer") {
    ExpectPositional(words, 1, 1, mode);
    const std::string& action = words.positional[0];
    if (action != "leave" && action != "join") throw UsageError("capturebench: viewer leave or viewer join");
    SetChainViewerInChain(action == "join", words.timeoutMs);
    return 0;
  }
  if (mode == "close-window") {
    ExpectPositional(words, 1, 2, mode);
    const std::string title = words.positional.size() == 2 ? words.positional[1] : "";
    return CloseWindowOfClass(words.positional[0], title, words.timeoutMs) ? 0 : 1;
  }
  throw UsageError("capturebench: unknown mode '" + mode + "'");
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(argc, argv, kUsage, Run);
}
