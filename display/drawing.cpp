#include "display/drawing.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace {

// 32-bit two's-complement sum and difference, without signed overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

template <typename DC>
void MoveTo(DC& dc, TracePoint p) {
  dc.MoveTo(p.x, p.y);
}
template <typename DC>
void LineTo(DC& dc, TracePoint p) {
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

// The sweep is some 1,300 operations, almost all of them the same as in the last frame. Written
// once for any context; the raster context's copy calls its operations directly (the class is
// final and they are inline), so that the replaying device skips a repeated one in a few
// instructions instead of a virtual call each.
template <typename DC>
void Sweep(DC& dc, const ShownWaves& shown, const PenSet& pens, const TraceHistory& history) {
  std::int32_t x = SWEEP_LEFT;
  std::int32_t i = history.head;
  do {
    const std::int32_t j = (i - 1) & TRACE_MASK;
    const auto newer = static_cast<std::size_t>(i);
    const auto older = static_cast<std::size_t>(j);
    for (std::size_t k = 0; k < kWaveCount; ++k) {
      const TracePoint& p = history.rings[k][newer];
      dc.SetPixel(p.x, p.y, LOCUS_COLOUR);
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
      dc.LineTo(x + SWEEP_STEP, ring[older].y);
    }
    x += SWEEP_STEP;
    i = j;
  } while (x < SWEEP_BOUND);
}

// Puts the context where Sweep leaves it: the last wave pen it selected, at the end of the last
// segment it drew; what it never set stays as it was. Sweep's visits, walked from the last.
void SetSweepEndState(RasterDC& dc, const ShownWaves& shown, const PenSet& pens,
                      const TraceHistory& history) {
  for (std::size_t k = kWaveCount; k-- > 0;) {
    if (shown[k]) {
      dc.SelectObject(&pens.wavePens[k]);
      break;
    }
  }
  constexpr std::int32_t kVisits = (SWEEP_BOUND - SWEEP_LEFT + SWEEP_STEP - 1) / SWEEP_STEP;
  static_assert(kVisits >= 1 && SWEEP_LEFT + (kVisits - 1) * SWEEP_STEP < SWEEP_BOUND &&
                SWEEP_LEFT + kVisits * SWEEP_STEP >= SWEEP_BOUND);
  for (std::int32_t visit = kVisits - 1; visit >= 0; --visit) {
    const std::int32_t x = SWEEP_LEFT + visit * SWEEP_STEP;
    const auto older = static_cast<std::size_t>((history.head - visit - 1) & TRACE_MASK);
    for (std::size_t k = kWaveCount; k-- > 0;) {
      const std::int32_t y = history.rings[k][older].y;
      if (shown[k] && y != 0) {
        dc.MoveTo(x + SWEEP_STEP, y);
        return;
      }
    }
  }
}

// Everything the sweep's operations follow from, laid out without padding so that two of them
// compare byte for byte.
struct SweepInputs {
  std::array<std::int32_t, kWaveCount> shown;
  std::array<std::array<std::int32_t, 4>, kWaveCount> pens;  // created, style, width, colour
  std::int32_t head;
  std::array<std::array<TracePoint, TRACE_LENGTH>, kWaveCount> rings;
};
static_assert(std::has_unique_object_representations_v<SweepInputs>);

}  // namespace

void DrawTimeSweep(CDC& dc, const ButtonStates& dialog, const PenSet& pens,
                   const TraceHistory& history) {
  Sweep(dc, ReadShownWaves(dialog), pens, history);
}

void DrawTimeSweep(RasterDC& dc, const ButtonStates& dialog, const PenSet& pens,
                   const TraceHistory& history) {
  const ShownWaves shown = ReadShownWaves(dialog);
  // Between two stored points the whole sweep repeats: a replaying device then finds it in the
  // image already, and its 1,300 operations need not even be made.
  SweepInputs inputs;
  for (std::size_t k = 0; k < kWaveCount; ++k) {
    const CPen& pen = pens.wavePens[k];
    inputs.shown[k] = shown[k] ? 1 : 0;
    inputs.pens[k] = {pen.IsCreated() ? 1 : 0, pen.style(), pen.width(),
                      static_cast<std::int32_t>(pen.colour())};
  }
  inputs.head = history.head;
  inputs.rings = history.rings;
  if (dc.BeginBlock(&inputs, sizeof inputs)) {
    SetSweepEndState(dc, shown, pens, history);
  } else {
    Sweep(dc, shown, pens, history);
  }
  dc.EndBlock();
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
    dc.LineTo(SWEEP_LEFT, tip.y);
  }
}
