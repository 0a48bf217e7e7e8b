/*
 * Finds the Qt widgets behind a window by object name: a control is a direct child called
 * "control" plus its index, not its id. ControlWidget goes from id to index to name, and
 * ControlIdOf goes back the same way.
 */
#include "tests/window/qt_widgets.h"

#include <QWidget>

#include "platform/window/wnd.h"

QWidget* WindowWidget(const CWnd& wnd) {
  return dynamic_cast<QWidget*>(wnd.GetBackend());
}

QWidget* ControlWidget(const CWnd& wnd, int id) {
  QWidget* window = WindowWidget(wnd);
  const int index = window != nullptr ? wnd.ControlIndex(id) : -1;
  return index >= 0 ? window->findChild<QWidget*>(QStringLiteral("control%1").arg(index),
                                                  Qt::FindDirectChildrenOnly)
                    : nullptr;
}

int ControlIdOf(const CWnd& wnd, const QWidget* widget) {
  const QString name = widget != nullptr && widget->parentWidget() == WindowWidget(wnd)
                           ? widget->objectName()
                           : QString();
  bool isControl = false;
  // "control3" gives index 3, as mid(7) skips the prefix; without a valid number after it
  // isControl stays false and the result is 0.
  const int index = name.startsWith(QStringLiteral("control")) ? name.mid(7).toInt(&isControl) : -1;
  return isControl ? wnd.ControlId(index) : 0;
}

QWidget* PaintedAreaWidget(const CWnd& wnd) {
  QWidget* window = WindowWidget(wnd);
  return window != nullptr ? window->findChild<QWidget*>(QStringLiteral("paintedArea"),
                                                         Qt::FindDirectChildrenOnly)
                           : nullptr;
}
