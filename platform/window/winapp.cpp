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

std::string DefaultAppName() {
  return ExecutablePath().stem().string();
}

std::string DefaultHelpFilePath() {
  std::filesystem::path help = ExecutablePath();
  help.replace_extension(".HLP");
  return help.string();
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
