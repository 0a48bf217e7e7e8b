#include "app/feeder_app.h"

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
  CFeederDlg dlg(state_);
  m_pMainWnd = &dlg;
  dlg.DoModal();
  return FALSE;
}
