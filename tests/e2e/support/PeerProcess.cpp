#include "e2e/support/PeerProcess.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "vcl/Win32Error.h"

namespace e2e {

std::string BinFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) throw vcl::Win32Error("GetModuleFileName");
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of("\\/"));
}

std::string BinProgram(const std::string& program) {
  if (program.find_first_of("\\/") != std::string::npos) return program;
  return BinFolder() + "\\" + program;
}

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string QuoteCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
      line += word;
      continue;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : word) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
      backslashes = 0;
      line += c;
    }
    line.append(2 * backslashes, '\\');  // before the closing quote
    line += '"';
  }
  return line;
}

PeerProcess PeerProcess::Start(const std::string& program, const std::vector<std::string>& args,
                               const std::string& outputFile) {
  return Create(program, args, outputFile, 0);
}

PeerProcess PeerProcess::StartSuspended(const std::string& program, const std::vector<std::string>& args) {
  return Create(program, args, {}, CREATE_SUSPENDED);
}

void PeerProcess::Resume() {
  if (!suspendedThread_) return;
  ResumeThread(suspendedThread_.get());
  suspendedThread_.reset();
}

namespace {

// Every program a test starts belongs to one job that ends with the test process: a test that
// ctest cuts short (a time-out) leaves no Glimpso behind to answer the next test's start with
// "already running".
HANDLE TestJob() {
  static const HANDLE job = [] {
    const HANDLE made = CreateJobObjectW(nullptr, nullptr);
    if (!made) throw vcl::Win32Error("CreateJobObject");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits))
      throw vcl::Win32Error("SetInformationJobObject");
    return made;
  }();
  return job;
}

}  // namespace

PeerProcess PeerProcess::Create(const std::string& program, const std::vector<std::string>& args,
                                const std::string& outputFile, DWORD flags) {
  const std::string path = BinProgram(program);
  std::vector<std::string> words{path};
  words.insert(words.end(), args.begin(), args.end());
  std::string commandLine = QuoteCommandLine(words);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  vcl::UniqueFile output;
  if (!outputFile.empty()) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    output.reset(CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output) throw vcl::Win32Error("PeerProcess: CreateFile '" + outputFile + "'");
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
  }
  PROCESS_INFORMATION info{};
  // Suspended until it is in the test's job, so that nothing it starts escapes the job either.
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, output ? TRUE : FALSE,
                      flags | CREATE_SUSPENDED, nullptr, nullptr, &startup, &info))
    throw vcl::Win32Error("PeerProcess: CreateProcess '" + path + "'");
  PeerProcess started;
  started.process_.reset(info.hProcess);
  vcl::UniqueKernelHandle thread(info.hThread);
  if (!AssignProcessToJobObject(TestJob(), info.hProcess)) {
    TerminateProcess(info.hProcess, 255);
    throw vcl::Win32Error("PeerProcess: AssignProcessToJobObject '" + path + "'");
  }
  if (flags & CREATE_SUSPENDED)
    started.suspendedThread_ = std::move(thread);
  else
    ResumeThread(thread.get());
  started.id_ = info.dwProcessId;
  started.name_ = program;
  return started;
}

PeerProcess PeerProcess::Adopt(DWORD processId, const std::string& name) {
  PeerProcess adopted;
  adopted.process_.reset(
      OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_SET_QUOTA | PROCESS_QUERY_LIMITED_INFORMATION,
                  FALSE, processId));
  if (!adopted.process_) throw vcl::Win32Error("PeerProcess: OpenProcess " + name);
  if (!AssignProcessToJobObject(TestJob(), adopted.process_.get()))
    throw vcl::Win32Error("PeerProcess: AssignProcessToJobObject " + name);
  adopted.id_ = processId;
  adopted.name_ = name;
  return adopted;
}

PeerProcess::~PeerProcess() {
  if (process_ && Running()) Kill();
}

bool PeerProcess::Running() const {
  return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

bool PeerProcess::WaitForExit(DWORD timeoutMs) {
  return WaitUntil([&] { return !Running(); }, timeoutMs, 10);
}

DWORD PeerProcess::ExitCode() const {
  if (Running()) throw vcl::Exception("PeerProcess::ExitCode: " + name_ + " still runs");
  DWORD code = 0;
  if (!GetExitCodeProcess(process_.get(), &code)) throw vcl::Win32Error("GetExitCodeProcess");
  return code;
}

void PeerProcess::Kill() {
  TerminateProcess(process_.get(), 255);
  WaitForSingleObject(process_.get(), 5000);
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, DWORD timeoutMs) {
  static std::atomic<int> runs{0};
  char temp[MAX_PATH];
  if (!GetTempPathA(MAX_PATH, temp)) throw vcl::Win32Error("GetTempPath");
  const std::string outputFile = std::string(temp) + "glimpso-run-" + std::to_string(GetCurrentProcessId()) +
                                 "-" + std::to_string(++runs) + ".txt";
  RunResult result;
  {
    PeerProcess process = PeerProcess::Start(program, args, outputFile);
    if (!process.WaitForExit(timeoutMs))
      throw vcl::Exception("RunProgram: " + program + " did not end within " + std::to_string(timeoutMs) +
                           " ms");
    result.exitCode = process.ExitCode();
  }
  {
    std::ifstream in(outputFile, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  DeleteFileA(outputFile.c_str());
  return result;
}

RunResult RunClipput(const std::vector<std::string>& args, DWORD timeoutMs) {
  return RunProgram("clipput.exe", args, timeoutMs);
}

}  // namespace e2e
