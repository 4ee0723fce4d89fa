#include "simulator/IpcClient.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr char kServerClass[] = "UIPCMAIN";
constexpr char kSimulatorClass[] = "FS98MAIN";
constexpr char kMessageName[] = "FsasmLib:IPC";

constexpr std::uint32_t kFsuipcVersionOffset = 0x3304;
constexpr std::uint32_t kFsVersionOffset = 0x3308;
constexpr std::uint32_t kClientVersionOffset = 0x330A;
constexpr std::uint32_t kLowestFsuipcVersion = 0x19980005;
constexpr std::uint32_t kFsVersionMark = 0xFADE;
constexpr int kVersionTries = 5;

constexpr int kSendAttempts = 9;
constexpr UINT kSendTimeoutMs = 2000;
constexpr DWORD kPauseMs = 100;
// Every open past the window search takes a fresh number, so no name is ever used twice; the
// capture and the track recorder open connections of their own on two threads.
std::atomic<std::uint32_t> mappingNameCounter = 0;

}  // namespace

ULONGLONG IpcClient::RemainingMs() const {
  const ULONGLONG now = GetTickCount64();
  return now < BudgetEnd ? BudgetEnd - now : 0;
}

void IpcClient::Pause() const {
  Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kPauseMs, RemainingMs())));
}

bool IpcClient::FailOpen(std::uint32_t code, std::uint32_t& result) {
  result = code;
  IpcClose();
  return false;
}

bool IpcClient::IpcOpen(std::uint32_t requiredSimVersion, std::uint32_t& result) {
  if (MapView) {
    result = IpcAlreadyOpen;
    return false;
  }
  FsuipcVersion = 0;
  FsVersion = 0;
  // All the waiting this connection may do, from its open on: a simulator that is hung, gone or
  // silent must not hold the capture (and the user) for long.
  BudgetEnd = GetTickCount64() + BudgetMs;

  bool throughSimulatorWindow = false;
  SimWindow = FindWindowExA(nullptr, nullptr, kServerClass, nullptr);
  if (!SimWindow) {
    SimWindow = FindWindowExA(nullptr, nullptr, kSimulatorClass, nullptr);
    throughSimulatorWindow = true;
  }
  if (!SimWindow) return FailOpen(IpcNoSimulator, result);

  IpcMessage = RegisterWindowMessageA(kMessageName);
  if (IpcMessage == 0) return FailOpen(IpcNoMessage, result);

  char name[MAX_PATH];
  wsprintfA(name, "FsasmLib:IPC:%X:%X", static_cast<unsigned>(GetCurrentProcessId()),
            static_cast<unsigned>(++mappingNameCounter));

  MapAtom.reset(GlobalAddAtomA(name));
  if (!MapAtom) return FailOpen(IpcNoAtom, result);

  // A block of that name made by someone else would be theirs to read and write: refuse it.
  SetLastError(ERROR_SUCCESS);
  MapHandle.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, IpcBlockSize, name));
  if (!MapHandle || GetLastError() == ERROR_ALREADY_EXISTS) return FailOpen(IpcNoMapping, result);

  MapView.reset(MapViewOfFile(MapHandle.get(), FILE_MAP_WRITE, 0, 0, 0));
  if (!MapView) return FailOpen(IpcNoView, result);
  Batch.Attach(IpcView(static_cast<std::byte*>(MapView.get()), IpcBlockSize));

  // A simulator still starting up may answer zeros for a while.
  for (int attempt = 0; attempt < kVersionTries && (FsuipcVersion == 0 || FsVersion == 0); ++attempt) {
    const auto ownVersion = static_cast<std::uint16_t>(ClientVersion);
    const bool processed = IpcRead(kFsuipcVersionOffset, 4, &FsuipcVersion, result) &&
                           IpcRead(kFsVersionOffset, 4, &FsVersion, result) &&
                           (attempt > 0 || IpcWrite(kClientVersionOffset, 2, &ownVersion, result)) &&
                           IpcProcess(result);
    if (!processed) return FailOpen(result, result);
    Pause();
  }

  if (FsuipcVersion < kLowestFsuipcVersion || (FsVersion >> 16) != kFsVersionMark)
    return FailOpen(throughSimulatorWindow ? IpcBadVersionFs98 : IpcBadVersion, result);

  FsVersion &= 0xFFFF;
  if (requiredSimVersion != 0 && requiredSimVersion != FsVersion) return FailOpen(IpcWrongSimulator, result);

  result = IpcOk;
  return true;
}

void IpcClient::IpcClose() {
  SimWindow = nullptr;
  IpcMessage = 0;
  MapAtom.reset();
  Batch.Detach();
  MapView.reset();
  MapHandle.reset();
}

bool IpcClient::IpcRead(std::uint32_t offset, std::uint32_t size, void* destination, std::uint32_t& result) {
  result = Batch.QueueRead(offset, size, destination);
  return result == IpcOk;
}

bool IpcClient::IpcWrite(std::uint32_t offset, std::uint32_t size, const void* source,
                         std::uint32_t& result) {
  result = Batch.QueueWrite(offset, size, source);
  return result == IpcOk;
}

bool IpcClient::IpcProcess(std::uint32_t& result) {
  if (!MapView) {
    result = IpcNotOpen;
    return false;
  }
  if (Batch.Empty()) {
    result = IpcNothingQueued;
    return false;
  }
  const std::vector<IpcQueuedRecord> sent = Batch.Seal();

  DWORD_PTR reply = 0;
  DWORD lastError = ERROR_SUCCESS;
  bool delivered = false;
  for (int attempt = 0; attempt < kSendAttempts && !delivered && RemainingMs() > 0; ++attempt) {
    SetLastError(ERROR_SUCCESS);
    // SMTO_BLOCK: this thread handles no other messages while the simulator works.
    // SMTO_ABORTIFHUNG: a simulator that is not answering any messages is not waited for.
    const UINT timeout = static_cast<UINT>(std::min<ULONGLONG>(kSendTimeoutMs, RemainingMs()));
    delivered = SendMessageTimeoutW(SimWindow, IpcMessage, static_cast<WPARAM>(MapAtom.get()), 0,
                                    SMTO_BLOCK | SMTO_ABORTIFHUNG, timeout, &reply) != 0;
    if (!delivered) {
      lastError = GetLastError();
      Pause();
    }
  }
  if (!delivered) {
    result = lastError != ERROR_SUCCESS ? IpcSendFailed : IpcTimedOut;
    return false;
  }
  if (reply != 1) {
    result = IpcRejected;
    return false;
  }

  // A block that does not give back every record it was sent is no answer.
  if (CopyBackServedReads(IpcView(static_cast<std::byte*>(MapView.get()), IpcBlockSize), sent) !=
      sent.size()) {
    result = IpcRejected;
    return false;
  }
  result = IpcOk;
  return true;
}
