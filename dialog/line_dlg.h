// The line window beside the main dialog: the line view of the frame the dialog painted last,
// that frame's numbers as texts and the speed control. What it shows is the program's state,
// which the dialog keeps; the window keeps only what it last showed.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "dialog/line_texts.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/raster_device.h"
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
  // The dialog has painted a frame: the picture is repainted, and the texts that changed are
  // set (at most ten times a second while the animation runs, at every frame while paused).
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
  // Draws the line view of the last frame into picture_.
  void DrawPicture();
  // Asks for a paint of the tiles of the picture area in which picture_ differs from the
  // window's back buffer.
  void InvalidateChangedTiles();
  void SelectSpeed(std::size_t index);
  // Ticks the box of the speed in use and clears the others.
  void ShowSpeed();
  void ShowNumbers();

  FeederState& state_;
  CFeederDlg& owner_;
  LineTexts texts_;
  std::array<std::string, kLineTextIds.size()> shown_;  // the texts the controls hold
  // The line view of the last frame, off screen, at the window's size: paints copy from it.
  Bitmap picture_;
  RasterDevice pictureDevice_{picture_};
  unsigned framesSinceNumbers_ = 0;
};
