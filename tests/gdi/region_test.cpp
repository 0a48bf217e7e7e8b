// The region: disjoint rectangles holding exactly the pixels added and not subtracted, checked
// against a grid of pixels.
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <tuple>

#include "tests/support/allocation_counter.h"

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Rectangles are drawn from [kLow, kHigh] and every pixel of them lies in the grid.
constexpr std::int32_t kLow = -3;
constexpr std::int32_t kHigh = 13;
constexpr std::int32_t kSide = kHigh - kLow;

using Grid = std::array<std::array<bool, kSide>, kSide>;

void Paint(Grid& grid, const RECT& r, bool on) {
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    for (std::int32_t x = r.left; x < r.right; ++x) {
      grid[static_cast<std::size_t>(y - kLow)][static_cast<std::size_t>(x - kLow)] = on;
    }
  }
}

// Whether region holds exactly the pixels of grid, each in one rectangle.
::testing::AssertionResult Holds(const Region& region, const Grid& grid) {
  long pixels = 0;
  for (std::int32_t y = kLow; y < kHigh; ++y) {
    for (std::int32_t x = kLow; x < kHigh; ++x) {
      const bool on = grid[static_cast<std::size_t>(y - kLow)][static_cast<std::size_t>(x - kLow)];
      if (region.Contains(x, y) != on) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " should be " << on;
      }
      pixels += on ? 1 : 0;
    }
  }
  long area = 0;
  for (const RECT& r : region.rects()) {
    if (IsRectEmpty(r)) {
      return ::testing::AssertionFailure() << "an empty rectangle is kept";
    }
    area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  }
  // Every rectangle's pixels are in the grid, so their areas add up to its count only when no
  // two rectangles share a pixel.
  if (area != pixels) {
    return ::testing::AssertionFailure()
           << "rectangles overlap: area " << area << " for " << pixels << " pixels";
  }
  return ::testing::AssertionSuccess();
}

TEST(Region, IgnoresEmptyRectanglesAndUnitesTheRest) {
  Region clip;
  clip.Add({5, 5, 5, 9});
  clip.Add({5, 5, 9, 4});
  EXPECT_TRUE(clip.IsEmpty());
  clip.Add({0, 0, 2, 2});
  clip.Add({10, 0, 12, 1});
  EXPECT_EQ(clip.rects().size(), 2u);
  EXPECT_TRUE(clip.Contains(1, 1));
  EXPECT_TRUE(clip.Contains(11, 0));
  EXPECT_FALSE(clip.Contains(2, 1));
  EXPECT_FALSE(clip.Contains(11, 1));
  clip.Add({1, 1, 2, 2});  // held already: nothing is added
  EXPECT_EQ(clip.rects().size(), 2u);
  clip.Clear();
  EXPECT_FALSE(clip.Contains(1, 1));
}

// Random adds, subtractions and copies, each followed by a comparison with the grid; Covers is
// compared with the grid's own inclusion.
TEST(Region, HoldsExactlyThePixelsAddedAndNotSubtracted) {
  std::mt19937 random(20270104);
  std::uniform_int_distribution<std::int32_t> coordinate(kLow, kHigh);
  const auto randomRect = [&] {
    return RECT{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
  };
  Region region;
  Grid grid{};
  for (int step = 0; step < 3000; ++step) {
    Region other;
    Grid otherGrid{};
    for (int i = 0; i < 3; ++i) {
      const RECT r = randomRect();
      other.Add(r);
      Paint(otherGrid, r, true);
    }
    ASSERT_TRUE(Holds(other, otherGrid)) << "step " << step;
    bool inside = true;
    for (std::size_t y = 0; y < grid.size(); ++y) {
      for (std::size_t x = 0; x < grid.size(); ++x) {
        inside = inside && (!otherGrid[y][x] || grid[y][x]);
      }
    }
    ASSERT_EQ(region.Covers(other), inside) << "step " << step;

    switch (random() % 4) {
      case 0:
      case 1: {
        const RECT r = randomRect();
        region.Add(r);
        Paint(grid, r, true);
        break;
      }
      case 2:
        region.Subtract(other);
        for (std::size_t y = 0; y < grid.size(); ++y) {
          for (std::size_t x = 0; x < grid.size(); ++x) {
            grid[y][x] = grid[y][x] && !otherGrid[y][x];
          }
        }
        break;
      default: {
        const Region copy = region;
        ASSERT_EQ(copy, region);
        ASSERT_TRUE(Holds(copy, grid)) << "step " << step;
        region = other;
        grid = otherGrid;
        break;
      }
    }
    ASSERT_TRUE(Holds(region, grid)) << "step " << step;
  }
  region.Subtract(region);
  EXPECT_TRUE(region.IsEmpty());
}

// Comparisons only: any 32-bit rectangle is cut without overflow.
TEST(Region, CutsRectanglesOfAnyExtent) {
  Region region({kMin, kMin, kMax, kMax});
  region.Subtract(Region({-1, -1, 1, 1}));
  EXPECT_EQ(region.rects().size(), 4u);
  for (auto [x, y, in] : {std::tuple{kMin, kMin, true},
                          {kMax - 1, kMax - 1, true},
                          {-1, 0, false},
                          {0, -1, false},
                          {1, 0, true},
                          {0, 1, true},
                          {kMax, 0, false}}) {
    EXPECT_EQ(region.Contains(x, y), in) << x << "," << y;
  }
  EXPECT_TRUE(region.Covers(Region({kMin, kMin, -1, kMax})));
  EXPECT_FALSE(region.Covers(Region({kMin, kMin, 0, kMax})));
}

// A window's update region and a device's clip change every frame: once their vectors have
// grown, nothing is allocated.
TEST(Region, SteadyUseAllocatesNothing) {
  Region region;
  Region other;
  Region copy;
  StartCountingAllocations();
  for (std::int32_t i = 0; i < 1000; ++i) {
    region.Clear();
    region.Add({0, 0, 600, 400});
    region.Add({i % 50, 390, 700, 450});
    other.Clear();
    other.Add({10, 10, 20 + i % 7, 20});
    other.Add({15, 15, 30, 30});
    (void)region.Covers(other);
    region.Subtract(other);
    copy = region;
  }
  EXPECT_EQ(StopCountingAllocations(), 0);
}

}  // namespace
