#include "platform/window/dialog_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QExposeEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimerEvent>
#include <QWindow>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/window/dialog_palette.h"
#include "platform/window/dialog_style.h"
#include "platform/window/edit_control.h"

namespace {

QRect QtRect(const RECT& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT ToRect(const QRect& r) {
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Faces tried in order, each at the pixel size at which every caption of the main dialog fits
// its control with the Fusion style's check box and button margins.
struct FaceChoice {
  const char* family;
  int pixelSize;
};
constexpr FaceChoice kDialogFaces[] = {
    {"Liberation Sans", 11},
    {"DejaVu Sans", 10},
};

// The stand-in of a picture the window paints, for assistive technology. It paints nothing and
// fills no background, so the window's own paint shows through; the mouse goes through it to
// the window and it never takes the focus. Not being opaque, it never clips the window's paint.
class PaintedAreaWidget final : public QWidget {
 public:
  explicit PaintedAreaWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
  }
};

// A plain widget is a "filler" to assistive technology, which screen readers pass over; the
// stand-in is a picture (an image on the desktop's accessibility bus) with its name and
// description.
QAccessibleInterface* PaintedAreaAccessible(const QString& /*className*/, QObject* object) {
  auto* area = dynamic_cast<PaintedAreaWidget*>(object);
  return area != nullptr ? new QAccessibleWidget(area, QAccessible::Graphic) : nullptr;
}

}  // namespace

QFont DialogFont() {
  for (const FaceChoice& face : kDialogFaces) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(face.family))) {
      QFont font(QString::fromLatin1(face.family));
      font.setPixelSize(face.pixelSize);
      return font;
    }
  }
  QFont font(QString::fromLatin1(kDialogFaces[0].family));
  font.setPixelSize(kDialogFaces[0].pixelSize);
  return font;
}

DialogWindow::DialogWindow(MessageTarget& owner, const DialogTemplate& dialogTemplate)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      owner_(owner),
      bitmap_(DialogUnitsToPixelsX(dialogTemplate.cx), DialogUnitsToPixelsY(dialogTemplate.cy),
              kDialogBackground),
      device_(bitmap_),
      image_(reinterpret_cast<uchar*>(bitmap_.data()), bitmap_.width(), bitmap_.height(),
             static_cast<qsizetype>(bitmap_.strideBytes()), QImage::Format_RGB32) {
  setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
  setFixedSize(bitmap_.width(), bitmap_.height());
  // The back buffer covers the whole client area, so Qt need not clear behind our paints.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The desktop's colour scheme would put its texts on our fixed background.
  setPalette(DialogPalette());
  setFont(DialogFont());

  controls_.reserve(dialogTemplate.items.size());
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    CreateControl(item);
  }
  QWidget* previous = nullptr;
  for (const ControlEntry& control : controls_) {
    if (!control.tabStop) {
      continue;
    }
    if (previous != nullptr) {
      QWidget::setTabOrder(previous, control.widget);
    }
    previous = control.widget;
  }
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::CreateControl(const DialogItemTemplate& item) {
  const QString caption = QString::fromUtf8(item.caption);
  QWidget* widget = nullptr;
  switch (item.kind) {
    case ControlKind::PushButton: {
      auto* button = new QPushButton(caption, this);
      // Qt's default-button logic would press a button on Enter wherever the focus is.
      button->setAutoDefault(false);
      button->setDefault(false);
      widget = button;
      break;
    }
    case ControlKind::AutoCheckBox:
      widget = new QCheckBox(caption, this);
      break;
    case ControlKind::Edit: {
      auto* edit = new EditControl(caption, this);
      // The whole text, however long: no 32767-character limit.
      edit->setMaxLength(std::numeric_limits<int>::max());
      edit->setFrame((item.style & WS_BORDER) != 0);
      edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      widget = edit;
      break;
    }
    case ControlKind::StaticText: {
      auto* label = new QLabel(caption, this);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setContentsMargins(0, 0, 0, 0);
      widget = label;
      break;
    }
  }
  const bool tabStop = (item.style & WS_TABSTOP) != 0;
  if (item.kind == ControlKind::StaticText) {
    widget->setFocusPolicy(Qt::NoFocus);
  } else {
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  }
  widget->setStyle(DialogControlStyle());
  widget->setGeometry(QtRect(ItemRectInPixels(item)));
  // An opaque control repaints only itself: a hover, focus, caret or toggle repaint then never
  // reaches the dialog's paint handler, where every paint is a frame.
  widget->setBackgroundRole(QPalette::Window);
  widget->setAutoFillBackground(true);
  widget->installEventFilter(this);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    const int id = item.id;
    QObject::connect(button, &QAbstractButton::clicked, this, [this, id] {
      owner_.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED));
    });
  }
  controls_.push_back(ControlEntry{item.id, widget, tabStop});
}

void DialogWindow::Invalidate(const QRect& rect, bool erase) {
  const QRect clipped = rect & QRect(0, 0, bitmap_.width(), bitmap_.height());
  if (clipped.isEmpty()) {
    return;
  }
  pending_ += clipped;
  if (erase) {
    pendingErase_ += clipped;
  }
  update(clipped);
}

void DialogWindow::Invalidate(const RECT& rect, bool erase) {
  Invalidate(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), erase);
}

void DialogWindow::paintEvent(QPaintEvent* event) {
  const QRegion region = event->region() & QRect(0, 0, bitmap_.width(), bitmap_.height());
  // What the window system exposed by itself is always erased; of what we asked for, the
  // parts asked for with erase.
  const QRegion erase = (pendingErase_ | (region - pending_)) & region;
  const QRegion requested = region & pending_;
  pending_ -= region;
  pendingErase_ -= region;

  clip_.Clear();
  for (const QRect& r : erase) {
    clip_.Add(ToRect(r));
  }
  device_.SetClip(clip_);
  device_.EraseClip(kDialogBackground);
  clip_.Clear();
  for (const QRect& r : region) {
    clip_.Add(ToRect(r));
  }
  device_.SetClip(clip_);

  // Whatever the handler does, the region counts as painted afterwards.
  paintContextOpened_ = false;
  owner_.SendMessage(WM_PAINT);
  device_.Settle();
  paintContextOpened_ = false;
  ShowBackBuffer(region, requested);
}

bool DialogWindow::CopyIntoBackingStore(const QRegion& region, const QRegion& requested) {
  // Measured under Xvfb (docs/performance.md): opening a painter and drawing the changed
  // tiles costs about 0.3 % of a core more at 40 frames per second than copying them into Qt's
  // backing store word for word. So when this paint goes to a 32-bit image in our layout at
  // scale 1 without an offset (the backing store, in the usual case), the tiles are copied.
  QPoint offset;
  QPaintDevice* const device = redirected(&offset);
  if (device == nullptr || sharedPainter() != nullptr || !offset.isNull() ||
      device->devType() != QInternal::Image) {
    return false;
  }
  auto& target = *static_cast<QImage*>(device);
  const QImage::Format format = target.format();
  // Our pixels are opaque (alpha 0xFF): the same words in these three layouts.
  const bool sameLayout = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                          format == QImage::Format_ARGB32_Premultiplied;
  if (!sameLayout || target.devicePixelRatio() != 1.0 || target.width() < bitmap_.width() ||
      target.height() < bitmap_.height()) {
    return false;
  }
  uchar* const bits = target.bits();  // detaches as Qt's own painting of the image does
  const auto bytesPerLine = static_cast<std::size_t>(target.bytesPerLine());
  const bool changesOnly = bits == shownOn_ && !Translucent() && (region - requested).isEmpty();
  shownOn_ = bits;
  const std::uint32_t* const source = std::as_const(bitmap_).data();
  const auto stride = static_cast<std::size_t>(bitmap_.width());
  for (const QRect& r : region) {
    bitmap_.TakeUnsent(ToRect(r), !changesOnly, [&](const RECT& part) {
      const auto left = static_cast<std::size_t>(part.left);
      const auto bytes = static_cast<std::size_t>(part.right - part.left) * sizeof(std::uint32_t);
      for (std::int32_t y = part.top; y < part.bottom; ++y) {
        const auto row = static_cast<std::size_t>(y);
        std::memcpy(bits + row * bytesPerLine + left * sizeof(std::uint32_t),
                    source + row * stride + left, bytes);
      }
    });
  }
  return true;
}

bool DialogWindow::Translucent() const {
  const QWindow* const handle = windowHandle();
  return testAttribute(Qt::WA_TranslucentBackground) ||
         (handle != nullptr && handle->format().hasAlpha());
}

void DialogWindow::ShowBackBuffer(const QRegion& region, const QRegion& requested) {
  if (CopyIntoBackingStore(region, requested)) {
    return;
  }
  QPainter painter(this);
  // At a device pixel ratio above 1 each image pixel becomes a sharp block.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The device keeps what was drawn on it before (WA_OpaquePaintEvent) when it is the one drawn
  // on last time, the paint is one we asked for (Qt's own repaints, of a new backing store or a
  // grab, add parts of their own), and Qt did not clear it first, as it does for a translucent
  // window.
  const void* const device = painter.paintEngine()->paintDevice();
  const bool changesOnly = device == shownOn_ && !Translucent() && (region - requested).isEmpty();
  shownOn_ = device;
  for (const QRect& r : region) {
    bitmap_.TakeUnsent(ToRect(r), !changesOnly, [&](const RECT& part) {
      painter.drawImage(QtRect(part), image_, QtRect(part));
    });
  }
}

void DialogWindow::showEvent(QShowEvent* event) {
  // An expose (first display, uncovering) repaints what it shows with a whole frame.
  // (Installing the same filter again replaces it.)
  if (QWindow* const handle = windowHandle(); handle != nullptr) {
    handle->installEventFilter(this);
  }
  QWidget::showEvent(event);
}

UINT_PTR DialogWindow::StartTimer(UINT_PTR id, UINT elapseMs) {
  StopTimer(id);
  const int interval = elapseMs > static_cast<UINT>(std::numeric_limits<int>::max())
                           ? std::numeric_limits<int>::max()
                           : static_cast<int>(elapseMs);
  const int qtId = startTimer(interval, Qt::PreciseTimer);
  if (qtId == 0) {
    return 0;
  }
  timers_.push_back(TimerEntry{id, qtId});
  return id;
}

bool DialogWindow::StopTimer(UINT_PTR id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->id == id) {
      killTimer(it->qtId);
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

void DialogWindow::timerEvent(QTimerEvent* event) {
  for (const TimerEntry& timer : timers_) {
    if (timer.qtId == event->timerId()) {
      owner_.SendMessage(WM_TIMER, timer.id);
      return;
    }
  }
  QWidget::timerEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The window stays until the dialog ends; a close request is a message like any other.
  event->ignore();
  owner_.SendMessage(WM_CLOSE);
}

QWidget* DialogWindow::Control(int id) const {
  for (const ControlEntry& control : controls_) {
    if (control.id == id) {
      return control.widget;
    }
  }
  return nullptr;
}

int DialogWindow::ControlId(const QWidget* widget) const {
  for (const ControlEntry& control : controls_) {
    if (control.widget == widget) {
      return control.id;
    }
  }
  return 0;
}

QWidget* DialogWindow::FirstTabStop() const {
  for (const ControlEntry& control : controls_) {
    if (control.tabStop) {
      return control.widget;
    }
  }
  return nullptr;
}

QWidget* DialogWindow::PaintedArea(bool create) {
  if (paintedArea_ == nullptr && create) {
    static const bool factoryInstalled = [] {
      QAccessible::installFactory(&PaintedAreaAccessible);
      return true;
    }();
    static_cast<void>(factoryInstalled);
    paintedArea_ = new PaintedAreaWidget(this);
    paintedArea_->show();
  }
  return paintedArea_;
}

void DialogWindow::SetPaintedArea(const RECT& rect, const char* name, const char* description) {
  QWidget* area = PaintedArea(true);
  area->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  area->setAccessibleName(QString::fromUtf8(name != nullptr ? name : ""));
  area->setAccessibleDescription(QString::fromUtf8(description != nullptr ? description : ""));
}

bool DialogWindow::HandleDialogKey(QWidget* target, QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      owner_.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(IDCANCEL_COMMAND), BN_CLICKED));
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (auto* button = qobject_cast<QPushButton*>(target)) {
        button->click();
      } else {
        owner_.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(IDOK_COMMAND), BN_CLICKED));
      }
      return true;
    case Qt::Key_F1:
      if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
      }
      // A held key asks once.
      if (event->isAutoRepeat()) {
        return true;
      }
      owner_.SendMessage(WM_HELP);
      return true;
    default:
      return false;
  }
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  if (!HandleDialogKey(this, event)) {
    QWidget::keyPressEvent(event);
  }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle()) {
    // Qt would put its backing store's copy back without a paint; the exposed part is a frame.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QRegion exposed = static_cast<QExposeEvent*>(event)->region();
    QT_WARNING_POP
    for (const QRect& r : exposed) {
      bitmap_.MarkUnsent(ToRect(r));
      Invalidate(r, true);
    }
    return false;
  }
  if (!watched->isWidgetType()) {
    return QWidget::eventFilter(watched, event);
  }
  auto* const widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress:
      return HandleDialogKey(widget, static_cast<QKeyEvent*>(event));
    // The styles draw the focus frame only in a window marked as keyboard-driven, which Qt does
    // after a Tab; a dialog shows its focused control from the start, however it got there.
    case QEvent::FocusIn:
      setAttribute(Qt::WA_KeyboardFocusChange);
      break;
    // Where a control was, the screen shows its pixels until we copy ours there again.
    case QEvent::Move:
      bitmap_.MarkUnsent(ToRect(QRect(static_cast<QMoveEvent*>(event)->oldPos(), widget->size())));
      break;
    case QEvent::Resize:
      bitmap_.MarkUnsent(
          ToRect(QRect(widget->pos(), static_cast<QResizeEvent*>(event)->oldSize())));
      break;
    case QEvent::Hide:
      bitmap_.MarkUnsent(ToRect(widget->geometry()));
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}
