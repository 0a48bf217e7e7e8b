// A device that replays: whatever its paints skip, its pixels are those of a device that erases
// and draws everything, frame after frame, and a copy kept through TakeUnsent stays exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/raster.h"

namespace {

constexpr std::int32_t kWidth = 90;
constexpr std::int32_t kHeight = 70;

struct Op {
  bool pixel;
  std::int32_t x0, y0, x1, y1;
  int pen;  // 0 .. 2, or 3: a pen deleted before the op
  COLORREF colour;
};

class Painter {
 public:
  explicit Painter(bool replay) : bitmap_(kWidth, kHeight, DIALOG_BACKGROUND), device_(bitmap_) {
    if (replay) {
      device_.EnableReplay();
    }
  }

  // One paint as the window makes it: erase (when asked), then the operations; the first
  // blockOps of them (when there are that many) as a block whose inputs are those operations.
  void Paint(const std::vector<RECT>& clip, bool erase, COLORREF eraseColour, bool failContext,
             const std::vector<Op>& ops, std::size_t blockOps = 0) {
    device_.clip().Clear();
    for (const RECT& r : clip) {
      device_.clip().Add(r);
    }
    if (erase) {
      device_.EraseClip(eraseColour);
    }
    if (failContext) {
      device_.FailNextPaintContext();
    }
    if (CDC* dc = device_.BeginPaint()) {
      CPen pens[4];
      device_.CreatePen(pens[0], PS_SOLID, 1, RGB(200, 0, 0));
      device_.CreatePen(pens[1], PS_SOLID, 2, RGB(0, 150, 0));
      device_.CreatePen(pens[2], PS_DOT, 1, RGB(0, 0, 200));
      device_.CreatePen(pens[3], PS_SOLID, 2, RGB(9, 9, 9));
      device_.DeleteObject(pens[3]);
      const auto draw = [&](const Op& op) {
        if (op.pixel) {
          dc->SetPixel(op.x0, op.y0, op.colour);
        } else {
          dc->SelectObject(&pens[op.pen]);
          dc->MoveTo(op.x0, op.y0);
          dc->LineTo(op.x1, op.y1);
        }
      };
      std::size_t next = 0;
      if (blockOps > 0 && blockOps <= ops.size()) {
        std::vector<std::int32_t> inputs;
        for (std::size_t i = 0; i < blockOps; ++i) {
          const Op& op = ops[i];
          inputs.insert(inputs.end(), {op.pixel ? 1 : 0, op.x0, op.y0, op.x1, op.y1, op.pen,
                                       static_cast<std::int32_t>(op.colour)});
        }
        auto& raster = static_cast<RasterDC&>(*dc);
        if (!raster.BeginBlock(inputs.data(), inputs.size() * sizeof(std::int32_t))) {
          for (std::size_t i = 0; i < blockOps; ++i) {
            draw(ops[i]);
          }
        }
        raster.EndBlock();
        next = blockOps;
      }
      for (std::size_t i = next; i < ops.size(); ++i) {
        draw(ops[i]);
      }
      for (CPen& pen : pens) {
        device_.DeleteObject(pen);
      }
      device_.EndPaint();
    }
    device_.FinishPaint();
  }

  std::vector<std::uint32_t> Pixels() const {
    const std::uint32_t* p = std::as_const(bitmap_).data();
    return {p, p + kWidth * kHeight};
  }

  Bitmap bitmap_;
  RasterDevice device_;
};

// Random paints, most of them repeating the last one's start, on a replaying device and on a
// plain one; with blockOps, each paint's first operations are one block.
void RandomPaintsLeaveThePixelsOfDrawingEverything(std::size_t blockOps) {
  std::mt19937 random(7);
  const auto coordinate = [&](std::int32_t size) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size + 30)) - 15;
  };
  const auto randomOp = [&] {
    Op op{};
    op.pixel = random() % 4 == 0;
    op.x0 = coordinate(kWidth);
    op.y0 = coordinate(kHeight);
    op.x1 = op.x0 + static_cast<std::int32_t>(random() % 41) - 20;
    op.y1 = op.y0 + static_cast<std::int32_t>(random() % 41) - 20;
    op.pen = static_cast<int>(random() % 4);
    op.colour = RGB(1, 2, static_cast<std::uint8_t>(random() % 3));
    return op;
  };

  Painter reference(false);
  Painter replaying(true);
  std::vector<std::uint32_t> mirror = replaying.Pixels();
  std::vector<Op> ops(60);
  for (Op& op : ops) {
    op = randomOp();
  }
  std::vector<RECT> clip{{0, 0, kWidth, kHeight}};
  COLORREF colour = DIALOG_BACKGROUND;

  for (int frame = 0; frame < 1500; ++frame) {
    const unsigned change = random() % 16;
    if (change < 6) {
      // Most frames: the tail moves, the start stays, as in an animation.
      const std::size_t from = ops.size() - 1 - random() % std::min<std::size_t>(ops.size(), 6);
      for (std::size_t i = from; i < ops.size(); ++i) {
        ops[i] = randomOp();
      }
    } else if (change == 6) {
      ops[random() % ops.size()] = randomOp();  // anywhere
    } else if (change == 7 && ops.size() > 10) {
      ops.resize(ops.size() - 1 - random() % 5);  // shorter
    } else if (change == 8 && ops.size() < 90) {
      ops.push_back(randomOp());
    } else if (change == 9) {
      clip = random() % 2 == 0 ? std::vector<RECT>{{0, 0, kWidth, kHeight}}
                               : std::vector<RECT>{{5, 3, 60, 50}, {40, 30, 200, 200}};
    } else if (change == 10) {
      colour = random() % 2 == 0 ? DIALOG_BACKGROUND : RGB(30, 40, 50);
    } else if (change == 11) {
      // A write outside any paint, to both.
      const std::int32_t x = coordinate(kWidth);
      const std::int32_t y = coordinate(kHeight);
      reference.bitmap_.SetPixelValue(x, y, 0xFF123456u);
      replaying.bitmap_.SetPixelValue(x, y, 0xFF123456u);
    }
    const bool erase = random() % 20 != 0;
    const bool fail = random() % 50 == 0;
    reference.Paint(clip, erase, colour, fail, ops);
    replaying.Paint(clip, erase, colour, fail, ops, blockOps);
    ASSERT_EQ(replaying.Pixels(), reference.Pixels()) << "frame " << frame;

    // The screen's copy, kept through the changed tiles alone, follows.
    const std::uint32_t* source = std::as_const(replaying.bitmap_).data();
    replaying.bitmap_.TakeUnsent({0, 0, kWidth, kHeight}, false, [&](const RECT& r) {
      for (std::int32_t y = r.top; y < r.bottom; ++y) {
        for (std::int32_t x = r.left; x < r.right; ++x) {
          mirror[static_cast<std::size_t>(y * kWidth + x)] = source[y * kWidth + x];
        }
      }
    });
    ASSERT_EQ(mirror, replaying.Pixels()) << "frame " << frame;
  }
  // The replay was really taken, most of the time.
  EXPECT_GT(replaying.device_.replayedOps(), 1500u * 5u);
  if (blockOps > 0) {
    // And so was the block, whenever its operations and the picture under it stayed.
    EXPECT_GT(replaying.device_.skippedBlocks(), 100u);
  } else {
    EXPECT_EQ(replaying.device_.skippedBlocks(), 0u);
  }
}

TEST(Replay, PaintsLeaveExactlyThePixelsOfDrawingEverything) {
  RandomPaintsLeaveThePixelsOfDrawingEverything(0);
}

// A block found in the image is not made at all; one whose inputs, place or picture changed is.
TEST(Replay, BlocksLeaveExactlyThePixelsOfDrawingEverything) {
  RandomPaintsLeaveThePixelsOfDrawingEverything(30);
}

// Inside a block, the long runs of a line that stay in one column are held back and written
// later. Whatever is drawn over one before then (a pixel, a line inside the image, a line that
// leaves it, another column over part of it) must still end up over it. Fresh random blocks,
// each drawn without a block and in one, on a plain and on a replaying device.
TEST(Replay, WhatABlockDrawsOverItsHeldColumnsStaysOverThem) {
  std::mt19937 random(3);
  const auto at = [&](std::int32_t lo, std::int32_t hi) {
    return lo + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(hi - lo + 1));
  };
  const auto randomOp = [&] {
    const std::int32_t x = at(-2, kWidth + 1);
    const std::int32_t y = at(0, kHeight - 1);
    const int pen = at(0, 2);
    switch (random() % 8) {
      case 0:
        return Op{true, x, y, 0, 0, 0, RGB(1, 2, static_cast<std::uint8_t>(at(0, 3)))};
      case 1:  // short, often wholly inside the image
        return Op{false,
                  x,
                  y,
                  std::clamp(x + at(-3, 3), 0, kWidth - 1),
                  std::clamp(y + at(-40, 40), 0, kHeight - 1),
                  pen,
                  0};
      default: {  // a column, full height or ending inside the image at either end
        const std::int32_t top = random() % 2 == 0 ? at(-3000, -1) : at(0, 30);
        const std::int32_t bottom = random() % 2 == 0 ? at(kHeight, 3000) : at(40, kHeight - 1);
        Op op{false, x, top, x + at(-2, 2), bottom, pen, 0};
        if (random() % 2 == 0) {
          std::swap(op.y0, op.y1);
        }
        return op;
      }
    }
  };
  const std::vector<RECT> clip{{0, 0, kWidth, kHeight}};
  Painter reference(false);
  Painter plain(false);
  Painter replaying(true);
  std::vector<Op> ops(24);
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 4 == 0) {
      for (Op& op : ops) {
        op = randomOp();
      }
    } else {
      ops[random() % ops.size()] = randomOp();
    }
    reference.Paint(clip, true, DIALOG_BACKGROUND, false, ops);
    plain.Paint(clip, true, DIALOG_BACKGROUND, false, ops, ops.size() - 4);
    replaying.Paint(clip, true, DIALOG_BACKGROUND, false, ops, ops.size() - 4);
    ASSERT_EQ(plain.Pixels(), reference.Pixels()) << "frame " << frame;
    ASSERT_EQ(replaying.Pixels(), reference.Pixels()) << "frame " << frame;
  }
}

// An image given another size loses its pixels, and with them what a block held for it; a
// column held after that is held for the new size.
TEST(Replay, AResizeInsideABlockDropsWhatItHeld) {
  std::vector<std::uint32_t> pictures[2];
  for (const bool block : {false, true}) {
    Bitmap bitmap(40, 40, DIALOG_BACKGROUND);
    RasterDevice device(bitmap);
    device.SetClip({0, 0, 1000, 1000});
    auto& dc = static_cast<RasterDC&>(*device.BeginPaint());
    CPen pen;
    device.CreatePen(pen, PS_SOLID, 2, RGB(0, 150, 0));
    dc.SelectObject(&pen);
    if (!block || !dc.BeginBlock(&pen, sizeof pen)) {
      dc.MoveTo(30, -500);
      dc.LineTo(30, 900);
      bitmap.Resize(kWidth, kHeight, DIALOG_BACKGROUND);
      dc.MoveTo(80, -500);
      dc.LineTo(81, 900);
    }
    if (block) {
      dc.EndBlock();
    }
    device.DeleteObject(pen);
    device.EndPaint();
    const std::uint32_t* p = std::as_const(bitmap).data();
    pictures[block ? 1 : 0].assign(p, p + kWidth * kHeight);
  }
  EXPECT_EQ(pictures[1], pictures[0]);
  EXPECT_EQ(pictures[1][5 * kWidth + 30], PixelFromColour(DIALOG_BACKGROUND));
  EXPECT_EQ(pictures[1][5 * kWidth + 80], PixelFromColour(RGB(0, 150, 0)));
}

// A block begun inside another is a misuse that must not lose operations: neither is skipped.
TEST(Replay, ABlockInsideABlockMakesNeitherABlock) {
  Painter reference(false);
  Painter replaying(true);
  const std::int32_t inputs[] = {1, 2, 3};
  for (int frame = 0; frame < 3; ++frame) {
    for (Painter* p : {&reference, &replaying}) {
      p->device_.SetClip({0, 0, kWidth, kHeight});
      p->device_.EraseClip(DIALOG_BACKGROUND);
      auto& dc = static_cast<RasterDC&>(*p->device_.BeginPaint());
      CPen pen;
      p->device_.CreatePen(pen, PS_SOLID, 1, RGB(200, 0, 0));
      dc.SelectObject(&pen);
      if (!dc.BeginBlock(inputs, sizeof inputs)) {
        dc.MoveTo(1, 1);
        dc.LineTo(80, 9);
        if (!dc.BeginBlock(inputs, sizeof inputs)) {
          dc.LineTo(10, 60);
        }
        dc.EndBlock();
        dc.LineTo(70, 65);  // after the inner end, still in the outer block
      }
      dc.EndBlock();
      dc.SetPixel(frame, 0, RGB(0, 0, 9));
      p->device_.DeleteObject(pen);
      p->device_.EndPaint();
    }
    ASSERT_EQ(replaying.Pixels(), reference.Pixels()) << "frame " << frame;
  }
  EXPECT_EQ(replaying.device_.skippedBlocks(), 0u);
}

// An animation whose frames share a start and differ in their last operations, as the window's
// do between two stored points: once the device has seen where they part, a frame draws nothing
// again to get there, and its snapshot holds only what the frame drew after that point. A frame
// that differs from its first operation (a stored point) moves the start only for itself.
TEST(Replay, FramesThatPartAtTheSamePointRedrawNothingAndLogOnlyTheirTail) {
  std::mt19937 random(11);
  const auto line = [&](int pen) {
    const auto at = [&](std::int32_t size) {
      return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size));
    };
    return Op{false, at(kWidth), at(kHeight), at(kWidth), at(kHeight), pen, 0};
  };
  std::vector<Op> start(40);
  for (Op& op : start) {
    op = line(static_cast<int>(random() % 3));
  }
  std::vector<Op> tails[2];
  for (std::vector<Op>& tail : tails) {
    for (int i = 0; i < 5; ++i) {
      tail.push_back(line(1));
    }
  }
  const auto frame = [&](int n, bool restart) {
    std::vector<Op> ops = start;
    if (restart) {
      ops[0] = line(0);
    }
    ops.insert(ops.end(), tails[n % 2].begin(), tails[n % 2].end());
    return ops;
  };
  const std::vector<RECT> clip{{0, 0, kWidth, kHeight}};

  Painter reference(false);
  Painter replaying(true);
  const auto paint = [&](const std::vector<Op>& ops) {
    reference.Paint(clip, true, DIALOG_BACKGROUND, false, ops);
    replaying.Paint(clip, true, DIALOG_BACKGROUND, false, ops);
    ASSERT_EQ(replaying.Pixels(), reference.Pixels());
  };
  // Enough frames for the device to learn where they part.
  for (int n = 0; n < 12; ++n) {
    paint(frame(n, false));
  }
  const std::uint64_t redrawn = replaying.device_.redrawnOps();
  for (int round = 0; round < 3; ++round) {
    // A tail is five lines of the wide pen: two pixels per step, at most kWidth steps each.
    constexpr std::size_t kTailWrites = 5 * 2 * kWidth;
    for (int n = 0; n < 20; ++n) {
      paint(frame(n, false));
      EXPECT_TRUE(replaying.bitmap_.snapshotting()) << "round " << round << ", frame " << n;
      EXPECT_GT(replaying.bitmap_.undoCount(), 0u) << "round " << round << ", frame " << n;
      EXPECT_LE(replaying.bitmap_.undoCount(), kTailWrites) << "round " << round << ", frame " << n;
    }
    const std::vector<Op> restarted = frame(0, true);
    paint(restarted);
    start[0] = restarted[0];
  }
  EXPECT_EQ(replaying.device_.redrawnOps(), redrawn);
}

// A tail that writes more pixels than the snapshot's log can hold (one per pixel of the image)
// ends the snapshot: the next frame draws from the start again, and frames with short tails
// take up the snapshot again afterwards.
TEST(Replay, ATailTooLongForTheSnapshotEndsItAndLosesNoPixel) {
  const auto wideLine = [](std::int32_t i) {
    return Op{false, 0, i % kHeight, kWidth - 1, (i * 7) % kHeight, 1, 0};
  };
  std::vector<Op> start;
  for (std::int32_t i = 0; i < 10; ++i) {
    start.push_back(Op{false, i, 0, i + 30, kHeight - 1, 0, 0});
  }
  const auto frame = [&](int n) {
    std::vector<Op> ops = start;
    // Frames 20 .. 24: 40 wide lines of 89 steps, 7,120 writes for a log of 6,300.
    const std::int32_t lines = n >= 20 && n < 25 ? 40 : 3;
    for (std::int32_t i = 0; i < lines; ++i) {
      ops.push_back(wideLine(n + i));
    }
    return ops;
  };
  const std::vector<RECT> clip{{0, 0, kWidth, kHeight}};
  Painter reference(false);
  Painter replaying(true);
  for (int n = 0; n < 40; ++n) {
    reference.Paint(clip, true, DIALOG_BACKGROUND, false, frame(n));
    replaying.Paint(clip, true, DIALOG_BACKGROUND, false, frame(n));
    ASSERT_EQ(replaying.Pixels(), reference.Pixels()) << "frame " << n;
    if (n >= 20 && n < 25) {
      EXPECT_FALSE(replaying.bitmap_.snapshotting()) << "frame " << n;
    }
  }
  EXPECT_TRUE(replaying.bitmap_.snapshotting());
  EXPECT_GT(replaying.bitmap_.undoCount(), 0u);
}

// A rewind unmarks the tiles the last frame drew in after the snapshot point. The same line
// drawn there again with another pen must mark them again, or the erase of a later frame that
// draws everything skips them and leaves its pixels behind.
TEST(Replay, ATileUnmarkedByARewindIsMarkedWhenDrawnInAgain) {
  const std::vector<RECT> clip{{0, 0, kWidth, kHeight}};
  Painter reference(false);
  Painter replaying(true);
  for (int n = 0; n < 30; ++n) {
    // The start stays left of x = 40; every sixth frame it changes, and the frame draws all.
    const std::int32_t shift = (n + 1) / 6;
    std::vector<Op> ops;
    for (std::int32_t i = 0; i < 4; ++i) {
      ops.push_back(Op{false, 2 + i + shift, 3, 30 - i, 60, 0, 0});
    }
    // The tail: one tall line, solid and dotted by turns (the same pixels' box).
    ops.push_back(Op{false, 70, 5, 72, 60, n % 2 == 0 ? 0 : 2, 0});
    reference.Paint(clip, true, DIALOG_BACKGROUND, false, ops);
    replaying.Paint(clip, true, DIALOG_BACKGROUND, false, ops);
    ASSERT_EQ(replaying.Pixels(), reference.Pixels()) << "frame " << n;
  }
}

}  // namespace
