// Cost of the raster surface's operations, and of a frame-sized drawing done by the raster
// surface and by QPainter.
#include <benchmark/benchmark.h>

#include <QImage>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "bench/gdi/qpainter_dc.h"
#include "display/background.h"
#include "platform/gdi/raster_device.h"

namespace {

constexpr std::int32_t kWidth = 600;
constexpr std::int32_t kHeight = 400;
// The clip in every benchmark here. It fills the 600 x 400 surfaces, but is only the top left part
// of the 626 x 556 ones used for whole frames.
constexpr RECT kArea{0, 0, kWidth, kHeight};

struct PenSpec {
  int style;
  int width;
  COLORREF colour;
};
constexpr std::array<PenSpec, 3> kLinePens{{{PS_SOLID, 1, RGB(255, 255, 255)},
                                            {PS_SOLID, 2, RGB(255, 0, 0)},
                                            {PS_DOT, 1, RGB(120, 120, 120)}}};
// DrawFrame picks these by position: 0 to 4 draw the five curves and the main diagram lines, 5 the
// dotted construction lines and 6 the axes. Reordering them changes the picture.
constexpr std::array<PenSpec, 7> kFramePens{{{PS_SOLID, 2, RGB(255, 0, 0)},
                                             {PS_SOLID, 2, RGB(0, 255, 0)},
                                             {PS_SOLID, 2, RGB(0, 0, 255)},
                                             {PS_SOLID, 2, RGB(0, 0, 0)},
                                             {PS_SOLID, 2, RGB(255, 255, 255)},
                                             {PS_DOT, 1, RGB(120, 120, 120)},
                                             {PS_SOLID, 1, RGB(255, 255, 255)}}};

// The operations of one animation frame, laid out like the real one: 127 positions of a sweep
// with five locus pixels and five 2-pixel segments each (every segment selecting its pen), then
// two axis lines and thirteen diagram lines. About 650 lines and 635 pixels.
struct FrameWork {
  struct Point {
    std::int32_t x, y;
  };
  std::vector<std::array<Point, 5>> loci;      // per sweep position
  std::vector<std::array<std::int32_t, 5>> y;  // sweep curve heights per position, plus one
  std::array<Point, 5> tips{};
};

// Builds the same points on every call, so both surfaces draw identical work. The centre is (200,
// 200) and the largest amplitude 150, which keeps every point between 50 and 350.
FrameWork MakeFrameWork() {
  FrameWork w;
  const double amplitudes[5] = {150.0, 100.0, 60.0, 90.0, 40.0};
  // One more position than the 127 segments, because segment i ends at y[i + 1]: the last, i =
  // 126, reads y[127].
  for (int i = 0; i < 128; ++i) {
    std::array<FrameWork::Point, 5> loci{};
    std::array<std::int32_t, 5> y{};
    for (int k = 0; k < 5; ++k) {
      const double phase = 0.096 * i + 0.7 * k;
      // The sine is subtracted because y grows downwards. For i = 0, k = 1 the phase is 0.7,
      // giving 200 + 76.5 and 200 - 64.4, truncated to (276, 135).
      loci[static_cast<std::size_t>(k)] = {
          static_cast<std::int32_t>(200.0 + amplitudes[k] * std::cos(phase)),
          static_cast<std::int32_t>(200.0 - amplitudes[k] * std::sin(phase))};
      y[static_cast<std::size_t>(k)] =
          static_cast<std::int32_t>(200.0 - amplitudes[k] * std::sin(phase));
    }
    w.loci.push_back(loci);
    w.y.push_back(y);
  }
  w.tips = w.loci[0];
  return w;
}

template <typename Device>
void DrawFrame(Device& device, const FrameWork& w) {
  // The erase comes before BeginPaint because QPainterDevice erases with a painter of its own, and
  // a QImage can have only one active painter at a time.
  device.EraseClip(kDrawingBackground);
  CDC* dc = device.BeginPaint();
  std::array<CPen, 7> pens;
  for (std::size_t p = 0; p < pens.size(); ++p) {
    device.CreatePen(pens[p], kFramePens[p].style, kFramePens[p].width, kFramePens[p].colour);
  }
  // The sweep starts on the vertical axis and moves 2 pixels per segment. The last two segments
  // start at x = 600 and 602, at or beyond the clip's right edge, so clipping is part of the work.
  std::int32_t x = 350;
  for (std::size_t i = 0; i < 127; ++i, x += 2) {
    for (const auto& locus : w.loci[i]) {
      dc->SetPixel(locus.x, locus.y, RGB(0, 0, 0));
    }
    for (std::size_t k = 0; k < 5; ++k) {
      dc->SelectObject(&pens[k]);
      dc->MoveTo(x, w.y[i][k]);
      dc->LineTo(x + 2, w.y[i + 1][k]);
    }
  }
  CPen& construction = pens[5];
  dc->SelectObject(&pens[6]);
  dc->MoveTo(0, 200);
  dc->LineTo(600, 200);
  dc->MoveTo(350, 0);
  dc->LineTo(350, 400);
  const auto& t = w.tips;
  dc->SelectObject(&pens[4]);
  // From here the lines form a chain: LineTo leaves the position at its end and selecting another
  // pen keeps it. The path runs from the centre through tips 4, 1 and 0, back to the centre, then
  // through tip 2 to tip 0. An extra MoveTo or a changed order would break it.
  dc->MoveTo(200, 200);
  dc->LineTo(t[4].x, t[4].y);
  dc->SelectObject(&pens[1]);
  dc->LineTo(t[1].x, t[1].y);
  dc->SelectObject(&construction);
  dc->LineTo(t[0].x, t[0].y);
  dc->SelectObject(&pens[0]);
  dc->LineTo(200, 200);
  dc->SelectObject(&pens[2]);
  dc->LineTo(t[2].x, t[2].y);
  dc->SelectObject(&construction);
  dc->LineTo(t[0].x, t[0].y);
  dc->SelectObject(&pens[3]);
  dc->MoveTo(t[3].x, t[3].y);
  dc->LineTo(200, 200);
  dc->SelectObject(&construction);
  dc->MoveTo(t[0].x, t[0].y);
  dc->LineTo(t[4].x, t[4].y);
  // Joins each tip to the start of its curve: tips are the loci of position 0, whose heights equal
  // y[0]. Tip 0 is (350, 200), already on the axis, so its line has zero length.
  for (const auto& tip : t) {
    dc->MoveTo(tip.x, tip.y);
    dc->LineTo(350, tip.y);
  }
  // The test compares before it decrements, so the unsigned index runs from 6 down to 0 and the
  // loop ends without using a wrapped value.
  for (std::size_t p = pens.size(); p-- > 0;) {
    device.DeleteObject(pens[p]);
  }
  device.EndPaint();
}

// One paint that draws one line with a pen of its own.
template <typename Device>
void DrawOneLine(Device& device, const PenSpec& spec, std::int32_t x0, std::int32_t y0,
                 std::int32_t x1, std::int32_t y1) {
  // Creating and deleting the pen, and opening and closing the paint, are timed along with the
  // line.
  CDC* dc = device.BeginPaint();
  CPen pen;
  device.CreatePen(pen, spec.style, spec.width, spec.colour);
  dc->SelectObject(&pen);
  dc->MoveTo(x0, y0);
  dc->LineTo(x1, y1);
  device.DeleteObject(pen);
  device.EndPaint();
}

// The extreme 32-bit coordinates. From y = 200 to kFarY the difference is -2147483848, which no
// longer fits in 32 bits, so line arithmetic needs a wider type.
constexpr std::int32_t kFarX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kFarY = std::numeric_limits<std::int32_t>::min();

void BM_RasterErase(benchmark::State& state) {
  Bitmap bitmap(kWidth, kHeight);
  RasterDevice device(bitmap);
  device.SetClip(kArea);
  for (auto _ : state) {
    device.EraseClip(kDrawingBackground);
    benchmark::DoNotOptimize(bitmap.data());
    // Makes the compiler treat the pixels as observed, so the repeated identical fills cannot be
    // dropped as dead writes.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasterErase);

void BM_RasterLineAcross(benchmark::State& state) {
  Bitmap bitmap(kWidth, kHeight);
  RasterDevice device(bitmap);
  device.SetClip(kArea);
  const PenSpec& spec = kLinePens[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    DrawOneLine(device, spec, 0, 399, 599, 0);
    benchmark::ClobberMemory();
  }
}
// DenseRange includes both ends, so the argument takes 0, 1 and 2, the valid indices of kLinePens.
// The lookup has no bounds check: keep the range in step with the array.
BENCHMARK(BM_RasterLineAcross)->ArgName("pen")->DenseRange(0, 2);

// The line climbs right at almost 45 degrees and leaves the top of the clip near x = 400, so only
// about 200 of its two billion rows are visible. The time shows what the unseen remainder costs.
void BM_RasterFarLine(benchmark::State& state) {
  Bitmap bitmap(kWidth, kHeight);
  RasterDevice device(bitmap);
  device.SetClip(kArea);
  const PenSpec& spec = kLinePens[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    DrawOneLine(device, spec, 200, 200, kFarX, kFarY);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasterFarLine)->ArgName("pen")->DenseRange(0, 2);

void BM_RasterFrame(benchmark::State& state) {
  // Prepared outside the loop, so the sines, cosines and vector growth are not timed.
  const FrameWork work = MakeFrameWork();
  Bitmap bitmap(626, 556);
  RasterDevice device(bitmap);
  device.SetClip(kArea);
  for (auto _ : state) {
    DrawFrame(device, work);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasterFrame);

void BM_QPainterErase(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainterDevice device(image);
  device.SetClip(kArea);
  for (auto _ : state) {
    device.EraseClip(kDrawingBackground);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterErase);

// Uses the same end points, clip and pen numbers as BM_RasterLineAcross, so results with equal pen
// arguments compare directly.
void BM_QPainterLineAcross(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainterDevice device(image);
  device.SetClip(kArea);
  const PenSpec& spec = kLinePens[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    DrawOneLine(device, spec, 0, 399, 599, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterLineAcross)->ArgName("pen")->DenseRange(0, 2);

void BM_QPainterFarLine(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainterDevice device(image);
  device.SetClip(kArea);
  const PenSpec& spec = kLinePens[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    DrawOneLine(device, spec, 200, 200, kFarX, kFarY);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterFarLine)->ArgName("pen")->DenseRange(0, 2);

void BM_QPainterFrame(benchmark::State& state) {
  const FrameWork work = MakeFrameWork();
  // The same size as the raster frame's bitmap, so clip and surface stand in the same relation in
  // both.
  QImage image(626, 556, QImage::Format_RGB32);
  QPainterDevice device(image);
  device.SetClip(kArea);
  for (auto _ : state) {
    DrawFrame(device, work);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterFrame);

}  // namespace

BENCHMARK_MAIN();
