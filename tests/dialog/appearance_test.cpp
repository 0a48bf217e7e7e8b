// The main dialog as it looks on the screen, whatever the desktop's colours: every caption and
// field text readable against what it is drawn on under a dark and a high-contrast application
// palette, and a visible focus frame on the focused control from the start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "app/feeder_app.h"
#include "dialog/feeder_dlg.h"
#include "res/resource.h"
#include "tests/window/modal_test_support.h"
#include "tests/window/qt_widgets.h"

namespace {

// WCAG 2 relative luminance of an sRGB colour, and the contrast ratio of two colours.
double Luminance(QRgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The best contrast any pixel of the image reaches against its most common colour, which for
// a caption control or a field is what the text is drawn on.
double CaptionContrast(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ++counts[image.pixel(x, y) | 0xFF000000u];
    }
  }
  QRgb background = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      most = count;
      background = colour;
    }
  }
  double best = 1.0;
  for (const auto& [colour, count] : counts) {
    best = std::max(best, Contrast(colour, background));
  }
  return best;
}

// Desktop colour schemes a user may have: a dark one with light texts, and a high-contrast
// one with white texts on black and yellow selections.
QPalette DarkPalette() {
  QPalette p(QColor(239, 240, 241), QColor(49, 54, 59));
  p.setColor(QPalette::Base, QColor(35, 38, 41));
  p.setColor(QPalette::Text, QColor(239, 240, 241));
  p.setColor(QPalette::Button, QColor(49, 54, 59));
  p.setColor(QPalette::ButtonText, QColor(239, 240, 241));
  p.setColor(QPalette::Highlight, QColor(61, 174, 233));
  return p;
}
QPalette HighContrastPalette() {
  QPalette p(QColor(255, 255, 255), QColor(0, 0, 0));
  p.setColor(QPalette::Base, QColor(0, 0, 0));
  p.setColor(QPalette::Text, QColor(255, 255, 255));
  p.setColor(QPalette::Button, QColor(0, 0, 0));
  p.setColor(QPalette::ButtonText, QColor(255, 255, 255));
  p.setColor(QPalette::Highlight, QColor(255, 255, 0));
  p.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
  return p;
}

class FeederAppearanceTest : public ::testing::Test {
 protected:
  void TearDown() override { QApplication::setPalette(QPalette()); }

  INT_PTR Run(const std::function<void(CFeederDlg&)>& script) {
    CFeederDlg dlg(state);
    app.m_pMainWnd = &dlg;
    return RunModal(dlg, [&script](CDialog& d) { script(static_cast<CFeederDlg&>(d)); });
  }

  FeederState state;
  CFeederApp app{state};
};

TEST_F(FeederAppearanceTest, CaptionsAreReadableUnderEveryApplicationPalette) {
  const struct {
    const char* name;
    std::function<QPalette()> palette;
  } schemes[] = {{"default", [] { return QPalette(); }},
                 {"dark", &DarkPalette},
                 {"high contrast", &HighContrastPalette}};
  for (const auto& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    QApplication::setPalette(scheme.palette());
    Run([](CFeederDlg& d) {
      int checked = 0;
      for (QWidget* w : WindowWidget(d)->findChildren<QWidget*>()) {
        std::string caption;
        if (auto* label = qobject_cast<QLabel*>(w)) {
          caption = label->text().toStdString();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
          caption = button->text().toStdString();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
          caption = edit->text().toStdString();
        } else {
          continue;
        }
        const double contrast = CaptionContrast(w->grab().toImage());
        EXPECT_GE(contrast, 4.5) << caption;
        ++checked;
      }
      EXPECT_EQ(checked, 15);  // 2 texts, 3 push buttons, 7 check boxes, 3 fields
    });
  }
}

TEST_F(FeederAppearanceTest, TheFocusedControlShowsAFocusFrameFromTheStart) {
  Run([](CFeederDlg& d) {
    QWidget* exitButton = ControlWidget(d, IDCANCEL);
    QWidget* pause = ControlWidget(d, IDC_PAUSE);
    ASSERT_EQ(FocusWidget(), exitButton);
    const QImage focusedExit = exitButton->grab().toImage();
    const QImage unfocusedPause = pause->grab().toImage();
    pause->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(WaitFor([pause] { return FocusWidget() == pause; }));
    const QImage unfocusedExit = exitButton->grab().toImage();
    const QImage focusedPause = pause->grab().toImage();
    EXPECT_NE(focusedExit, unfocusedExit);
    EXPECT_NE(focusedPause, unfocusedPause);
  });
}

}  // namespace
