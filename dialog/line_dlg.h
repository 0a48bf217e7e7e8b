// The line window beside the main dialog: the line view of the frame the dialog painted last,
// that frame's numbers as texts and the speed control. What it shows is the program's state,
// which the dialog keeps; the window keeps only what it last showed.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "dialog/line_texts.h"
#include "platform/window/wnd.h"

struct FeederState;
class CFeederDlg;

class CLineDlg : public CDialog {
 public:
  CLineDlg(FeederState& state, CFeederDlg& owner);
  ~CLineDlg() override;

  // Opens the window beside the dialog, or brings it to the front when it is open.
  void Open();
  bool IsOpen() const;
  // The dialog has painted a frame: the picture is repainted, the texts that changed are set.
  void ShowFrame();

  BOOL OnInitDialog() override;

 protected:
  void OnPaint();
  // Escape, Enter and a close request close the window; the dialog runs on.
  void OnOK() override;
  void OnCancel() override;
  template <std::size_t Index>
  void OnSpeedBox() {
    SelectSpeed(Index);
  }

  DECLARE_MESSAGE_MAP()

 private:
  void SelectSpeed(std::size_t index);
  // Ticks the box of the speed in use and clears the others.
  void ShowSpeed();
  void ShowNumbers();

  FeederState& state_;
  CFeederDlg& owner_;
  LineTexts texts_;
  std::array<std::string, kLineTextIds.size()> shown_;  // the texts the controls hold
};
