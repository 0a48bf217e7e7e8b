/*
 * Builds the font, palette and control style that give dialogs a fixed look instead of the
 * desktop's. The QtWindow constructor puts the palette and font on the window, and its
 * CreateControl sets the style on each control. The style passes drawing through to Fusion and
 * replaces or adds the focus frame, whose colour comes from the palette in the style option. Font
 * and palette are built anew on each call, while the style is one shared object that needs the
 * QApplication to exist.
 */
#include "platform/window/qt/dialog_look.h"

#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/window/dialog_template.h"

namespace {

// One row of the table in DialogPalette. Active and inactive share a colour so that a dialog looks
// the same when another window is in front.
struct RoleColour {
  QPalette::ColorRole role;
  QColor active;    // also the inactive group's colour
  QColor disabled;  // the disabled group's
};

class DialogControlStyleImpl final : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style created here.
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
    // The button is drawn first, since its background would otherwise cover the frame. The
    // keyboard state tested below comes from WA_KeyboardFocusChange, which QtWindow sets on
    // FocusIn.
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion marks a focused push button only by a blue outline, which is easy to miss.
    if (element == CE_PushButton && (option->state & State_HasFocus) != 0 &&
        (option->state & State_KeyboardFocusChange) != 0) {
      const int inset = pixelMetric(PM_DefaultFrameWidth, option, widget) + 2;
      DrawFocusFrame(option->rect.adjusted(inset, inset, -inset, -inset), *option, *painter);
    }
  }

 private:
  static void DrawFocusFrame(const QRect& rect, const QStyleOption& option, QPainter& painter) {
    if (rect.width() < 2 || rect.height() < 2) {
      return;
    }
    // The painter belongs to the caller's drawing, so its pen, brush and hints must come back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel outline covers one pixel more than the rectangle's size each way: for a 20 by 10
    // rect, 19 by 9 is passed and exactly 20 by 10 is covered.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
};

}  // namespace

std::vector<QFont> DialogFontChoices() {
  QFont liberation(QStringLiteral("Liberation Sans"));
  liberation.setPixelSize(11);
  QFont dejaVu(QStringLiteral("DejaVu Sans"));
  dejaVu.setPixelSize(10);
  return {liberation, dejaVu};
}

QFont DialogFont() {
  const std::vector<QFont> choices = DialogFontChoices();
  // Only the first choice is looked up; the last is returned even if it is not installed, and Qt
  // then substitutes a font.
  return QFontDatabase::hasFamily(choices.front().family()) ? choices.front() : choices.back();
}

QPalette DialogPalette() {
  const QColor window(GetRValue(kDialogBackground), GetGValue(kDialogBackground),
                      GetBValue(kDialogBackground));
  const QColor text(0, 0, 0);
  const QColor disabledText(120, 120, 120);  // 4.5:1 on the background
  const QColor white(255, 255, 255);
  const QColor highlight(48, 140, 198);
  // darker(150) divides the brightness by 1.5, and lighter(150) multiplies it by 1.5.
  const QColor dark = window.darker(150);
  QColor placeholder = text;
  placeholder.setAlpha(128);
  const RoleColour colours[] = {
      {QPalette::WindowText, text, disabledText},
      {QPalette::Button, window, window},
      {QPalette::Light, window.lighter(150), window.lighter(150)},
      {QPalette::Midlight, window.darker(130).lighter(110), window.darker(130).lighter(110)},
      {QPalette::Dark, dark, QColor(209, 209, 209).darker(110)},
      {QPalette::Mid, window.darker(130), window.darker(130)},
      {QPalette::Text, text, disabledText},
      {QPalette::BrightText, white, white},
      {QPalette::ButtonText, text, disabledText},
      {QPalette::Base, white, window},
      {QPalette::Window, window, window},
      {QPalette::Shadow, dark.darker(135), dark.darker(135).lighter(150)},
      {QPalette::Highlight, highlight, QColor(145, 145, 145)},
      {QPalette::HighlightedText, white, white},
      {QPalette::Link, QColor(0, 0, 255), QColor(0, 0, 255)},
      {QPalette::LinkVisited, QColor(255, 0, 255), QColor(255, 0, 255)},
      {QPalette::AlternateBase, QColor(245, 245, 245), QColor(245, 245, 245)},
      {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
      {QPalette::ToolTipText, text, text},
      {QPalette::PlaceholderText, placeholder, placeholder},
  };
  QPalette palette;
  for (const RoleColour& colour : colours) {
    palette.setColor(QPalette::Active, colour.role, colour.active);
    palette.setColor(QPalette::Inactive, colour.role, colour.active);
    palette.setColor(QPalette::Disabled, colour.role, colour.disabled);
  }
  return palette;
}

QStyle* DialogControlStyle() {
  // The pointer becomes null when the application deletes the style, so a later call creates a new
  // one rather than returning a dangling pointer.
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new DialogControlStyleImpl;
    // QWidget::setStyle does not take ownership, so the application must.
    style->setParent(qApp);
  }
  return style;
}
