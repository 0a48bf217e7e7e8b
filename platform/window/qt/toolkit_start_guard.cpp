/*
 * Qt messages that arrive between the guard's construction and Started() are queued instead of
 * printed. If start-up succeeds, Started() restores the earlier handler and replays the queue to
 * it in order. If a fatal message comes first, Handle() draws a reason from the queue, writes one
 * line and ends the process. The handler is a plain function without an object, so it reaches the
 * queue through g_guard, which has room for one active guard at a time.
 */
#include "platform/window/qt/toolkit_start_guard.h"

#include <unistd.h>

#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

ToolkitStartGuard* g_guard = nullptr;

// The text after marker in text, up to the end of its line, without trailing dots or spaces;
// empty when marker is absent.
std::string After(std::string_view text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) {
    return {};
  }
  std::string_view rest = text.substr(at + marker.size());
  // Without a newline find gives npos, and substr then keeps the whole rest. "xcb, offscreen.\n"
  // comes out as "xcb, offscreen".
  rest = rest.substr(0, rest.find('\n'));
  while (!rest.empty() && (rest.back() == '.' || rest.back() == ' ')) {
    rest.remove_suffix(1);
  }
  return std::string(rest);
}

}  // namespace

ToolkitStartGuard::ToolkitStartGuard(std::string program) : program_(std::move(program)) {
  // Set before the handler is installed, because Handle() drops whatever arrives while g_guard is
  // null.
  g_guard = this;
  active_ = true;
  previous_ = qInstallMessageHandler(&ToolkitStartGuard::Handle);
}

ToolkitStartGuard::~ToolkitStartGuard() {
  Started();
}

void ToolkitStartGuard::Started() {
  if (!active_) {
    return;
  }
  active_ = false;
  // The old handler goes back before the replay: a message logged during the loop then goes to it
  // and cannot grow held_ while it is being iterated.
  qInstallMessageHandler(previous_);
  g_guard = nullptr;
  for (const HeldMessage& message : held_) {
    // The context keeps only a pointer to the category, so these bytes must outlive the call to
    // previous_.
    const QByteArray category = QByteArray::fromStdString(message.category);
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     message.category.empty() ? nullptr : category.constData());
    const QString text = QString::fromStdString(message.text);
    if (previous_ != nullptr) {
      previous_(message.type, context, text);
    } else {
      std::fprintf(stderr, "%s%s%s\n", message.category.c_str(),
                   message.category.empty() ? "" : ": ", message.text.c_str());
    }
  }
  held_.clear();
}

std::string ToolkitStartGuard::FailureReason(const std::vector<HeldMessage>& held,
                                             const std::string& fatalText, const char* display) {
  // The X11 plugin says which display it could not reach; the variable says it best.
  for (const HeldMessage& message : held) {
    // rfind with position 0 tests for a prefix. With DISPLAY set to ":9" the result is "cannot
    // open display ':9'".
    if (message.category == "qt.qpa.xcb" && message.text.rfind("could not connect", 0) == 0) {
      if (display == nullptr || *display == '\0') {
        return "cannot open display: the DISPLAY environment variable is not set";
      }
      return "cannot open display '" + std::string(display) + "'";
    }
  }
  // Otherwise the plugin loader's own reason, with the plugins there are.
  std::string reason;
  for (const HeldMessage& message : held) {
    if (message.category == "qt.qpa.plugin" &&
        message.text.find("even though it was found") == std::string::npos) {
      reason = message.text;
      break;
    }
  }
  // A plugin message passed over above can still be taken here, if it is a warning or worse and
  // comes first.
  if (reason.empty()) {
    for (const HeldMessage& message : held) {
      if (message.type != QtDebugMsg && message.type != QtInfoMsg) {
        reason = message.text;
        break;
      }
    }
  }
  if (reason.empty()) {
    reason = fatalText.substr(0, fatalText.find('\n'));
  }
  std::string line = "cannot start the window system: " + reason;
  const std::string available = After(fatalText, "Available platform plugins are: ");
  if (!available.empty()) {
    line += " (available: " + available + ")";
  }
  return line;
}

void ToolkitStartGuard::Handle(QtMsgType type, const QMessageLogContext& context,
                               const QString& text) {
  ToolkitStartGuard* const guard = g_guard;
  if (guard == nullptr) {
    return;
  }
  if (type != QtFatalMsg) {
    guard->held_.push_back(HeldMessage{
        type, context.category != nullptr ? std::string(context.category) : std::string(),
        text.toStdString()});
    return;
  }
  const std::string line = guard->program_ + ": " +
                           FailureReason(guard->held_, text.toStdString(), std::getenv("DISPLAY")) +
                           "\n";
  // Straight to the descriptor and out: the toolkit is half built, nothing else may run.
  const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  // A failed write changes nothing, as the exit status still reports the failure. _exit runs no
  // destructors, so the held messages are not replayed.
  static_cast<void>(written);
  ::_exit(1);
}
