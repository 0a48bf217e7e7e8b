// The main dialog: the drawing area animated by a 25 ms timer, the parameter fields, the wave
// and mode check boxes, Apply, Step and Exit.
#pragma once

#include <cstddef>

#include "dialog/line_dlg.h"
#include "dialog/line_texts.h"
#include "display/background.h"
#include "display/frame.h"
#include "display/trace_history.h"
#include "model/animation_speed.h"
#include "model/frame_phasors.h"
#include "model/tick_schedule.h"
#include "model/wave_model.h"
#include "platform/window/cstring.h"
#include "platform/window/wnd.h"

// Everything the program keeps while it runs. The program has one, for the whole process;
// the dialog works on it by reference, so tests can give each dialog a fresh one.
struct FeederState {
  WaveModel model;
  TraceHistory history;
  RECT redrawRect{};  // what every tick repaints; all zero until the dialog's data exchange
  static constexpr std::size_t kFormatBufferSize = 208;
  char formatBuffer[kFormatBufferSize]{};  // the "%g" texts of initialisation, one at a time
  CString fieldText;                       // each field's text as Apply reads it
  // Beyond the dialog itself: what the line window shows and the settings the program is
  // started with.
  FramePhasors frame{};                        // the phasors of the last frame painted
  bool framePainted = false;                   // whether a frame has been painted yet
  FieldNotes fieldNotes{};                     // how Apply last read each field
  std::size_t speedIndex = kNormalSpeedIndex;  // into kAnimationSpeeds
  COLORREF background = kDrawingBackground;    // of the drawing area
  bool lineWindowAtStart = false;              // open the line window with the first tick
};

class CFeederDlg : public CDialog, public ButtonStates {
 public:
  explicit CFeederDlg(FeederState& state, CWnd* parent = nullptr);
  ~CFeederDlg() override;

  BOOL OnInitDialog() override;
  // The frame reads the direction and wave boxes through this.
  unsigned IsDlgButtonChecked(int id) const override;

  // Runs the animation at kAnimationSpeeds[index] from now on: only the timer's period changes.
  // An index out of range changes nothing.
  void SetSpeed(std::size_t index);
  // The line window beside the dialog (F2 opens it).
  CLineDlg& lineWindow() { return line_; }
  // Draws the drawing area on colour from the next paint on; the dialog's face stays as it is.
  void SetBackground(COLORREF colour);
  // What the dialog works on: the model, the history, the speed and the background in use.
  const FeederState& State() const { return state_; }

  HICON m_hIcon = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnTimer(UINT_PTR timerId);
  void OnApply();
  void OnStep();
  void OnViewLine();

  DECLARE_MESSAGE_MAP()

 private:
  // (Re)starts the animation timer at the speed in use.
  void StartAnimationTimer();

  FeederState& state_;
  TickSchedule tickSchedule_;  // when the next tick is due, at a speed without a whole period
  CLineDlg line_;              // after state_: it is made with it
};
