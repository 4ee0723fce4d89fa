#include "simulator/IpcRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

static_assert(std::endian::native == std::endian::little, "the request block is little-endian");

namespace {

void PutWord(std::span<std::byte> view, std::size_t at, std::uint32_t value) {
  std::memcpy(view.data() + at, &value, sizeof value);
}

std::uint32_t GetWord(std::span<const std::byte> view, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, view.data() + at, sizeof value);
  return value;
}

// A read's record number: its place in the batch, counted from 1.
std::uint32_t RecordNumber(std::size_t index) {
  return static_cast<std::uint32_t>(index + 1);
}

}  // namespace

void IpcRecordQueue::Attach(IpcView view) {
  view_ = view;
  next_ = 0;
  records_.clear();
}

void IpcRecordQueue::Detach() {
  view_ = {};
  next_ = 0;
  records_.clear();
}

bool IpcRecordQueue::Fits(std::size_t header, std::uint32_t size) const {
  // size_t is at least 32 bits, and next_ stays below the limit, so this cannot wrap.
  return next_ + IpcTerminatorSize + header <= IpcRequestLimit &&
         size <= IpcRequestLimit - (next_ + IpcTerminatorSize + header);
}

std::uint32_t IpcRecordQueue::QueueRead(std::uint32_t offset, std::uint32_t size, void* destination) {
  if (!Attached()) return IpcNotOpen;
  if (!Fits(IpcReadHeaderSize, size)) return IpcBufferFull;
  PutWord(view_, next_, IpcKindRead);
  PutWord(view_, next_ + 4, offset);
  PutWord(view_, next_ + 8, size);
  PutWord(view_, next_ + 12, RecordNumber(records_.size()));
  std::memset(view_.data() + next_ + IpcReadHeaderSize, 0, size);
  records_.push_back({IpcKindRead, static_cast<std::uint32_t>(next_), size, destination});
  next_ += IpcReadHeaderSize + size;
  return IpcOk;
}

std::uint32_t IpcRecordQueue::QueueWrite(std::uint32_t offset, std::uint32_t size, const void* source) {
  if (!Attached()) return IpcNotOpen;
  if (!Fits(IpcWriteHeaderSize, size)) return IpcBufferFull;
  PutWord(view_, next_, IpcKindWrite);
  PutWord(view_, next_ + 4, offset);
  PutWord(view_, next_ + 8, size);
  if (size != 0) std::memcpy(view_.data() + next_ + IpcWriteHeaderSize, source, size);
  records_.push_back({IpcKindWrite, static_cast<std::uint32_t>(next_), size, nullptr});
  next_ += IpcWriteHeaderSize + size;
  return IpcOk;
}

std::vector<IpcQueuedRecord> IpcRecordQueue::Seal() {
  if (Attached()) PutWord(view_, next_, IpcKindEnd);
  next_ = 0;
  return std::exchange(records_, {});
}

namespace {

// How many records, from the first, came back as they were sent in the copy of the block;
// copies their answers when told to. An unknown kind is overwritten with 0 in the block itself.
std::size_t WalkServedRecords(std::span<const std::byte> served, IpcView view,
                              std::span<const IpcQueuedRecord> sent, bool copy) {
  std::size_t accepted = 0;
  for (const IpcQueuedRecord& record : sent) {
    // Position and size come from the queue, which kept them inside the request area; only
    // the words read from the block come from the other side.
    const std::size_t at = record.Position;
    const std::size_t header = record.Kind == IpcKindRead ? IpcReadHeaderSize : IpcWriteHeaderSize;
    if (at + header + record.Size > served.size()) break;
    const std::uint32_t kind = GetWord(served, at);
    if (kind != IpcKindRead && kind != IpcKindWrite) {
      if (kind != IpcKindEnd) PutWord(view, at, IpcKindEnd);
      break;
    }
    if (kind != record.Kind || GetWord(served, at + 8) != record.Size) break;
    if (kind == IpcKindRead) {
      if (GetWord(served, at + 12) != RecordNumber(accepted)) break;
      if (copy && record.Destination && record.Size != 0)
        std::memcpy(record.Destination, served.data() + at + IpcReadHeaderSize, record.Size);
    }
    ++accepted;
  }
  return accepted;
}

}  // namespace

std::size_t CopyBackServedReads(IpcView view, std::span<const IpcQueuedRecord> sent) {
  // The simulator can still write into the block while it is read here: the check and the
  // copy work on one copy of it, so that they see the same bytes and a batch is either
  // copied whole or not at all.
  std::size_t end = 0;
  for (const IpcQueuedRecord& record : sent) {
    const std::size_t header = record.Kind == IpcKindRead ? IpcReadHeaderSize : IpcWriteHeaderSize;
    end = std::max(end,
                   std::min<std::size_t>(view.size(), std::size_t{record.Position} + header + record.Size));
  }
  const std::vector<std::byte> served(view.begin(), view.begin() + static_cast<std::ptrdiff_t>(end));
  const std::size_t accepted = WalkServedRecords(served, view, sent, false);
  if (accepted != sent.size()) return accepted;
  return WalkServedRecords(served, view, sent, true);
}
