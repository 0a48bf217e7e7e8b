// The application: shows the main dialog modally and ends when it closes.
#pragma once

#include "dialog/feeder_dlg.h"
#include "platform/window/winapp.h"

class CFeederApp : public CWinApp {
 public:
  // The program's state lives as long as the process; the application only lends it to the
  // dialog. Registers the program's dialog templates.
  explicit CFeederApp(FeederState& state);
  ~CFeederApp() override;

  // Runs the main dialog and returns FALSE: the program ends when the dialog does.
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()

 private:
  FeederState& state_;
};
