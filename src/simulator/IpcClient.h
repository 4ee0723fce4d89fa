#pragma once

// Client end of the flight simulator's inter-process link (FSUIPC). The client finds the
// simulator's window, creates a named 32 KB block in the paging file, queues read and write
// records into it, and sends the registered message "FsasmLib:IPC" with the block's name
// (as a global atom) so that the simulator serves the batch.
//
//   IpcOpen(0, result);                        // any simulator version
//   IpcRead(0x3324, 4, &altitude, result);     // queue, as many as fit
//   IpcProcess(result);                        // send, wait, copy the answers back
//   IpcClose();
//
// Every call but IpcClose stores one of the Ipc* codes (IpcRecords.h) in result and returns
// true only with IpcOk. Everything runs on the calling thread. The waits of one connection,
// its open and all its batches together, stay within about 2.5 s: a simulator that is hung or
// silent fails the batch then (IpcTimedOut or IpcSendFailed) and every later one at once. A
// batch whose block does not give back every record it was sent fails with IpcRejected.

#include <windows.h>

#include <cstdint>

#include "simulator/IpcHandles.h"
#include "simulator/IpcRecords.h"
#include "vcl/Handles.h"

class IpcClient {
 public:
  static constexpr std::uint32_t OwnVersion = 1004;
  static constexpr ULONGLONG DefaultBudgetMs = 2500;

  IpcClient() = default;
  ~IpcClient() { IpcClose(); }
  IpcClient(const IpcClient&) = delete;
  IpcClient& operator=(const IpcClient&) = delete;

  // requiredSimVersion 0 accepts any simulator; otherwise the simulator's version (the low
  // half of its version word) must equal it.
  bool IpcOpen(std::uint32_t requiredSimVersion, std::uint32_t& result);
  // Safe in any state.
  void IpcClose();
  // The destination is written only by a later successful IpcProcess; null means not copied.
  bool IpcRead(std::uint32_t offset, std::uint32_t size, void* destination, std::uint32_t& result);
  // The source bytes are copied at once.
  bool IpcWrite(std::uint32_t offset, std::uint32_t size, const void* source, std::uint32_t& result);
  // Afterwards the batch is empty, whatever the outcome.
  bool IpcProcess(std::uint32_t& result);

  bool IsOpen() const { return static_cast<bool>(MapView); }
  // All the waiting of the connections opened from now on.
  void SetBudget(ULONGLONG milliseconds) { BudgetMs = milliseconds; }

 protected:
  std::uint32_t FsuipcVersion = 0;  // from offset 0x3304
  std::uint32_t FsVersion = 0;      // from offset 0x3308; after an open only its low half
  std::uint32_t ClientVersion = OwnVersion;
  HWND SimWindow = nullptr;
  UINT IpcMessage = 0;
  UniqueGlobalAtom MapAtom;
  vcl::UniqueKernelHandle MapHandle;
  UniqueMappedView MapView;
  // The batch being built: its write position and, per read, the destination to copy to.
  IpcRecordQueue Batch;
  // When the connection's time to wait runs out (GetTickCount64).
  ULONGLONG BudgetEnd = 0;
  ULONGLONG BudgetMs = DefaultBudgetMs;

 private:
  bool FailOpen(std::uint32_t code, std::uint32_t& result);
  ULONGLONG RemainingMs() const;
  // The pause after a failed send, cut short by the budget.
  void Pause() const;
};
