// Check-box states for frames under test, by control id.
#pragma once

#include <map>

#include "display/frame.h"
#include "display/wave_kind.h"
#include "res/resource.h"

class FakeButtons final : public ButtonStates {
 public:
  FakeButtons() {
    for (int id : kWaveBoxIds) {
      checked_[id] = true;
    }
    checked_[IDC_DIRECTION] = false;  // every box exists up front: Set never allocates
  }
  unsigned IsDlgButtonChecked(int id) const override {
    ++reads_;
    const auto it = checked_.find(id);
    return it != checked_.end() && it->second ? 1u : 0u;
  }
  void Set(int id, bool on) { checked_[id] = on; }
  void SetAllWaves(bool on) {
    for (int id : kWaveBoxIds) {
      checked_[id] = on;
    }
  }
  int reads() const { return reads_; }

 private:
  std::map<int, bool> checked_;
  mutable int reads_ = 0;
};
