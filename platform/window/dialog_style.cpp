/*
 * Wraps Qt's Fusion style and takes over how keyboard focus is shown, leaving other drawing to
 * Fusion. Focus rectangles that Fusion asks for are replaced, and push buttons get a frame on top
 * of their finished picture; both paths end in the same dotted-frame routine. The single instance
 * is made on first request and needs a QApplication by then.
 */
#include "platform/window/dialog_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

class DialogControlStyleImpl final : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the Fusion style passed to it.
  DialogControlStyleImpl() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    DrawFocusFrame(option->rect, *option, *painter);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // The base style draws first, or the button would cover the frame.
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion marks a focused push button only by a blue outline, which is easy to miss.
    if (element == CE_PushButton && (option->state & State_HasFocus) != 0 &&
        (option->state & State_KeyboardFocusChange) != 0) {
      // With a frame width of 1 the inset is 3, so a button 75 pixels wide gets a frame 69 pixels
      // wide.
      const int inset = pixelMetric(PM_DefaultFrameWidth, option, widget) + 2;
      DrawFocusFrame(option->rect.adjusted(inset, inset, -inset, -inset), *option, *painter);
    }
  }

 private:
  static void DrawFocusFrame(const QRect& rect, const QStyleOption& option, QPainter& painter) {
    if (rect.width() < 2 || rect.height() < 2) {
      return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel outline covers one pixel more than the rectangle's size each way, so a 10 by 10
    // area is drawn as 9 by 9 to stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
};

}  // namespace

QStyle* DialogControlStyle() {
  static QPointer<QStyle> style;
  // QPointer turns null when the application destroys the style, so a later application in the
  // same process gets a new one instead of a dangling pointer.
  if (style == nullptr) {
    style = new DialogControlStyleImpl;
    style->setParent(qApp);
  }
  return style;
}
