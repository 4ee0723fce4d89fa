#pragma once

// The request block shared with the simulator: a batch of read and write records packed into
// the 32768-byte view, a zero kind behind the last one, and the copy-back of the answers.
//
//   read  (kind 1): kind, offset, size, record number, then size bytes for the answer
//   write (kind 2): kind, offset, size, then the size bytes to write
//
// All fields are little-endian 32-bit. The fourth field of a read cannot hold a 64-bit
// address, so it carries the record's number in the batch, and the destinations stay on
// this side in the queue's own table. Anyone who can open the mapping can write into it:
// the copy-back trusts only that table, never the sizes found in the view.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Result codes of the simulator client: every operation but closing stores one of them.
inline constexpr std::uint32_t IpcOk = 0;
inline constexpr std::uint32_t IpcAlreadyOpen = 1;
inline constexpr std::uint32_t IpcNoSimulator = 2;
inline constexpr std::uint32_t IpcNoMessage = 3;
inline constexpr std::uint32_t IpcNoAtom = 4;
inline constexpr std::uint32_t IpcNoMapping = 5;
inline constexpr std::uint32_t IpcNoView = 6;
inline constexpr std::uint32_t IpcBadVersion = 7;
inline constexpr std::uint32_t IpcWrongSimulator = 8;
inline constexpr std::uint32_t IpcNotOpen = 9;
inline constexpr std::uint32_t IpcNothingQueued = 10;
inline constexpr std::uint32_t IpcTimedOut = 11;
inline constexpr std::uint32_t IpcSendFailed = 12;
inline constexpr std::uint32_t IpcRejected = 13;
inline constexpr std::uint32_t IpcBadVersionFs98 = 14;
inline constexpr std::uint32_t IpcBufferFull = 15;

inline constexpr std::size_t IpcBlockSize = 0x8000;
// Requests stay below this mark; the last 256 bytes of the block are never used.
inline constexpr std::size_t IpcRequestLimit = 0x7F00;

inline constexpr std::uint32_t IpcKindEnd = 0;
inline constexpr std::uint32_t IpcKindRead = 1;
inline constexpr std::uint32_t IpcKindWrite = 2;
inline constexpr std::size_t IpcReadHeaderSize = 16;
inline constexpr std::size_t IpcWriteHeaderSize = 12;
// The records hold no pointers, so 32- and 64-bit clients and servers share one layout.
static_assert(IpcReadHeaderSize == 4 * sizeof(std::uint32_t));
static_assert(IpcWriteHeaderSize == 3 * sizeof(std::uint32_t));
inline constexpr std::size_t IpcTerminatorSize = 4;

using IpcView = std::span<std::byte, IpcBlockSize>;

// What the client remembers of one queued record.
struct IpcQueuedRecord {
  std::uint32_t Kind;
  std::uint32_t Position;  // of the record's first byte in the view
  std::uint32_t Size;      // of its data
  void* Destination;       // reads only; null means served but not copied
};

// The batch being built in a view. Without a view every queueing answers IpcNotOpen.
class IpcRecordQueue {
 public:
  void Attach(IpcView view);
  void Detach();
  bool Attached() const { return !view_.empty(); }

  // Each returns IpcOk, IpcNotOpen or IpcBufferFull; a refused record changes nothing.
  std::uint32_t QueueRead(std::uint32_t offset, std::uint32_t size, void* destination);
  std::uint32_t QueueWrite(std::uint32_t offset, std::uint32_t size, const void* source);

  bool Empty() const { return records_.empty(); }
  // Where the next record goes, counted from the start of the view.
  std::size_t QueuedBytes() const { return next_; }

  // Writes the zero kind behind the last record and empties the queue; the result is what
  // was sent, for CopyBackServedReads once the simulator has answered.
  std::vector<IpcQueuedRecord> Seal();

 private:
  bool Fits(std::size_t header, std::uint32_t size) const;

  std::span<std::byte> view_;
  std::size_t next_ = 0;
  std::vector<IpcQueuedRecord> records_;
};

// Walks a served batch in the order it was sent, on one copy of the block taken first (the
// other side may go on writing into it). A record whose kind, size or number is not what was
// queued ends the walk; an unknown kind is overwritten with 0 first. Only when every record
// came back is each read's answer copied to its destination: a batch served in part leaves
// every destination as it was. Returns how many records were accepted.
std::size_t CopyBackServedReads(IpcView view, std::span<const IpcQueuedRecord> sent);
