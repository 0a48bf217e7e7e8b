#include "display/drawing.h"

#include <array>
#include <cstddef>

namespace {

// 32-bit two's-complement sum and difference, without signed overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

void MoveTo(CDC& dc, TracePoint p) {
  dc.MoveTo(p.x, p.y);
}
void LineTo(CDC& dc, TracePoint p) {
  dc.LineTo(p.x, p.y);
}

using ShownWaves = std::array<bool, kWaveCount>;

// The boxes cannot change during a paint, so one reading serves the whole pass.
ShownWaves ReadShownWaves(const ButtonStates& dialog) {
  ShownWaves shown{};
  for (std::size_t k = 0; k < kWaveCount; ++k) {
    shown[k] = dialog.IsDlgButtonChecked(kWaveBoxIds[k]) != 0;
  }
  return shown;
}

void Sweep(CDC& dc, const ShownWaves& shown, const PenSet& pens, const TraceHistory& history) {
  std::int32_t x = kSweepLeft;
  std::int32_t i = history.head;
  do {
    const std::int32_t j = (i - 1) & kTraceMask;
    const auto newer = static_cast<std::size_t>(i);
    const auto older = static_cast<std::size_t>(j);
    for (std::size_t k = 0; k < kWaveCount; ++k) {
      const TracePoint& p = history.rings[k][newer];
      dc.SetPixel(p.x, p.y, kLocusColour);
    }
    for (std::size_t k = 0; k < kWaveCount; ++k) {
      if (!shown[k]) {
        continue;
      }
      dc.SelectObject(&pens.wavePens[k]);
      const auto& ring = history.rings[k];
      if (ring[older].y == 0) {  // an empty older end: no segment
        continue;
      }
      dc.MoveTo(x, ring[newer].y);
      dc.LineTo(x + kSweepStep, ring[older].y);
    }
    x += kSweepStep;
    i = j;
  } while (x < kSweepBound);
}

}  // namespace

void DrawTimeSweep(CDC& dc, const ButtonStates& dialog, const PenSet& pens,
                   const TraceHistory& history) {
  Sweep(dc, ReadShownWaves(dialog), pens, history);
}

std::uint64_t SweepVersion(const ButtonStates& dialog, const TraceHistory& history) {
  // Points are stored at the counts 0, 8, 16, ...: after n frames, (n + 7) / 8 of them.
  std::uint64_t version =
      (std::uint64_t{history.frameCounter} + STORE_INTERVAL - 1) / STORE_INTERVAL;
  for (const bool shown : ReadShownWaves(dialog)) {
    version = version * 2u + (shown ? 1u : 0u);
  }
  return version;
}

void DrawAxes(CDC& dc, const PenSet& pens) {
  dc.SelectObject(&pens.axisPen);
  dc.MoveTo(0, 200);
  dc.LineTo(600, 200);
  dc.MoveTo(350, 0);
  dc.LineTo(350, 400);
}

TracePoint PhasorTip(const Phasor& p) {
  return {WrapAdd(DiagramCentre.x, TruncToPixel(static_cast<double>(p.re))),
          WrapSub(DiagramCentre.y, TruncToPixel(static_cast<double>(p.im)))};
}

void DrawPhasorDiagram(CDC& dc, const PenSet& pens, const FramePhasors& frame) {
  const TracePoint centre = DiagramCentre;
  const TracePoint u = PhasorTip(frame.total);
  const TracePoint uf = PhasorTip(frame.incident);
  const TracePoint ur = PhasorTip(frame.reflected);
  const TracePoint us = PhasorTip(frame.standing);
  const TracePoint ub = PhasorTip(frame.traveling);

  // Ub from the centre, then the rest of Uf along it.
  dc.SelectObject(&pens.wavePen(WaveKind::Ub));
  MoveTo(dc, centre);
  LineTo(dc, ub);
  dc.SelectObject(&pens.wavePen(WaveKind::Uf));
  LineTo(dc, uf);
  // Ur laid at the tip of Uf, then U back to the centre, then Ur and Uf laid at its tip:
  // the parallelogram with U as its diagonal.
  dc.SelectObject(&pens.constructionPen);
  LineTo(dc, u);
  dc.SelectObject(&pens.wavePen(WaveKind::U));
  LineTo(dc, centre);
  dc.SelectObject(&pens.wavePen(WaveKind::Ur));
  LineTo(dc, ur);
  dc.SelectObject(&pens.constructionPen);
  LineTo(dc, u);
  // Us from its tip to the centre, and laid again between the tips of U and Ub.
  dc.SelectObject(&pens.wavePen(WaveKind::Us));
  MoveTo(dc, us);
  LineTo(dc, centre);
  dc.SelectObject(&pens.constructionPen);
  MoveTo(dc, u);
  LineTo(dc, ub);
  // Projections of the tips to the sweep's left edge.
  for (const TracePoint& tip : {uf, ur, us, ub, u}) {
    MoveTo(dc, tip);
    dc.LineTo(kSweepLeft, tip.y);
  }
}
