#include "platform/window/winapp.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QStyleFactory>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/window/help_viewer.h"
#include "platform/window/wnd.h"

// What an icon handle points at: the resource it was loaded from. The pictures themselves are
// read from the Qt resource when a window needs them.
struct IconResource {
  UINT id = 0;
};

namespace {

CWinApp* g_app = nullptr;

HelpLauncher& CurrentHelpLauncher() {
  static HelpLauncher launcher = &LaunchDesktopHelpViewer;
  return launcher;
}

HelpViewerGate& CurrentHelpViewerGate() {
  static HelpViewerGate gate;
  return gate;
}

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

QString IconResourcePath(UINT resourceId) {
  return QStringLiteral(":/icons/%1.ico").arg(resourceId);
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  const std::filesystem::path exe = ExecutablePath();
  m_pszAppName = appName != nullptr ? std::string(appName) : exe.stem().string();
  std::filesystem::path help = exe;
  help.replace_extension(".HLP");
  m_pszHelpFilePath = help.string();
  if (g_app == nullptr) {
    g_app = this;
  }
}

CWinApp::~CWinApp() {
  if (g_app == this) {
    g_app = nullptr;
  }
}

CWinApp* AfxGetApp() {
  return g_app;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

void CWinApp::OnHelp() {
  // The active window answers with its help context (controls have none of their own).
  const DWORD context = m_pMainWnd != nullptr ? m_pMainWnd->GetHelpContextId() : 0;
  WinHelp(context, HELP_CONTEXT);
}

void CWinApp::WinHelp(DWORD data, UINT command) {
  ::WinHelp(m_pszHelpFilePath, command, data);
}

HICON LoadIconResource(UINT resourceId) {
  static std::map<UINT, IconResource> loaded;
  if (!QFile::exists(IconResourcePath(resourceId))) {
    return nullptr;
  }
  IconResource& icon = loaded[resourceId];
  icon.id = resourceId;
  return &icon;
}

bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT /*command*/, DWORD /*data*/) {
  // An argument list, never a command line: the file name reaches the viewer verbatim.
  return QProcess::startDetached(QStringLiteral("xdg-open"),
                                 QStringList{QString::fromStdString(helpFile)});
}

HelpLauncher SetHelpLauncher(HelpLauncher launcher) {
  HelpLauncher previous = std::move(CurrentHelpLauncher());
  CurrentHelpLauncher() = std::move(launcher);
  CurrentHelpViewerGate().Reset();
  return previous;
}

BOOL WinHelp(const std::string& helpFile, UINT command, DWORD data) {
  HelpViewerGate& gate = CurrentHelpViewerGate();
  const auto now = HelpViewerGate::Clock::now();
  if (gate.StartedRecently(now)) {
    return TRUE;
  }
  // The viewer gets the document the help file stands for; a missing one is a failure too.
  const std::string document = HelpDocumentPath(helpFile, UserHelpLanguages());
  const HelpLauncher& launcher = CurrentHelpLauncher();
  if (!document.empty() && launcher && launcher(document, command, data)) {
    gate.NoteStarted(now);
    return TRUE;
  }
  CWinApp* app = AfxGetApp();
  QWidget* parent =
      app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->GetSafeWidget() : nullptr;
  const QString title = QString::fromStdString(app != nullptr ? app->m_pszAppName : std::string());
  QMessageBox box(QMessageBox::Warning, title, QStringLiteral("Failed to launch help."),
                  QMessageBox::Ok, parent);
  box.exec();
  return FALSE;
}

void InitApplicationIdentity(const CWinApp& app) {
  if (const char* id = app.GetDesktopEntryId()) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(id));
  }
}

void InitApplicationLook(QApplication& /*application*/) {
  // Our dialogs are laid out for this style's indicator and button margins.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(style);
  }
}
