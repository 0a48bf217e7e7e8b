// The desktop back end of a window: a Qt widget with the template's controls as real widgets.
// Tests find the widgets by object name: "control<index>" in template order, and "paintedArea".
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/window/qt/dialog_look.h"
#include "platform/window/qt/edit_control.h"
#include "platform/window/qt/toolkit_start_guard.h"
#include "platform/window/window_backend.h"
#include "platform/window/wnd.h"

namespace {

QRect QtRect(const RECT& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT ToRect(const QRect& r) {
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A plain widget is a "filler" to assistive technology, which screen readers pass over; the
// stand-in of a painted picture is a picture (an image on the accessibility bus).
QAccessibleInterface* PaintedAreaAccessible(const QString& /*className*/, QObject* object) {
  auto* area = qobject_cast<QWidget*>(object);
  return area != nullptr && area->objectName() == QLatin1String("paintedArea")
             ? new QAccessibleWidget(area, QAccessible::Graphic)
             : nullptr;
}

class QtWindow final : public QWidget, public WindowBackend {
 public:
  QtWindow(CWnd& window, const char* caption, DWORD style)
      : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             ((style & WS_SYSMENU) != 0
                                  ? Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                  : Qt::WindowFlags())),
        window_(window),
        bitmap_(window.backBuffer()),
        // The back buffer's pixels, shared, not copied.
        image_(reinterpret_cast<const uchar*>(std::as_const(bitmap_).data()), bitmap_.width(),
               bitmap_.height(), static_cast<qsizetype>(bitmap_.strideBytes()),
               QImage::Format_RGB32) {
    setWindowTitle(QString::fromUtf8(caption));
    setFixedSize(bitmap_.width(), bitmap_.height());
    // The back buffer covers the whole client area, so Qt need not clear behind our paints.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The desktop's colour scheme would put its texts on our fixed background.
    setPalette(DialogPalette());
    setFont(DialogFont());
    region_.reserve(16);
  }

  void CreateControl(int index, const DialogItemTemplate& item, const char* text, const RECT& rect,
                     bool tabStop) override {
    const QString caption = QString::fromUtf8(text);
    QWidget* widget = nullptr;
    if (item.kind == ControlKind::PushButton) {
      auto* button = new QPushButton(caption, this);
      // Qt's default-button logic would press a button on Enter wherever the focus is.
      button->setAutoDefault(false);
      widget = button;
    } else if (item.kind == ControlKind::AutoCheckBox) {
      widget = new QCheckBox(caption, this);
    } else if (item.kind == ControlKind::Edit) {
      auto* edit = new EditControl(caption, this);
      edit->setFrame((item.style & WS_BORDER) != 0);
      edit->setMaxLength(kEditTextLimit);
      widget = edit;
    } else {
      auto* label = new QLabel(caption, this);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      widget = label;
    }
    widget->setObjectName(QStringLiteral("control%1").arg(index));
    // Tab moves by the dialog's rules; the others take the focus only when clicked.
    widget->setFocusPolicy(item.kind == ControlKind::StaticText ? Qt::NoFocus
                           : tabStop                            ? Qt::StrongFocus
                                                                : Qt::ClickFocus);
    widget->setStyle(DialogControlStyle());
    widget->setGeometry(QtRect(rect));
    // An opaque control repaints only itself: a hover, focus, caret or toggle repaint then never
    // reaches the dialog's paint handler, where every paint is a frame.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
    widget->installEventFilter(this);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      QObject::connect(button, &QAbstractButton::clicked, this,
                       [this, index] { window_.OnClick(index); });
    }
    controls_.push_back(widget);
  }

  int StartTimer(int ms) override { return startTimer(ms, Qt::PreciseTimer); }
  void StopTimer(int handle) override { killTimer(handle); }
  void RequestPaint(const RECT& rect) override { update(QtRect(rect)); }

  void Present(std::span<const RECT> rects) override {
    for (const RECT& r : rects) {
      painter_->drawImage(QtRect(r), image_, QtRect(r));
    }
  }

  void Show(int focus, WindowBackend* beside, bool activate) override {
    // Placed with its frame, as far as the frame is known before the window is shown. An expose
    // (first display, uncovering) repaints what it shows with a whole frame (eventFilter).
    winId();
    windowHandle()->installEventFilter(this);  // installing it again replaces it
    const QMargins frame = windowHandle()->frameMargins();
    auto* other = dynamic_cast<QtWindow*>(beside);
    if (QScreen* screen = other != nullptr ? other->screen() : this->screen()) {
      const QRect area = screen->availableGeometry();
      const QSize outer = size().grownBy(frame);
      if (other != nullptr && other->isVisible()) {
        PlaceBeside(*other, area, outer);
      } else {
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
      }
    }
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    show();
    if (activate) {
      activateWindow();
    }
    SetFocus(focus);
  }
  void Hide() override { hide(); }
  void Raise() override {
    raise();
    activateWindow();
  }
  void RunModalLoop() override {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  void EndModalLoop() override {
    if (loop_ != nullptr) {
      loop_->exit(0);
    }
  }
  // The window stays until the dialog is destroyed; greyed, it shows that it takes no input.
  void Disable() override { setEnabled(false); }
  void SetFocus(int index) override {
    if (index >= 0) {
      Control(index).setFocus(Qt::TabFocusReason);
    }
  }

  // Line edits, buttons and labels all keep their text in the "text" property, and buttons
  // their check in "checked" (read each frame, so without the property lookup).
  std::string Text(int index) const override {
    QString text = Control(index).property("text").toString();
    // The line edit cuts a paste at its maximum length even inside a surrogate pair; the half
    // left over is no character.
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
      text.chop(1);
    }
    return text.toStdString();
  }
  void SetText(int index, const char* text) override {
    Control(index).setProperty("text", QString::fromUtf8(text));
  }
  bool Checked(int index) const override {
    const auto* button = qobject_cast<const QAbstractButton*>(&Control(index));
    return button != nullptr && button->isChecked();
  }
  void SetChecked(int index, bool checked) override {
    Control(index).setProperty("checked", checked);
  }
  void SetAccessibleText(int index, const char* name, const char* description) override {
    Control(index).setAccessibleName(QString::fromUtf8(name));
    if (description != nullptr) {
      Control(index).setAccessibleDescription(QString::fromUtf8(description));
    }
  }
  void SetPaintedArea(const RECT& rect, const char* name, const char* description) override {
    if (paintedArea_ == nullptr) {
      [[maybe_unused]] static const bool installed =
          (QAccessible::installFactory(&PaintedAreaAccessible), true);
      // It paints and fills nothing (not opaque, it never clips the window's paint), takes no
      // focus (a plain widget's policy) and lets the mouse through to the window.
      paintedArea_ = new QWidget(this);  // a child: Qt deletes it with the window
      paintedArea_->setObjectName(QStringLiteral("paintedArea"));
      paintedArea_->setAttribute(Qt::WA_TransparentForMouseEvents);
      paintedArea_->show();
    }
    paintedArea_->setGeometry(QtRect(rect));
    paintedArea_->setAccessibleName(QString::fromUtf8(name));
    paintedArea_->setAccessibleDescription(QString::fromUtf8(description));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    region_.clear();
    for (const QRect& r : event->region()) {
      region_.push_back(ToRect(r));
    }
    QPainter painter;
    if (!painter.begin(this)) {
      // A screen start-up's check did not catch: nothing can be shown, so the program ends as it
      // does for a display it cannot use.
      ReportCannotPaint();
      std::_Exit(1);
    }
    // At a device pixel ratio above 1 each image pixel becomes a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_ = &painter;
    const void* device = painter.paintEngine()->paintDevice();
    // The device keeps what was drawn on it before (WA_OpaquePaintEvent) when it is the one
    // drawn on last time and Qt did not clear it first, as it does for a window with alpha.
    const bool screenHolds =
        device == shownOn_ && windowHandle() != nullptr && !windowHandle()->format().hasAlpha();
    shownOn_ = device;
    window_.Paint(region_, screenHolds);
    painter_ = nullptr;
  }
  void timerEvent(QTimerEvent* event) override { window_.OnNativeTimer(event->timerId()); }
  void closeEvent(QCloseEvent* event) override {
    // The window stays until the dialog ends; a close request is a message like any other.
    event->ignore();
    window_.OnClose();
  }
  bool event(QEvent* event) override {
    // Seen before Qt's own Tab handling.
    if (event->type() == QEvent::KeyPress && HandleKey(this, *static_cast<QKeyEvent*>(event))) {
      return true;
    }
    return QWidget::event(event);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) {
      // The native window: on an expose Qt would put its backing store's copy back without a
      // paint; the exposed part is a frame.
      if (event->type() == QEvent::Expose) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QRegion exposed = static_cast<QExposeEvent*>(event)->region();
        QT_WARNING_POP
        for (const QRect& r : exposed) {
          window_.OnExpose(ToRect(r));
        }
      }
      return false;
    }
    switch (event->type()) {
      case QEvent::KeyPress:
        return HandleKey(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
      // The styles draw the focus frame only in a window marked keyboard-driven (Qt marks it
      // after a Tab); a dialog shows its focused control from the start, however it got there.
      case QEvent::FocusIn:
        setAttribute(Qt::WA_KeyboardFocusChange);
        break;
      // Where a control was, the screen shows its pixels until we copy ours there again
      // (controls hardly ever move: all of the picture is copied again).
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Hide:
        window_.OnScreenLost(bitmap_.Bounds());
        break;
      default:
        break;
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  QWidget& Control(int index) const { return *controls_[static_cast<std::size_t>(index)]; }

  // To the right of other, tops level, kBesideGap apart; where the screen has no room there,
  // both move so that the pair stands centred, and where it has no room for both, the window
  // keeps to the screen's right edge.
  void PlaceBeside(QWidget& other, const QRect& area, const QSize& outer) {
    constexpr int kBesideGap = 8;
    QRect left = other.frameGeometry();
    if (left.right() + 1 + kBesideGap + outer.width() > area.right() + 1) {
      const int pair = left.width() + kBesideGap + outer.width();
      if (pair <= area.width()) {
        left.moveLeft(area.x() + (area.width() - pair) / 2);
        other.move(left.topLeft());
      }
    }
    const int x = std::min(left.right() + 1 + kBesideGap, area.right() + 1 - outer.width());
    const int y = std::clamp(left.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height()));
    move(std::max(x, area.x()), y);
  }

  // A key the dialog handles, pressed on target; true when it did.
  bool HandleKey(QWidget* target, const QKeyEvent& event) {
    // Qt names Shift+Tab Backtab, and the main Enter key Return (Enter is the keypad's).
    const int pressed = event.key() == Qt::Key_Backtab  ? Qt::Key_Tab
                        : event.key() == Qt::Key_Return ? Qt::Key_Enter
                                                        : event.key();
    // The shared table's names as Qt's keys, read once.
    static const std::vector<int> kQtKeys = [] {
      std::vector<int> keys;
      for (const DialogKeyName& key : kDialogKeys) {
        keys.push_back(QKeySequence::fromString(QLatin1String(key.name))[0].key());
      }
      return keys;
    }();
    const auto qtKey = std::find(kQtKeys.begin(), kQtKeys.end(), pressed);
    if (qtKey == kQtKeys.end()) {
      return false;
    }
    const DialogKeyName* found = &kDialogKeys[qtKey - kQtKeys.begin()];
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const auto at = std::find(controls_.begin(), controls_.end(), target);
    return window_.OnKey(KeyPress{
        found->key, modifiers.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab,
        modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier),
        modifiers.testFlag(Qt::MetaModifier), event.isAutoRepeat(),
        at != controls_.end() ? static_cast<int>(at - controls_.begin()) : -1});
  }

  CWnd& window_;
  const Bitmap& bitmap_;
  QImage image_;
  std::vector<QWidget*> controls_;
  std::vector<RECT> region_;     // the paint's region, kept so that a paint allocates nothing
  QPainter* painter_ = nullptr;  // the paint being handled presents through it
  // The device the last paint went to; compared, never used.
  const void* shownOn_ = nullptr;
  QWidget* paintedArea_ = nullptr;
  QEventLoop* loop_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowBackend> CreateWindowBackend(CWnd& window, const char* caption, DWORD style) {
  return std::make_unique<QtWindow>(window, caption, style);
}
