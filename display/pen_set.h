// The seven pens of one paint: one per wave, the dotted construction pen and the axis pen.
#pragma once

#include <array>

#include "display/wave_kind.h"
#include "platform/gdi/gdi.h"

inline constexpr COLORREF kConstructionColour = RGB(120, 120, 120);
inline constexpr COLORREF kAxisColour = RGB(255, 255, 255);
inline constexpr int kWavePenWidth = 2;

struct PenSet {
  std::array<CPen, kWaveCount> wavePens;  // WaveKind order, solid, 2 pixels
  CPen constructionPen;                   // dotted grey, 1 pixel
  CPen axisPen;                           // solid white, 1 pixel

  const CPen& wavePen(WaveKind kind) const { return wavePens[static_cast<std::size_t>(kind)]; }
};

// Creates the pens in order: the wave pens U, Uf, Ur, Us, Ub, then the construction pen, then
// the axis pen. When one cannot be created, the ones made so far are released in reverse order
// and the result is false.
bool CreatePens(PaintDevice& device, PenSet& pens);

// Releases every created pen in the reverse order of creation.
void ReleasePens(PaintDevice& device, PenSet& pens);
