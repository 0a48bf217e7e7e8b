// What Qt alone costs for the same animation, for live_cost.sh to print beside the program's
// figures: a bare window of the dialog's size that asks for the 600 x 400 drawing area to be
// repainted every 25 ms, as the program does.
//
//   live_qt_reference empty       the paint draws nothing: the toolkit's repaint and upload
//   live_qt_reference fill-copy   the paint fills a 600 x 400 image and copies it to the window,
//                                 the least a frame of the program does (its erase and copy)
//
// With the line window open the program repaints a second window too; the same repaints, driven
// by the same 25 ms tick, are asked for with
//
//   --second WxH@N   a second window of the line window's size repaints a W x H part of its
//                    picture N times a second (empty, or filled and copied, as above)
//   --labels K@N     and K of its text labels show a new text N times a second
//
// live_cost.sh gives the area and the rates that the program's line window repaints.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QTimerEvent>
#include <QWidget>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTicksPerSecond = 40;  // the dialog's 25 ms tick
const QColor kFace(240, 240, 240);

// A window whose area `area` is repainted on request: with an empty paint, or by filling its
// image there and copying it to the window.
class RepaintedWindow : public QWidget {
 public:
  RepaintedWindow(QSize size, QRect area, bool fillAndCopy)
      : area_(area), fillAndCopy_(fillAndCopy), image_(size, QImage::Format_RGB32) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(size);
    image_.fill(kFace);
  }
  void Repaint() { update(area_); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    if (!fillAndCopy_) {
      return;
    }
    QPainter image(&image_);
    image.fillRect(area_, kFace);
    image.end();
    QPainter window(this);
    window.drawImage(area_, image_, area_);
  }

 private:
  QRect area_;
  bool fillAndCopy_;
  QImage image_;
};

// The second window: the line window's client size, its picture at the top left and its text
// labels below it, as the program's template places them.
class SecondWindow final : public RepaintedWindow {
 public:
  SecondWindow(QRect area, int labels, bool fillAndCopy)
      : RepaintedWindow(QSize(381, 613), area, fillAndCopy) {
    for (int i = 0; i < labels; ++i) {
      auto* label = new QLabel(this);  // owned by the window, set up as the program's texts
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setGeometry(6, 403 + 26 * i, 369, 26);
      label->setAutoFillBackground(true);
      labels_.push_back(label);
    }
  }
  // Texts as long as the program's that change while the point walks: |U| and where the point is.
  void NewTexts(int count) {
    const int n = count % 1000;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      labels_[i]->setText(
          i % 2 == 0
              ? QStringLiteral("|U| = %1.%2, between |Uf − Ur| = 40.0 and Uf + Ur = 200.0")
                    .arg(40 + n % 160)
                    .arg(n % 10)
              : QStringLiteral("Point: s = 0.%1 λ from the starting antinode (modulo λ/2), 0.%2 λ "
                               "from the nearest node")
                    .arg(n, 3, 10, QLatin1Char('0'))
                    .arg((n * 7) % 1000, 3, 10, QLatin1Char('0')));
    }
  }

 private:
  std::vector<QLabel*> labels_;
};

// Every tick repaints the first window's area; every so many ticks, the second window's.
class Ticker final : public QObject {
 public:
  Ticker(RepaintedWindow& first, SecondWindow* second, int ticksPerPicture, int ticksPerText)
      : first_(first),
        second_(second),
        ticksPerPicture_(ticksPerPicture),
        ticksPerText_(ticksPerText) {
    startTimer(1000 / kTicksPerSecond, Qt::PreciseTimer);
  }

 protected:
  void timerEvent(QTimerEvent* /*event*/) override {
    first_.Repaint();
    ++ticks_;
    if (second_ == nullptr) {
      return;
    }
    if (ticksPerPicture_ > 0 && ticks_ % ticksPerPicture_ == 0) {
      second_->Repaint();
    }
    if (ticksPerText_ > 0 && ticks_ % ticksPerText_ == 0) {
      second_->NewTexts(ticks_ / ticksPerText_);
    }
  }

 private:
  RepaintedWindow& first_;
  SecondWindow* second_;
  int ticksPerPicture_;
  int ticksPerText_;
  int ticks_ = 0;
};

// "WxH@N" into the area's size and n, "K@N" into k and n; false unless every number is there,
// positive and in range (n at most 40, the tick's rate).
bool ReadAreaAtRate(const char* text, int& width, int& height, int& n) {
  char x = 0;
  char at = 0;
  char end = 0;
  return std::sscanf(text, "%d%c%d%c%d%c", &width, &x, &height, &at, &n, &end) == 5 && x == 'x' &&
         at == '@' && width > 0 && width <= 380 && height > 0 && height <= 400 && n > 0 &&
         n <= kTicksPerSecond;
}
bool ReadCountAtRate(const char* text, int& k, int& n) {
  char at = 0;
  char end = 0;
  return std::sscanf(text, "%d%c%d%c", &k, &at, &n, &end) == 3 && at == '@' && k > 0 && k <= 8 &&
         n > 0 && n <= kTicksPerSecond;
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s empty | fill-copy [--second WxH@N] [--labels K@N]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "empty") != 0 && std::strcmp(argv[1], "fill-copy") != 0)) {
    return Usage(argv[0]);
  }
  const bool fillAndCopy = std::strcmp(argv[1], "fill-copy") == 0;
  int areaWidth = 0;
  int areaHeight = 0;
  int picturesPerSecond = 0;
  int labels = 0;
  int textsPerSecond = 0;
  for (int i = 2; i < argc; i += 2) {
    const bool known =
        i + 1 < argc && ((std::strcmp(argv[i], "--second") == 0 &&
                          ReadAreaAtRate(argv[i + 1], areaWidth, areaHeight, picturesPerSecond)) ||
                         (std::strcmp(argv[i], "--labels") == 0 &&
                          ReadCountAtRate(argv[i + 1], labels, textsPerSecond)));
    if (!known) {
      return Usage(argv[0]);
    }
  }
  if (labels > 0 && picturesPerSecond == 0) {
    return Usage(argv[0]);  // labels belong to the second window
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  RepaintedWindow window(QSize(626, 556), QRect(0, 0, 600, 400), fillAndCopy);
  window.setWindowTitle(QStringLiteral("Qt reference"));
  window.show();
  std::unique_ptr<SecondWindow> second;
  if (picturesPerSecond > 0) {
    second =
        std::make_unique<SecondWindow>(QRect(0, 0, areaWidth, areaHeight), labels, fillAndCopy);
    second->setWindowTitle(QStringLiteral("Qt reference, second window"));
    second->move(window.x() + 626 + 8, window.y());
    second->show();
  }
  Ticker ticker(window, second.get(),
                picturesPerSecond > 0 ? kTicksPerSecond / picturesPerSecond : 0,
                textsPerSecond > 0 ? kTicksPerSecond / textsPerSecond : 0);
  return QApplication::exec();
}
