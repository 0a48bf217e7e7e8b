// What Qt alone costs for the same animation, for live_cost.sh to print beside the program's
// figures: a bare window of the dialog's size that asks for the 600 x 400 drawing area to be
// repainted every 25 ms, as the program does.
//
//   live_qt_reference empty       the paint draws nothing: the toolkit's repaint and upload
//   live_qt_reference fill-copy   the paint fills a 600 x 400 image and copies it to the window,
//                                 the least a frame of the program does (its erase and copy)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimerEvent>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

class ReferenceWindow final : public QWidget {
 public:
  explicit ReferenceWindow(bool fillAndCopy)
      : fillAndCopy_(fillAndCopy), image_(626, 556, QImage::Format_RGB32) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(626, 556);
    image_.fill(QColor(240, 240, 240));
    startTimer(25, Qt::PreciseTimer);
  }

 protected:
  void timerEvent(QTimerEvent* /*event*/) override { update(kArea); }
  void paintEvent(QPaintEvent* /*event*/) override {
    if (!fillAndCopy_) {
      return;
    }
    QPainter image(&image_);
    image.fillRect(kArea, QColor(240, 240, 240));
    image.end();
    QPainter window(this);
    window.drawImage(kArea, image_, kArea);
  }

 private:
  static constexpr QRect kArea{0, 0, 600, 400};
  bool fillAndCopy_;
  QImage image_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool known =
      argc == 2 && (std::strcmp(argv[1], "empty") == 0 || std::strcmp(argv[1], "fill-copy") == 0);
  if (!known) {
    std::fprintf(stderr, "usage: %s empty | fill-copy\n", argv[0]);
    return 2;
  }
  const bool fillAndCopy = std::strcmp(argv[1], "fill-copy") == 0;
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  ReferenceWindow window(fillAndCopy);
  window.setWindowTitle(QStringLiteral("Qt reference"));
  window.show();
  return QApplication::exec();
}
