// The application: shows the main dialog modally and ends when it closes.
#pragma once

#include "dialog/feeder_dlg.h"
#include "platform/window/winapp.h"

// The program's application id, which start-up hands to the desktop. It must be the name the
// desktop entry, icons and AppStream metainfo are installed under (data/ and the install rules in
// cmake/Packaging.cmake); the dialog's accessibility tests check data/ has the entry by this name.
inline constexpr const char* kFeederAppId = "io.github.feedermodel.Feeder";

class CFeederApp : public CWinApp {
 public:
  // The program's state lives as long as the process; the application only lends it to the
  // dialog. Registers the program's dialog templates and its texts.
  explicit CFeederApp(FeederState& state);
  ~CFeederApp() override;

  // Runs the main dialog and returns FALSE: the program ends when the dialog does.
  // Reads the command line first: a wrong one is said on standard error and the program ends
  // with status 2 before any window opens.
  BOOL InitInstance() override;
  int ExitInstance() override { return exitStatus_; }

  const char* GetDesktopEntryId() const override { return kFeederAppId; }

  DECLARE_MESSAGE_MAP()

 private:
  FeederState& state_;
  int exitStatus_ = 0;
};
