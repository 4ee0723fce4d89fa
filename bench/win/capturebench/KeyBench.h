#pragma once

#include <string>

// The capture key's cost, against a Glimpso that runs with CaptureKey Ctrl+Shift+F12, the whole
// desktop as its monitor and `folder` as its folder: from the key (SendInput) to the complete
// file, beside the same picture put on the clipboard (from SetClipboardData to the complete file)
// and beside a bare BitBlt of the screen plus SaveToJpgFile of it. The three rounds of a
// repetition run in turn, the order changing each time, so that drift hits all three.
void RunKeyBench(const std::string& folder, int repetitions);
