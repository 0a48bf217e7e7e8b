#include "platform/window/qt/display_paint_check.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>

bool DisplayCanBePainted() {
  QWindow probe;
  probe.setSurfaceType(QSurface::RasterSurface);
  probe.resize(1, 1);
  probe.create();
  QBackingStore store(&probe);
  store.resize(QSize(1, 1));
  // Asking the device for its engine, rather than opening a painter on it (as beginPaint does),
  // tells without a warning from the toolkit.
  QPaintDevice* const device = store.paintDevice();
  return device != nullptr && device->paintEngine() != nullptr;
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
  const std::string program = QCoreApplication::applicationName().toStdString();
  std::fprintf(stderr, "%s: cannot paint on %s\n", program.c_str(), where.c_str());
}
