// The fault-injecting pen bookkeeping shared by the devices, and the device that paints into
// a Bitmap.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/raster.h"

bool FaultablePaintDevice::TakePaintContextFailure() {
  const bool fail = failPaintContext_;
  failPaintContext_ = false;
  return fail;
}

bool FaultablePaintDevice::AllocatePen(int /*style*/, int /*width*/, COLORREF /*colour*/) {
  if (failPenCountdown_ > 0) {
    --failPenCountdown_;
    if (failPenCountdown_ == 0) {
      return false;
    }
  }
  return true;
}

void FaultablePaintDevice::OnPenCreated(const CPen& /*pen*/) {
  ++livePens_;
  ++pensCreated_;
}

void FaultablePaintDevice::OnPenDeleted(const CPen& /*pen*/) {
  --livePens_;
}

void RasterDevice::EraseClip(COLORREF colour) {
  dc_.WriteHeld();
  if (!replay_) {
    for (const RECT& rect : clip_.rects()) {
      bitmap_.Fill(rect, colour);
    }
    return;
  }
  MakePendingErase();
  erasePending_ = true;
  eraseColour_ = colour;
  eraseRects_ = clip_.rects();
}

void RasterDevice::MakePendingErase() {
  if (!erasePending_) {
    return;
  }
  erasePending_ = false;
  for (const RECT& rect : eraseRects_) {
    bitmap_.Fill(rect, eraseColour_);
  }
}

void RasterDevice::EnableReplay() {
  replay_ = true;
  last_.resize(kRecordCapacity);
  blockInputs_.resize(kBlockInputCapacity);
  eraseRects_.reserve(16);
  lastClip_.reserve(16);
  bitmap_.PrepareSnapshot();
  dc_.SetObserver(this);
}

void RasterDevice::FinishPaint() {
  if (erasePending_) {
    MakePendingErase();
    lastValid_ = false;
  }
}

void RasterDevice::Settle() {
  dc_.WriteHeld();
  if (painting_ && matching_) {
    Diverge();
    ArmRecord();  // the paint goes on recording, as after Admit
  } else if (!painting_ && erasePending_) {
    MakePendingErase();
    lastValid_ = false;
  }
}

CDC* RasterDevice::BeginPaint() {
  if (TakePaintContextFailure()) {
    return nullptr;
  }
  dc_.Reset();
  dc_.SetRecord(nullptr, nullptr);
  painting_ = true;
  if (!replay_) {
    return &dc_;
  }
  blockOpen_ = false;
  // Only a paint that starts from a known picture, its clip erased whole, can serve the next.
  const bool erasesClip = erasePending_ && eraseRects_ == clip_.rects();
  matching_ = erasesClip && lastValid_ && bitmap_.generation() == lastGeneration_ &&
              lastClip_ == clip_.rects() && lastColour_ == eraseColour_;
  if (matching_) {
    erasePending_ = false;  // the image already holds the erase under the last paint's pixels
    dc_.SetSkip(last_.data(), last_.data() + lastCount_);
  } else {
    bitmap_.StopSnapshot();
    MakePendingErase();
    snapshotValid_ = false;
    snapshotPending_ = erasesClip;
    snapshotFrom_ = Anchor();
  }
  recording_ = erasesClip;
  lastColour_ = eraseColour_;
  matched_ = 0;
  overflow_ = false;
  if (!matching_) {
    lastCount_ = 0;
    if (recording_) {
      ArmRecord();
    }
  }
  return &dc_;
}

bool RasterDevice::Admit(const DrawOp& op) {
  if (!recording_) {
    return true;
  }
  if (matching_) {
    // The context skipped every operation equal to the last paint's; this one differs.
    Diverge();
  }
  DisarmRecord();
  if (snapshotPending_ && lastCount_ == snapshotFrom_) {
    bitmap_.StartSnapshot();
    snapshotPending_ = false;
    snapshotValid_ = true;
  }
  if (lastCount_ < kRecordCapacity) {
    last_[lastCount_++] = op;
  } else {
    overflow_ = true;
  }
  ArmRecord();
  return true;
}

std::size_t RasterDevice::Cursor() const {
  if (matching_) {
    return static_cast<std::size_t>(dc_.skipNext() - last_.data());
  }
  if (dc_.recordNext() != nullptr) {
    return static_cast<std::size_t>(dc_.recordNext() - last_.data());
  }
  return lastCount_;
}

bool RasterDevice::BeginBlock(const void* inputs, std::size_t size) {
  if (!painting_ || !recording_) {
    return false;
  }
  if (blockOpen_) {
    // Blocks do not nest: neither is kept, and both ends that follow find nothing open.
    blockOpen_ = false;
    blockValid_ = false;
    return false;
  }
  const std::size_t at = Cursor();
  if (matching_ && blockValid_ && blockStart_ == at && blockEnd_ <= lastCount_ &&
      blockSize_ == size && std::memcmp(blockInputs_.data(), inputs, size) == 0) {
    // The last paint made the same block here: its operations are this paint's too.
    dc_.SetSkip(last_.data() + blockEnd_, last_.data() + lastCount_);
    ++skippedBlocks_;
    return true;
  }
  // This paint makes the block; its inputs are now the ones to compare the next paint's with.
  blockValid_ = false;
  if (size > blockInputs_.size()) {
    return false;
  }
  std::memcpy(blockInputs_.data(), inputs, size);
  blockSize_ = size;
  blockStart_ = at;
  blockOpen_ = true;
  return false;
}

void RasterDevice::EndBlock() {
  if (!blockOpen_) {
    return;
  }
  blockOpen_ = false;
  blockEnd_ = Cursor();
  blockValid_ = true;  // until EndPaint finds that the record cannot serve the next paint
}

std::size_t RasterDevice::Anchor() const {
  // The second smallest of the recent points where paints parted: one outlier (a paint that
  // changed from its start, as when a stored point is added) does not pull it down.
  std::array<std::size_t, kRecentDivergences> sorted = recentDivergences_;
  std::sort(sorted.begin(), sorted.end());
  return sorted[1];
}

void RasterDevice::ArmRecord() {
  // The slot where the snapshot starts goes through Admit, which starts it.
  const std::size_t end = snapshotPending_ && snapshotFrom_ >= lastCount_
                              ? std::min(snapshotFrom_, kRecordCapacity)
                              : kRecordCapacity;
  if (lastCount_ < end) {
    dc_.SetRecord(last_.data() + lastCount_, last_.data() + end);
  }
}

void RasterDevice::DisarmRecord() {
  if (dc_.recordNext() != nullptr) {
    lastCount_ = static_cast<std::size_t>(dc_.recordNext() - last_.data());
    dc_.SetRecord(nullptr, nullptr);
  }
}

void RasterDevice::TakeMatched() {
  if (matching_) {
    matched_ = static_cast<std::size_t>(dc_.skipNext() - last_.data());
  }
}

void RasterDevice::Diverge() {
  TakeMatched();
  dc_.SetSkip(nullptr, nullptr);
  matching_ = false;
  const std::size_t at = matched_;
  replayedOps_ += at;
  recentDivergences_[nextDivergence_] = at;
  nextDivergence_ = (nextDivergence_ + 1) % kRecentDivergences;

  std::size_t from = 0;
  // The bitmap ends a snapshot by itself when its log has no room for a write.
  const bool rewound = snapshotValid_ && bitmap_.snapshotting() && at >= snapshotFrom_;
  if (rewound) {
    // Back to the last paint's state after snapshotFrom_ operations...
    bitmap_.RewindSnapshot();
    from = snapshotFrom_;
  } else {
    bitmap_.StopSnapshot();
    for (const RECT& rect : clip_.rects()) {
      bitmap_.Fill(rect, lastColour_);
    }
  }
  // ... then on to its state after `at`, where this paint parts from it. The next snapshot
  // starts where later paints are likely to part: at the anchor, or here if it is further.
  const std::size_t start = std::max(from, Anchor());
  dc_.SetObserver(nullptr);
  if (rewound && start == from) {
    // The snapshot already holds the state there, and this paint keeps the operations before
    // it: it goes on from there, its log empty again.
    for (std::size_t i = from; i < at; ++i) {
      dc_.Draw(last_[i]);
    }
  } else {
    bitmap_.StopSnapshot();
    // A snapshot starting beyond `at` begins when this paint's own drawing gets there (Admit).
    const std::size_t snapshotAt = std::min(start, at);
    for (std::size_t i = from; i < snapshotAt; ++i) {
      dc_.Draw(last_[i]);
    }
    if (start <= at) {
      dc_.WriteHeld();  // the runs held so far lie under the snapshot, not in its log
      bitmap_.StartSnapshot();
      for (std::size_t i = start; i < at; ++i) {
        dc_.Draw(last_[i]);
      }
    }
  }
  dc_.SetObserver(this);
  redrawnOps_ += at - from;
  lastCount_ = at;  // what follows is this paint's own
  snapshotFrom_ = start;
  snapshotValid_ = start <= at;
  snapshotPending_ = start > at;
}

void RasterDevice::EndPaint() {
  // The paint's pens die with it; the context must not keep pointing at one.
  dc_.Reset();
  painting_ = false;
  if (!replay_) {
    return;
  }
  if (recording_) {
    TakeMatched();
    DisarmRecord();
    if (matching_ && matched_ == lastCount_) {
      replayedOps_ += matched_;
      dc_.SetSkip(nullptr, nullptr);
    }
    if (matching_ && matched_ < lastCount_) {
      Diverge();  // it ended early: the image must not keep the rest of the last paint
    }
    // Unless it was the same paint again, the record is now this paint's.
    if (!matching_) {
      lastValid_ = !overflow_;
    }
    lastClip_ = clip_.rects();
  } else {
    lastValid_ = false;
    snapshotValid_ = false;
    bitmap_.StopSnapshot();
  }
  if (blockOpen_ || !lastValid_) {
    blockOpen_ = false;  // a block never ended, or a record that cannot serve (an overflow too)
    blockValid_ = false;
  }
  if (snapshotPending_) {
    snapshotPending_ = false;  // the paint ended before the snapshot's starting point
    snapshotValid_ = false;
  }
  matching_ = false;
  recording_ = false;
  lastGeneration_ = bitmap_.generation();
}
