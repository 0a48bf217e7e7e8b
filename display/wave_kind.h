// The five displayed waves, in the order the sweep visits them, with their boxes and colours.
#pragma once

#include <array>
#include <cstddef>

#include "platform/gdi/gdi.h"
#include "res/resource.h"

enum class WaveKind { U, Uf, Ur, Us, Ub };
inline constexpr std::size_t kWaveCount = 5;

inline constexpr std::array<WaveKind, kWaveCount> kWaveKinds{
    WaveKind::U, WaveKind::Uf, WaveKind::Ur, WaveKind::Us, WaveKind::Ub};

// The check box that shows or hides each wave's sweep curve.
inline constexpr std::array<int, kWaveCount> kWaveBoxIds{IDC_SHOW_U, IDC_SHOW_UF, IDC_SHOW_UR,
                                                         IDC_SHOW_US, IDC_SHOW_UB};

// Pen colour of each wave: U red, Uf green, Ur blue, Us black, Ub white.
inline constexpr std::array<COLORREF, kWaveCount> kWaveColours{
    RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255)};
