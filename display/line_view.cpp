#include "display/line_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "display/drawing.h"
#include "model/line_numbers.h"

namespace {

constexpr std::size_t kColumns = static_cast<std::size_t>(kLinePixelsPerWavelength) + 1;
constexpr std::int32_t kDotLength = 2;  // columns of each piece of the envelope
constexpr std::int32_t kShortTick = 3;
constexpr std::int32_t kLongTick = 6;  // at every quarter wavelength

// cos x, sin x and cos 2x at every column, x = column * 2 pi / 360, worked out once.
struct ColumnTable {
  std::array<double, kColumns> cosX{};
  std::array<double, kColumns> sinX{};
  std::array<double, kColumns> cos2X{};
};

const ColumnTable& Columns() {
  static const ColumnTable table = [] {
    ColumnTable t;
    for (std::size_t c = 0; c < kColumns; ++c) {
      const double x = 2.0 * std::numbers::pi * static_cast<double>(c) /
                       static_cast<double>(kLinePixelsPerWavelength);
      t.cosX[c] = std::cos(x);
      t.sinX[c] = std::sin(x);
      t.cos2X[c] = std::cos(2.0 * x);
    }
    return t;
  }();
  return table;
}

// The y of a height in display units above the zero line, truncated toward zero as the diagram
// truncates; false when it is not finite. Heights beyond 2^30 are held there: every such line
// lies outside, and the surface clips it before stepping.
bool HeightToY(double height, std::int32_t& y) {
  if (!std::isfinite(height)) {
    return false;
  }
  constexpr double kLimit = 1073741824.0;
  y = kLineZeroY - static_cast<std::int32_t>(std::clamp(height, -kLimit, kLimit));
  return true;
}

// A polyline through every column of height(column); a height that is not finite leaves a gap.
template <typename Height>
void Curve(CDC& dc, Height&& height) {
  bool joined = false;
  for (std::int32_t c = 0; c <= kLinePixelsPerWavelength; ++c) {
    std::int32_t y = 0;
    if (!HeightToY(height(static_cast<std::size_t>(c)), y)) {
      joined = false;
      continue;
    }
    if (joined) {
      dc.LineTo(kLineAxisLeft + c, y);
    } else {
      dc.MoveTo(kLineAxisLeft + c, y);
    }
    joined = true;
  }
}

// Short pieces of height(column), two columns drawn and two left, for a dotted curve whose
// dots follow it however steep (a dotted pen restarts its pattern at every line).
template <typename Height>
void Dots(CDC& dc, Height&& height) {
  for (std::int32_t c = 0; c + kDotLength <= kLinePixelsPerWavelength; c += 2 * kDotLength) {
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    if (HeightToY(height(static_cast<std::size_t>(c)), y0) &&
        HeightToY(height(static_cast<std::size_t>(c + kDotLength)), y1)) {
      dc.MoveTo(kLineAxisLeft + c, y0);
      dc.LineTo(kLineAxisLeft + c + kDotLength, y1);
    }
  }
}

// The zero line in the axis pen, and a grey mark every eighth of a wavelength (pixels, so that
// they show on any background), longer at every quarter.
void Axis(CDC& dc, const PenSet& pens) {
  dc.SelectObject(&pens.axisPen);
  dc.MoveTo(kLineAxisLeft, kLineZeroY);
  dc.LineTo(kLineAxisLeft + kLinePixelsPerWavelength + 1, kLineZeroY);
  for (std::int32_t c = 0; c <= kLinePixelsPerWavelength; c += kLineTickStep) {
    const std::int32_t half = c % (2 * kLineTickStep) == 0 ? kLongTick : kShortTick;
    for (std::int32_t y = kLineZeroY - half; y <= kLineZeroY + half; ++y) {
      if (y != kLineZeroY) {
        dc.SetPixel(kLineAxisLeft + c, y, kConstructionColour);
      }
    }
  }
}

// A square of side 2 * half + 1 about p, clipped to the picture's rows first: p.y may lie
// anywhere in 32 bits.
void Square(CDC& dc, TracePoint p, std::int32_t half, COLORREF colour) {
  for (std::int64_t y = std::int64_t{p.y} - half; y <= std::int64_t{p.y} + half; ++y) {
    if (y < 0 || y >= kLineViewHeight) {
      continue;
    }
    for (std::int32_t x = p.x - half; x <= p.x + half; ++x) {
      dc.SetPixel(x, static_cast<std::int32_t>(y), colour);
    }
  }
}

// Calls f(column) for each column at offset (wavelengths, 0 or 0.25) modulo one half.
template <typename F>
void EveryHalfWavelength(double offset, F&& f) {
  const auto first = static_cast<std::int32_t>(offset * kLinePixelsPerWavelength);
  for (std::int32_t c = first; c <= kLinePixelsPerWavelength; c += kLinePixelsPerWavelength / 2) {
    f(kLineAxisLeft + c);
  }
}

}  // namespace

bool ObservedPoint(const LineNumbers& numbers, const FramePhasors& frame, TracePoint& p) {
  const double onAxis = numbers.walkOnAxis;
  if (!std::isfinite(onAxis)) {
    return false;
  }
  p.x = kLineAxisLeft +
        static_cast<std::int32_t>(std::floor(onAxis * kLinePixelsPerWavelength + 0.5));
  p.y = PhasorTip(frame.total).y;
  return true;
}

void DrawLineView(CDC& dc, const PenSet& pens, const WaveModel& model, const FramePhasors& frame,
                  const ButtonStates& boxes) {
  const ColumnTable& t = Columns();
  const double uf = model.incidentAmplitude;
  const double ur = model.reflectedAmplitude;
  const LineNumbers numbers = ComputeLineNumbers(model, frame);
  const double sinPhi = std::sin(numbers.instant);
  const double cosPhi = std::cos(numbers.instant);

  Axis(dc, pens);

  // The envelope +-sqrt(Uf^2 + Ur^2 + 2 Uf Ur cos 2x), its antinodes across it.
  const auto envelope = [&t, uf, ur](std::size_t c) {
    const double square = uf * uf + ur * ur + 2.0 * uf * ur * t.cos2X[c];
    return std::sqrt(square < 0.0 ? 0.0 : square);  // NaN stays NaN
  };
  dc.SelectObject(&pens.constructionPen);
  const double nodes = NodeOffsetWavelengths(uf, ur);
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  if (!std::isnan(nodes) && HeightToY(numbers.maximum, top) &&
      HeightToY(-numbers.maximum, bottom)) {
    EveryHalfWavelength(nodes == 0.25 ? 0.0 : 0.25, [&dc, top, bottom](std::int32_t x) {
      dc.MoveTo(x, top);
      dc.LineTo(x, bottom + 1);
    });
  }
  Dots(dc, envelope);
  Dots(dc, [&envelope](std::size_t c) { return -envelope(c); });

  // The two waves and their sum, from sin(phi +- x) = sin phi cos x +- cos phi sin x.
  if (boxes.IsDlgButtonChecked(kWaveBoxIds[static_cast<std::size_t>(WaveKind::Uf)]) != 0) {
    dc.SelectObject(&pens.wavePen(WaveKind::Uf));
    Curve(dc, [&](std::size_t c) { return uf * (sinPhi * t.cosX[c] + cosPhi * t.sinX[c]); });
  }
  if (boxes.IsDlgButtonChecked(kWaveBoxIds[static_cast<std::size_t>(WaveKind::Ur)]) != 0) {
    dc.SelectObject(&pens.wavePen(WaveKind::Ur));
    Curve(dc, [&](std::size_t c) { return ur * (sinPhi * t.cosX[c] - cosPhi * t.sinX[c]); });
  }
  dc.SelectObject(&pens.wavePen(WaveKind::U));
  const double a = (uf + ur) * sinPhi;
  const double b = (uf - ur) * cosPhi;
  Curve(dc, [&](std::size_t c) { return a * t.cosX[c] + b * t.sinX[c]; });

  if (!std::isnan(nodes)) {
    EveryHalfWavelength(nodes, [&dc](std::int32_t x) {
      for (std::int32_t i = -kNodeMarkHalf; i <= kNodeMarkHalf; ++i) {
        dc.SetPixel(x + i, kLineZeroY + i, kConstructionColour);
        dc.SetPixel(x + i, kLineZeroY - i, kConstructionColour);
      }
    });
  }
  TracePoint point;
  if (ObservedPoint(numbers, frame, point)) {
    Square(dc, point, kObservedPointHalf + 1, kObservedPointRing);
    Square(dc, point, kObservedPointHalf, kObservedPointColour);
  }
}

FrameResult PaintLineView(PaintDevice& device, const WaveModel& model, const FramePhasors& frame,
                          const ButtonStates& boxes) {
  return PaintWithPens(
      device, [&](CDC& dc, const PenSet& pens) { DrawLineView(dc, pens, model, frame, boxes); });
}
