#include "platform/window/qt/toolkit_start_guard.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPaintDevice>
#include <QPluginLoader>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWindow>
#include <cstdlib>
#include <set>

namespace {

std::string g_program;
QtMessageHandler g_previous = nullptr;

void Fail(const std::string& line) {
  // Straight to the descriptor: the toolkit may be half built, nothing else may run.
  const std::string text = g_program + ": " + line + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (g_previous != nullptr) {
      g_previous(type, context, text);
    }
    return;
  }
  Fail("cannot start the window system: " + text.section(QLatin1Char('\n'), 0, 0).toStdString());
  ::_exit(1);
}

// The names of the window system plugins installed where Qt looks for them.
std::set<QString> InstalledPlatforms() {
  std::set<QString> names;
  QStringList folders = QCoreApplication::libraryPaths();
  for (QString& folder : folders) {
    folder += QStringLiteral("/platforms");
  }
  const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!own.isEmpty()) {
    folders.prepend(own);
  }
  for (const QString& folder : folders) {
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
      QPluginLoader plugin(folder + QLatin1Char('/') + file);
      const QJsonArray keys = plugin.metaData()
                                  .value(QStringLiteral("MetaData"))
                                  .toObject()
                                  .value(QStringLiteral("Keys"))
                                  .toArray();
      for (const auto& key : keys) {
        names.insert(key.toString().toLower());
      }
    }
  }
  return names;
}

bool ToolkitCanStart() {
  // Qt's choice: the first of the list it is given, else X11 outside a Wayland session.
  const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
  const QString name = asked.section(QLatin1Char(':'), 0, 0).toLower();
  if (!name.isEmpty()) {
    const std::set<QString> installed = InstalledPlatforms();
    if (installed.count(name) == 0) {
      QStringList available(installed.begin(), installed.end());
      Fail("cannot start the window system: no platform plugin \"" + name.toStdString() +
           "\" (available: " + available.join(QStringLiteral(", ")).toStdString() + ")");
      return false;
    }
  }
  const bool x11 = name == QStringLiteral("xcb") ||
                   (name.isEmpty() && qEnvironmentVariable("XDG_SESSION_TYPE") != "wayland");
  if (!x11) {
    return true;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!connected) {
    const char* display = std::getenv("DISPLAY");
    Fail(display == nullptr || *display == '\0'
             ? "cannot open display: the DISPLAY environment variable is not set"
             : "cannot open display '" + std::string(display) + "'");
  }
  return connected;
}

// Creates one native window that is never shown and destroys it again.
bool DisplayCanBePainted() {
  QWindow probe;
  probe.setSurfaceType(QSurface::RasterSurface);
  probe.resize(1, 1);
  probe.create();
  QBackingStore store(&probe);
  store.resize(QSize(1, 1));
  // On a scaled screen the device exists only within a paint. Asking it for its engine, rather
  // than opening a painter on it, tells without a warning from the toolkit.
  const bool scaled = store.paintDevice() == nullptr;
  if (scaled) {
    store.beginPaint(QRegion(0, 0, 1, 1));
  }
  const QPaintDevice* const device = store.paintDevice();
  const bool paintable = device != nullptr && device->paintEngine() != nullptr;
  if (scaled) {
    store.endPaint();
  }
  return paintable;
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit(const std::string& program, int& argc, char** argv) {
  g_program = program;
  if (!ToolkitCanStart()) {
    return nullptr;
  }
  g_previous = qInstallMessageHandler(&Handle);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(g_previous);
  if (!DisplayCanBePainted()) {
    ReportCannotPaint();
    return nullptr;
  }
  // Our dialogs are laid out for this style's indicator and button margins.
  QApplication::setStyle(QStringLiteral("Fusion"));
  return application;
}

void ReportCannotPaint() {
  std::string where = "the screen";
  if (const char* display = std::getenv("DISPLAY");
      QGuiApplication::platformName() == QLatin1String("xcb") && display != nullptr) {
    where = "display '" + std::string(display) + "'";
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    where += " (" + std::to_string(screen->depth()) + " bits per pixel)";
  }
  Fail("cannot paint on " + where);
}
