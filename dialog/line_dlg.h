// The line window beside the main dialog: the line view of the frame the dialog painted last,
// that frame's numbers as texts and the speed control. What it shows is the program's state,
// which the dialog keeps; the window keeps only what it last showed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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

  // Opens the window beside the dialog, or brings it to the front when it is open; with
  // activate false it leaves the dialog the keyboard.
  void Open(bool activate = true);
  bool IsOpen() const;
  // The dialog has painted a frame: the picture is repainted and the texts that changed are
  // set, at every frame while paused and at most 20 (the texts 5) times a second while the
  // animation runs.
  void ShowFrame();
  // Shows the last frame if ShowFrame left it out (the animation has been paused since).
  void ShowPendingFrame();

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
  // The picture of the last frame, repainted where it changed.
  void ShowPicture();
  // Draws the line view of the last frame into picture_.
  void DrawPicture();
  // Asks for a paint of the tiles of the picture area in which picture_ may differ from the
  // window's back buffer and does.
  void InvalidateChangedTiles();
  void InvalidateDiffering(const Bitmap& shown, const RECT& run);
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
  bool pictureStarted_ = false;  // picture_ holds the background where nothing is drawn
  std::vector<RECT> lastDrawn_;  // runs of the tiles the last picture drew on
  std::vector<RECT> erased_;     // the runs erased for it
  unsigned framesSincePicture_ = 0;
  unsigned framesSinceNumbers_ = 0;
  // A frame the dialog painted that the picture, or the numbers, do not show yet.
  bool picturePending_ = false;
  bool numbersPending_ = false;
};
