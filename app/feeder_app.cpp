/*
 * Registers the dialog templates and texts while the application object is being constructed, then
 * lets InitInstance turn the command line into program state and run the dialog on it.
 */
#include "app/feeder_app.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "res/feeder_dialog.h"
#include "res/resource.h"
#include "res/texts.h"

BEGIN_MESSAGE_MAP(CFeederApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CFeederApp::CFeederApp(FeederState& state) : state_(state) {
  SetDialogTemplates(FeederDialogTemplates());
  RegisterStringTables(FeederStringTables());
}

CFeederApp::~CFeederApp() = default;

BOOL CFeederApp::InitInstance() {
  CWinApp::InitInstance();
  FeederOptions options;
  std::string error;
  if (!ReadCommandLine(m_arguments, options, error)) {
    std::fprintf(stderr, "%s: %s\n", m_pszAppName.c_str(), error.c_str());
    exitStatus_ = 2;
    return FALSE;
  }
  // Both choices go into the state before dlg is constructed on it, so its constructor can already
  // rely on them.
  state_.background = options.background;
  state_.lineWindowAtStart = options.lineWindow;
  CFeederDlg dlg(state_);
  m_pMainWnd = &dlg;
  dlg.DoModal();
  return FALSE;
}
