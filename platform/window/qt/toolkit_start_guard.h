// Turns a toolkit that cannot start (no display, a display that does not answer, an unknown
// window system plugin) into one clear line on standard error and exit status 1, in place of
// Qt's abort with its advice to reinstall, and with no core file.
#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

class QMessageLogContext;
class QString;

class ToolkitStartGuard {
 public:
  // Installs the guard's message handler; construct it just before the QApplication. program
  // is the name the failure line starts with.
  explicit ToolkitStartGuard(std::string program);
  // Puts the previous handler back and hands it the messages held during start-up.
  ~ToolkitStartGuard();
  ToolkitStartGuard(const ToolkitStartGuard&) = delete;
  ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;

  // Call once the QApplication exists: the same as the destructor, earlier.
  void Started();

  struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string text;
  };
  // The line printed when start-up fails with the fatal message fatalText after the messages
  // held; display is the DISPLAY variable (null when unset). Without the program's prefix.
  static std::string FailureReason(const std::vector<HeldMessage>& held,
                                   const std::string& fatalText, const char* display);

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

  std::string program_;
  QtMessageHandler previous_ = nullptr;
  std::vector<HeldMessage> held_;
  bool active_ = false;
};
