// The line view: the voltage along the line at the frame's instant, its envelope with the nodes
// and antinodes, the incident and reflected waves and the observed point, drawn through CDC so
// that the window, the page and feeder-export show the same pixels.
//
// Geometry: a picture of kLineViewWidth x kLineViewHeight. x, the electrical length from the
// starting antinode towards the generator, runs rightwards from kLineAxisLeft over one wavelength
// at kLinePixelsPerWavelength (one pixel per degree). One display unit is one pixel upwards from
// the zero line at y = 200, the height of the diagram's centre, so the observed point stands
// exactly as high as U's tip in the diagram.
#pragma once

#include <cstdint>

#include "display/frame.h"
#include "display/pen_set.h"
#include "display/trace_history.h"
#include "model/frame_phasors.h"
#include "model/line_numbers.h"
#include "model/wave_model.h"
#include "platform/gdi/gdi.h"

inline constexpr std::int32_t kLineViewWidth = 380;
inline constexpr std::int32_t kLineViewHeight = 400;
inline constexpr std::int32_t kLineAxisLeft = 10;              // x of 0 wavelengths
inline constexpr std::int32_t kLinePixelsPerWavelength = 360;  // 0 .. 1 wavelength, both ends
inline constexpr std::int32_t kLineZeroY = DiagramCentre.y;
inline constexpr std::int32_t kLineTickStep = kLinePixelsPerWavelength / 8;  // 1/8 wavelength
inline constexpr COLORREF kObservedPointColour = RGB(0, 0, 0);
inline constexpr COLORREF kObservedPointRing = RGB(255, 255, 255);  // shows it on dark ones
inline constexpr std::int32_t kObservedPointHalf = 2;  // a 5 x 5 square about the point
inline constexpr std::int32_t kNodeMarkHalf = 3;       // a 7 x 7 cross on the zero line

// The observed point of the frame whose numbers are given: x = s moved back by whole wavelengths
// onto the axis, y the diagram's tip of U (same truncation). False, and p untouched, when s is
// not finite.
bool ObservedPoint(const LineNumbers& numbers, const FramePhasors& frame, TracePoint& p);

// Draws the line view of the frame: axis and grey marks, the antinodes (dotted lines across the
// envelope), the envelope (dotted), the waves Uf and Ur under their check boxes, v(x) in U's pen,
// the nodes (grey crosses) and the observed point (a black square in a white ring). `model` is the
// state after the frame. Ends with U's pen selected.
void DrawLineView(CDC& dc, const PenSet& pens, const WaveModel& model, const FramePhasors& frame,
                  const ButtonStates& boxes);

// A whole paint of the line view on its own device: opens the context, creates the pens, draws,
// releases the pens in reverse order and closes the context.
FrameResult PaintLineView(PaintDevice& device, const WaveModel& model, const FramePhasors& frame,
                          const ButtonStates& boxes);
