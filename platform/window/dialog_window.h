// Inside the layer: the Qt widget behind a CWnd, its controls, timers, back buffer and the
// keyboard rules of a dialog. Nothing outside platform/window includes this.
#pragma once

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/clip_region.h"
#include "platform/gdi/raster_device.h"
#include "platform/window/dialog_template.h"
#include "platform/window/message_target.h"
#include "platform/window/types.h"

class QKeyEvent;
class QPainter;
class QShowEvent;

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
  void Invalidate(const RECT& rect, bool erase);

  UINT_PTR StartTimer(UINT_PTR id, UINT elapseMs);
  bool StopTimer(UINT_PTR id);

  QWidget* Control(int id) const;
  int ControlId(const QWidget* widget) const;
  // The first control with a tab stop, in template order; null when there is none.
  QWidget* FirstTabStop() const;
  // The stand-in that tells assistive technology about a picture the window paints; created
  // when asked for with create, otherwise null until then.
  QWidget* PaintedArea(bool create);
  // Places the painted area's stand-in on rect (inside the client area) and names it.
  void SetPaintedArea(const RECT& rect, const char* name, const char* description);

  // Set when a paint context was opened during the paint being handled.
  void MarkPaintContextOpened() { paintContextOpened_ = true; }
  bool paintContextOpened() const { return paintContextOpened_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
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

  // Shows region of the back buffer on the window; of the parts in requested, only what changed
  // since the last paint on the same device. With a painter, unless CopyIntoBackingStore can.
  void ShowBackBuffer(const QRegion& region, const QRegion& requested);
  // Copies the same straight into Qt's backing store when the paint goes there (a 32-bit image
  // in our layout, at scale 1, without an offset); false, having done nothing, otherwise.
  bool CopyIntoBackingStore(const QRegion& region, const QRegion& requested);
  // Whether Qt clears the window before each paint (a translucent window).
  bool Translucent() const;
  void CreateControl(const DialogItemTemplate& item);
  // Enter, Escape and F1, seen before the focused control gets them; true when consumed.
  bool HandleDialogKey(QWidget* target, QKeyEvent* event);

  MessageTarget& owner_;
  Bitmap bitmap_;
  RasterDevice device_;
  QImage image_;  // the bitmap's pixels, shared, not copied
  QRegion pending_;
  QRegion pendingErase_;
  ClipRegion clip_;  // the paint's erase and clip regions, built in place
  // The device (or, copied into straight, the pixels) the last paint went to; compared, never
  // used.
  const void* shownOn_ = nullptr;
  std::vector<ControlEntry> controls_;
  std::vector<TimerEntry> timers_;
  QWidget* paintedArea_ = nullptr;  // a child: Qt deletes it with the window
  bool paintContextOpened_ = false;
};
