// Inside the layer: the Qt widget behind a CWnd, its controls, timers, back buffer and the
// keyboard rules of a dialog. Nothing outside platform/window includes this.
#pragma once

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/window/dialog_template.h"
#include "platform/window/message_target.h"
#include "platform/window/types.h"

class QKeyEvent;
class QPainter;

// The font that stands in for the template's dialog font: the first installed of a short list
// of sans faces with Cyrillic, at a pixel size in which every caption of our dialogs fits.
QFont DialogFont();

class DialogWindow final : public QWidget {
 public:
  DialogWindow(MessageTarget& owner, const DialogTemplate& dialogTemplate);
  ~DialogWindow() override;

  Bitmap& backBuffer() { return bitmap_; }
  RasterDevice& device() { return device_; }

  void Invalidate(const QRect& rect, bool erase);

  UINT_PTR StartTimer(UINT_PTR id, UINT elapseMs);
  bool StopTimer(UINT_PTR id);

  QWidget* Control(int id) const;
  int ControlId(const QWidget* widget) const;
  // The first control with a tab stop, in template order; null when there is none.
  QWidget* FirstTabStop() const;
  // The stand-in that tells assistive technology about a picture the window paints; created
  // when asked for with create, otherwise null until then.
  QWidget* PaintedArea(bool create);

  // Set when a paint context was opened during the paint being handled.
  void MarkPaintContextOpened() { paintContextOpened_ = true; }
  bool paintContextOpened() const { return paintContextOpened_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ControlEntry {
    int id;
    QWidget* widget;
    bool tabStop;
  };
  struct TimerEntry {
    UINT_PTR id;
    int qtId;
  };

  // The image that a copy of the back buffer can be written into straight, word for word: the
  // device this paint goes to when it is a 32-bit image in our layout, drawn at scale 1 without
  // an offset (the backing store of the window, in the usual case). Null otherwise.
  QImage* DirectTarget() const;
  // Copies region of the back buffer into target; of the parts in requested, only what
  // changed since the last copy into the same image.
  void CopyToTarget(QImage& target, const QRegion& region, const QRegion& requested);
  void CreateControl(const DialogItemTemplate& item);
  // Enter, Escape and F1, seen before the focused control gets them; true when consumed.
  bool HandleDialogKey(QWidget* target, QKeyEvent* event);

  MessageTarget& owner_;
  Bitmap bitmap_;
  RasterDevice device_;
  QImage image_;  // the bitmap's pixels, shared, not copied
  QRegion pending_;
  QRegion pendingErase_;
  // The image the back buffer was last copied into straight; none after a copy through drawing.
  struct CopyTarget {
    const uchar* bits = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerLine = 0;
    friend bool operator==(const CopyTarget&, const CopyTarget&) = default;
  };
  CopyTarget copiedTo_;
  std::vector<ControlEntry> controls_;
  std::vector<TimerEntry> timers_;
  QWidget* paintedArea_ = nullptr;  // a child: Qt deletes it with the window
  bool paintContextOpened_ = false;
};
