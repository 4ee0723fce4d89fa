// The simulator's side of the link: the record queue built from the input's first bytes (reads
// and writes of sizes it chooses, until one is refused), then the rest of the input as the block
// the simulator hands back. The copy-back must stay inside the block and the destinations, and
// copy a batch whole or not at all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "simulator/IpcRecords.h"

namespace {

constexpr std::uint8_t kUntouched = 0xC5;

// Each queued read's destination, on the heap at exactly its size so that ASan sees a step past.
struct Destination {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint32_t size;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto block = std::make_unique<std::array<std::byte, IpcBlockSize>>();
  block->fill(std::byte{0xEE});
  IpcRecordQueue queue;
  queue.Attach(IpcView(*block));

  // Two bytes per record: kind and size (scaled, so that the queue can also fill up).
  std::vector<Destination> destinations;
  std::size_t at = 0;
  const std::uint8_t source[256] = {};
  for (; at + 2 <= size && data[at] != 0xFF; at += 2) {
    const std::uint32_t length = data[at + 1] * (data[at] & 0x40 ? 128u : 1u);
    if (data[at] & 1) {
      destinations.push_back({std::make_unique<std::uint8_t[]>(length + 1), length});
      std::memset(destinations.back().bytes.get(), kUntouched, length + 1);
      if (queue.QueueRead(static_cast<std::uint32_t>(at), length, destinations.back().bytes.get()) != IpcOk) {
        destinations.pop_back();
        break;
      }
    } else if (queue.QueueWrite(static_cast<std::uint32_t>(at), length % sizeof source, source) != IpcOk) {
      break;
    }
  }
  const std::vector<IpcQueuedRecord> sent = queue.Seal();
  if (at < size) at += 1;

  // The simulator's answer: the rest of the input over the start of the block.
  std::memcpy(block->data(), data + at, std::min(size - at, IpcBlockSize));
  const std::size_t accepted = CopyBackServedReads(IpcView(*block), sent);
  if (accepted > sent.size()) __builtin_trap();
  for (const Destination& d : destinations) {
    if (d.bytes[d.size] != kUntouched) __builtin_trap();  // written past the destination
    if (accepted < sent.size())
      for (std::uint32_t i = 0; i < d.size; ++i)
        if (d.bytes[i] != kUntouched) __builtin_trap();  // a batch served in part copied something
  }
  return 0;
}
