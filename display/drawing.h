// The drawing steps of a frame: the time sweep with the tip loci, the two reference lines and
// the phasor diagram.
#pragma once

#include <cstdint>

#include "display/frame.h"
#include "display/pen_set.h"
#include "display/trace_history.h"
#include "model/frame_phasors.h"
#include "platform/gdi/gdi.h"

inline constexpr std::int32_t kSweepLeft = 350;   // x of the newest stored point
inline constexpr std::int32_t kSweepStep = 2;     // pixels between neighbouring points
inline constexpr std::int32_t kSweepBound = 604;  // the pass visits x while x < 604
inline constexpr COLORREF kLocusColour = RGB(0, 0, 0);

// Marks the stored tips of all five waves as black pixels and draws the sweep curve of every
// wave whose check box is ticked, newest point at x = 350, older ones to the right.
void DrawTimeSweep(CDC& dc, const ButtonStates& dialog, const PenSet& pens,
                   const TraceHistory& history);

// A number that changes whenever what DrawTimeSweep and DrawAxes draw can: the count of points
// stored and the wave boxes (the pens are the same in every frame).
std::uint64_t SweepVersion(const ButtonStates& dialog, const TraceHistory& history);

// The horizontal line through the diagram centre and the vertical line at the sweep's edge.
void DrawAxes(CDC& dc, const PenSet& pens);

// The tip of a phasor in the diagram: the centre plus the truncated component, in 32-bit
// wrap-around arithmetic.
TracePoint PhasorTip(const Phasor& p);

// The five phasors, the construction lines of both sums and the projections to x = 350.
// Ends with the construction pen selected.
void DrawPhasorDiagram(CDC& dc, const PenSet& pens, const FramePhasors& frame);
