/*
 * Creates and releases one paint's pens by walking a single list of addresses, forwards to create
 * and backwards to delete. The specifications form a parallel table, so an index must mean the
 * same pen in both.
 */
#include "display/pen_set.h"

namespace {

struct PenSpec {
  int style;
  int width;
  COLORREF colour;
};

constexpr std::size_t kPenCount = kWaveCount + 2;

std::array<CPen*, kPenCount> CreationOrder(PenSet& pens) {
  return {&pens.wavePens[0], &pens.wavePens[1],     &pens.wavePens[2], &pens.wavePens[3],
          &pens.wavePens[4], &pens.constructionPen, &pens.axisPen};
}

constexpr std::array<PenSpec, kPenCount> kPenSpecs{{
    {PS_SOLID, kWavePenWidth, kWaveColours[0]},
    {PS_SOLID, kWavePenWidth, kWaveColours[1]},
    {PS_SOLID, kWavePenWidth, kWaveColours[2]},
    {PS_SOLID, kWavePenWidth, kWaveColours[3]},
    {PS_SOLID, kWavePenWidth, kWaveColours[4]},
    {PS_DOT, 1, kConstructionColour},
    {PS_SOLID, 1, kAxisColour},
}};

}  // namespace

bool CreatePens(PaintDevice& device, PenSet& pens) {
  const auto order = CreationOrder(pens);
  for (std::size_t i = 0; i < kPenCount; ++i) {
    const PenSpec& spec = kPenSpecs[i];
    if (!device.CreatePen(*order[i], spec.style, spec.width, spec.colour)) {
      // If pen 3 fails, the release still walks from 6 down to 0: 6 to 3 are ignored, then 2, 1
      // and 0 are deleted.
      ReleasePens(device, pens);
      return false;
    }
  }
  return true;
}

void ReleasePens(PaintDevice& device, PenSet& pens) {
  const auto order = CreationOrder(pens);
  for (std::size_t i = kPenCount; i-- > 0;) {
    device.DeleteObject(*order[i]);  // ignores pens that were never created
  }
}
