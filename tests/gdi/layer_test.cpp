// A device with a layer: whatever its paints put back instead of drawing, its pixels are those of
// a device that erases and draws everything, frame after frame, and a copy kept through
// TakeUnsent stays exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/raster_device.h"

namespace {

constexpr std::int32_t kWidth = 90;
constexpr std::int32_t kHeight = 70;
constexpr COLORREF kBackground = RGB(240, 240, 240);

struct Op {
  std::int32_t pixel;
  std::int32_t x0, y0, x1, y1;
  std::int32_t pen;  // 0 .. 2, or 3: a pen deleted before the op
  COLORREF colour;
};

// How a paint uses its layer, the well-formed way and each misuse.
enum class LayerUse {
  kNone,       // no layer
  kFirst,      // the first layerOps operations
  kAfterDraw,  // begun after the first operation has drawn: no layer
  kNested,     // a second layer inside the first: the first end closes the layer
  kLeftOpen,   // never ended: every operation is the layer's, and the inputs say so
};

class Painter {
 public:
  Painter() : bitmap_(kWidth, kHeight, kBackground), device_(bitmap_) {}

  void Paint(const std::vector<RECT>& clip, bool erase, COLORREF eraseColour, bool failContext,
             const std::vector<Op>& ops, LayerUse use, std::size_t layerOps) {
    Region region;
    for (const RECT& r : clip) {
      region.Add(r);
    }
    device_.SetClip(region);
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
        if (op.pixel != 0) {
          dc->SetPixel(op.x0, op.y0, op.colour);
        } else {
          dc->SelectObject(&pens[op.pen]);
          dc->MoveTo(op.x0, op.y0);
          dc->LineTo(op.x1, op.y1);
        }
      };
      layerOps = std::min(layerOps, ops.size());
      // The version: a hash of the operations the layer holds.
      const std::size_t inLayer = use == LayerUse::kLeftOpen ? ops.size() : layerOps;
      std::uint64_t version = 0xCBF29CE484222325u;
      const auto* bytes = reinterpret_cast<const unsigned char*>(ops.data());
      for (std::size_t i = 0; i < inLayer * sizeof(Op); ++i) {
        version = (version ^ bytes[i]) * 0x100000001B3u;
      }
      for (std::size_t i = 0; i < ops.size(); ++i) {
        if (i == 0 && use != LayerUse::kNone && use != LayerUse::kAfterDraw) {
          dc->BeginLayer(version);
        }
        if (i == 1 && use == LayerUse::kAfterDraw) {
          dc->BeginLayer(version);
        }
        if (i == layerOps / 2 && use == LayerUse::kNested) {
          dc->BeginLayer(version + 1);
        }
        draw(ops[i]);
        if (i + 1 == layerOps && use != LayerUse::kLeftOpen) {
          dc->EndLayer();
          if (use == LayerUse::kNested) {
            dc->EndLayer();
          }
        }
      }
      for (CPen& pen : pens) {
        device_.DeleteObject(pen);
      }
      device_.EndPaint();
    }
    device_.Settle();
  }

  std::vector<std::uint32_t> Pixels() const {
    const std::uint32_t* p = std::as_const(bitmap_).data();
    return {p, p + kWidth * kHeight};
  }

  Bitmap bitmap_;
  RasterDevice device_;
};

// Random paints, most of them repeating the last one's layer, on a device that uses its layer
// and on one that is never given one.
TEST(Layer, PaintsLeaveExactlyThePixelsOfDrawingEverything) {
  std::mt19937 random(7);
  const auto coordinate = [&](std::int32_t size) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size + 30)) - 15;
  };
  const auto randomOp = [&] {
    Op op{};
    op.pixel = random() % 4 == 0 ? 1 : 0;
    op.x0 = coordinate(kWidth);
    op.y0 = coordinate(kHeight);
    op.x1 = op.x0 + static_cast<std::int32_t>(random() % 41) - 20;
    op.y1 = op.y0 + static_cast<std::int32_t>(random() % 41) - 20;
    op.pen = static_cast<std::int32_t>(random() % 4);
    op.colour = RGB(1, 2, static_cast<std::uint8_t>(random() % 3));
    return op;
  };

  Painter reference;
  Painter layered;
  std::vector<std::uint32_t> mirror = layered.Pixels();
  std::vector<Op> ops(60);
  for (Op& op : ops) {
    op = randomOp();
  }
  std::size_t layerOps = 30;
  std::vector<RECT> clip{{0, 0, kWidth, kHeight}};
  COLORREF colour = kBackground;

  for (int frame = 0; frame < 3000; ++frame) {
    const unsigned change = random() % 16;
    if (change < 6) {
      // Most frames: what follows the layer moves, as in an animation.
      const std::size_t from = ops.size() - 1 - random() % std::min<std::size_t>(ops.size(), 6);
      for (std::size_t i = from; i < ops.size(); ++i) {
        ops[i] = randomOp();
      }
    } else if (change == 6) {
      ops[random() % ops.size()] = randomOp();  // anywhere, the layer too
    } else if (change == 7 && ops.size() > 10) {
      ops.resize(ops.size() - 1 - random() % 5);
    } else if (change == 8 && ops.size() < 90) {
      ops.push_back(randomOp());
    } else if (change == 9) {
      clip = random() % 2 == 0 ? std::vector<RECT>{{0, 0, kWidth, kHeight}}
                               : std::vector<RECT>{{5, 3, 60, 50}, {40, 30, 200, 200}};
    } else if (change == 10) {
      colour = random() % 2 == 0 ? kBackground : RGB(30, 40, 50);
    } else if (change == 11) {
      // A write outside any paint, to both.
      const std::int32_t x = coordinate(kWidth);
      const std::int32_t y = coordinate(kHeight);
      reference.bitmap_.SetPixelValue(x, y, 0xFF123456u);
      layered.bitmap_.SetPixelValue(x, y, 0xFF123456u);
    } else if (change == 12) {
      layerOps = 5 + random() % 50;
    } else if (change == 13) {
      // A new size and back, which refills both.
      for (Painter* p : {&reference, &layered}) {
        p->bitmap_.Resize(kWidth + 5, kHeight, RGB(0, 0, 0));
        p->bitmap_.Resize(kWidth, kHeight, RGB(4, 5, 6));
      }
    }
    const unsigned misuse = random() % 40;
    const LayerUse use = misuse == 0   ? LayerUse::kNone
                         : misuse == 1 ? LayerUse::kAfterDraw
                         : misuse == 2 ? LayerUse::kNested
                         : misuse == 3 ? LayerUse::kLeftOpen
                                       : LayerUse::kFirst;
    const bool erase = random() % 20 != 0;
    const bool fail = random() % 50 == 0;
    reference.Paint(clip, erase, colour, fail, ops, LayerUse::kNone, 0);
    layered.Paint(clip, erase, colour, fail, ops, use, layerOps);
    ASSERT_EQ(layered.Pixels(), reference.Pixels()) << "frame " << frame;

    // The screen's copy, kept through the changed tiles alone, follows.
    const std::uint32_t* source = std::as_const(layered.bitmap_).data();
    layered.bitmap_.TakeUnsent({0, 0, kWidth, kHeight}, false, [&](const RECT& r) {
      for (std::int32_t y = r.top; y < r.bottom; ++y) {
        for (std::int32_t x = r.left; x < r.right; ++x) {
          mirror[static_cast<std::size_t>(y * kWidth + x)] = source[y * kWidth + x];
        }
      }
    });
    ASSERT_EQ(mirror, layered.Pixels()) << "frame " << frame;
  }
  // The layer was really kept, most of the time.
  EXPECT_GT(layered.device_.layersKept(), 1000u);
}

// After a layer, drawn or put back, whether its operations are made or left out, the context has
// no pen and is at (0, 0); what is drawn after it selects and moves as it must anyway.
TEST(Layer, AfterALayerTheContextStartsAfresh) {
  Painter painter;
  painter.device_.SetClip({0, 0, kWidth, kHeight});
  for (int frame = 0; frame < 3; ++frame) {  // drawn, kept with its operations, kept without
    painter.device_.EraseClip(kBackground);
    CDC* dc = painter.device_.BeginPaint();
    ASSERT_NE(dc, nullptr);
    CPen a, b;
    painter.device_.CreatePen(a, PS_SOLID, 1, RGB(1, 0, 0));
    painter.device_.CreatePen(b, PS_SOLID, 1, RGB(2, 0, 0));
    if (!dc->BeginLayer(456) || frame == 1) {
      dc->SelectObject(&a);
      dc->MoveTo(3, 4);
      dc->LineTo(40, 30);
      dc->SetPixel(7, 7, RGB(9, 9, 9));
    }
    dc->EndLayer();
    EXPECT_EQ(painter.device_.layersKept(), static_cast<std::uint64_t>(frame));
    EXPECT_EQ(painter.device_.dc().selectedPen(), nullptr);
    EXPECT_EQ(painter.device_.dc().currentX(), 0);
    EXPECT_EQ(painter.device_.dc().currentY(), 0);
    dc->SelectObject(&b);
    dc->MoveTo(50, 10);
    dc->LineTo(60, 60);
    painter.device_.DeleteObject(a);
    painter.device_.DeleteObject(b);
    painter.device_.EndPaint();
    EXPECT_EQ(painter.bitmap_.Colour(7, 7), RGB(9, 9, 9));
    EXPECT_EQ(painter.bitmap_.Colour(50, 10), RGB(2, 0, 0));
    EXPECT_EQ(painter.bitmap_.Colour(3, 4), RGB(1, 0, 0));
  }
}

}  // namespace
