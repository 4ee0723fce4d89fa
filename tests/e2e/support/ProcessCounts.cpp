#include "e2e/support/ProcessCounts.h"

#include <psapi.h>
#include <winternl.h>

#include <vector>

#include "e2e/support/PeerProcess.h"

namespace e2e {

namespace {

// An entry of the GDI handle table that Wine keeps per process, as it lays it out on x64.
struct GdiTableEntry {
  std::uint64_t object;
  std::uint32_t owner;
  std::uint16_t generation;
  std::uint8_t type;  // 0 for a free entry
  std::uint8_t flags;
  std::uint64_t user;
};
static_assert(sizeof(GdiTableEntry) == 24);
constexpr std::size_t kGdiTableEntries = 65536;
constexpr std::size_t kPebGdiTableOffset = 0xf8;  // GdiSharedHandleTable in the x64 PEB

long CountWineGdiObjects(HANDLE process, std::string& kinds) {
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0)
    return -1;
  std::uint64_t table = 0;
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTableOffset,
                         &table, sizeof table, &read) ||
      table == 0)
    return -1;
  std::vector<GdiTableEntry> entries(kGdiTableEntries);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                         entries.size() * sizeof(GdiTableEntry), &read))
    return -1;
  long live = 0;
  long byKind[256] = {};
  for (const GdiTableEntry& entry : entries)
    if (entry.type != 0) ++live, ++byKind[entry.type];
  for (int kind = 1; kind < 256; ++kind)
    if (byKind[kind])
      kinds += (kinds.empty() ? "" : " ") + std::to_string(kind) + ":" + std::to_string(byKind[kind]);
  return live;
}

// SystemHandleInformation (16): a count, then one entry per open handle of the system.
struct SystemHandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  void* object;
  ACCESS_MASK access;
};

long CountHandlesOfProcess(DWORD processId) {
  constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
  constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                                     static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
  const auto* entries = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(void*));
  long owned = 0;
  for (ULONG n = 0; n < count; ++n)
    if (entries[n].ownerPid == processId) ++owned;
  return owned;
}

}  // namespace

ProcessCounts ReadProcessCounts(HANDLE process) {
  ProcessCounts counts;
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, &memory, sizeof memory)) counts.privateBytes = memory.PagefileUsage;
  if (!RunningUnderWine()) {
    counts.source = "GetGuiResources, GetProcessHandleCount";
    counts.gdiObjects = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles)) counts.handles = static_cast<long>(handles);
    return counts;
  }
  counts.source = "Wine's GDI handle table of the process, the system's handle list";
  counts.gdiObjects = CountWineGdiObjects(process, counts.gdiKinds);
  counts.handles = CountHandlesOfProcess(GetProcessId(process));
  return counts;
}

}  // namespace e2e
