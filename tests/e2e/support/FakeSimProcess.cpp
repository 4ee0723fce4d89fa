#include "e2e/support/FakeSimProcess.h"

#include <fstream>
#include <sstream>

#include "base/Exception.h"
#include "vcl/Win32Error.h"

namespace {

constexpr DWORD kStartTimeoutMs = 15000;
// A stand-in left behind by a crashed test ends by itself.
constexpr char kLifetimeSeconds[] = "120";

unsigned startedCount = 0;

std::string Folder(const std::string& path) {
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string OwnFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) throw vcl::Win32Error("GetModuleFileNameA");
  return Folder(std::string(path, length));
}

std::string TempFolder() {
  char path[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, path);
  if (length == 0 || length > MAX_PATH) throw vcl::Win32Error("GetTempPathA");
  return std::string(path, length);
}

std::string Quoted(const std::string& argument) {
  return "\"" + argument + "\"";
}

}  // namespace

std::string LinkBlockName(unsigned counter) {
  char name[MAX_PATH];
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(GetCurrentProcessId()), counter);
  return name;
}

unsigned LinkBlockNumber(const std::string& name) {
  return static_cast<unsigned>(std::stoul(name.substr(name.find_last_of(':') + 1), nullptr, 16));
}

FakeSimProcess::FakeSimProcess(const std::vector<std::string>& arguments) {
  const std::string tag = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++startedCount);
  logPath_ = TempFolder() + "glimpso-fakesim-" + tag + ".log";
  const std::string readyName = "glimpso-fakesim-ready-" + tag;
  vcl::UniqueKernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, readyName.c_str()));
  if (!ready) throw vcl::Win32Error("FakeSimProcess: CreateEventA");

  const std::string program = OwnFolder() + "fakesim.exe";
  std::string commandLine = Quoted(program) + " --log " + Quoted(logPath_) + " --ready " + readyName +
                            " --lifetime " + kLifetimeSeconds;
  for (const std::string& argument : arguments) commandLine.append(" ").append(Quoted(argument));

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info))
    throw vcl::Win32Error(std::string("FakeSimProcess: CreateProcessA ").append(program));
  process_.reset(info.hProcess);
  CloseHandle(info.hThread);
  threadId_ = info.dwThreadId;

  const HANDLE waitFor[] = {ready.get(), process_.get()};
  const DWORD woken = WaitForMultipleObjects(2, waitFor, FALSE, kStartTimeoutMs);
  if (woken == WAIT_OBJECT_0) return;
  DWORD exitCode = 0;
  GetExitCodeProcess(process_.get(), &exitCode);
  Kill();
  throw vcl::Exception("FakeSimProcess: the stand-in did not get ready (" + commandLine + "), exit code " +
                       std::to_string(exitCode));
}

FakeSimProcess::~FakeSimProcess() {
  Stop();
  DeleteFileA(logPath_.c_str());
}

bool FakeSimProcess::Running() const {
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

void FakeSimProcess::WaitGone(DWORD milliseconds) {
  if (process_ && WaitForSingleObject(process_.get(), milliseconds) == WAIT_OBJECT_0) process_.reset();
}

void FakeSimProcess::Stop() {
  if (!process_) return;
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  WaitGone(2000);
  Kill();
}

void FakeSimProcess::Kill() {
  if (!process_) return;
  TerminateProcess(process_.get(), 1);
  WaitGone(10000);
}

std::vector<std::string> FakeSimProcess::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream log(logPath_);
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FakeSimProcess::BatchLines(unsigned batch) const {
  std::vector<std::string> lines;
  const std::string header = "batch " + std::to_string(batch) + " ";
  bool inside = false;
  for (const std::string& line : LogLines()) {
    if (line.starts_with("batch ")) {
      inside = line.starts_with(header);
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> FakeSimProcess::BlockNames() const {
  std::vector<std::string> names;
  for (const std::string& line : LogLines()) {
    if (!line.starts_with("batch ")) continue;
    std::istringstream words(line);
    std::string batch, number, name;
    words >> batch >> number >> name;
    names.push_back(name);
  }
  return names;
}
