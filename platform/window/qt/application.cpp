// The application's services on the desktop (window_backend.h), and what only the desktop
// adds to them.
#include "platform/window/qt/application.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <filesystem>
#include <system_error>

#include "platform/window/winapp.h"
#include "platform/window/window_backend.h"

namespace {

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace

std::string DefaultAppName() {
  return ExecutablePath().stem().string();
}

std::string DefaultHelpFilePath() {
  std::filesystem::path help = ExecutablePath();
  if (help.empty()) {
    return {};  // no help file, rather than one in the working folder
  }
  help.replace_extension(".HLP");
  return help.string();
}

bool HasIconResource(UINT resourceId) {
  // Compiled in as Qt resources; the pictures are read when a window needs them.
  return QFile::exists(QStringLiteral(":/icons/%1.ico").arg(resourceId));
}

bool LaunchDesktopHelpViewer(const std::string& helpFile, UINT /*command*/, DWORD /*data*/) {
  // An argument list, never a command line: the file name reaches the viewer verbatim.
  return QProcess::startDetached(QStringLiteral("xdg-open"),
                                 QStringList{QString::fromStdString(helpFile)});
}

void ShowMessageBox(const std::string& title, const std::string& text, const std::string& detail) {
  // Over the window the user was working in, the one that asked.
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  if (!detail.empty()) {
    box.setInformativeText(QString::fromStdString(detail));
  }
  box.exec();
}

void InitApplicationIdentity(const CWinApp& app) {
  if (const char* id = app.GetDesktopEntryId()) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(id));
  }
}
