/*
 * Starts one QApplication for the whole test program and drives dialogs from inside their modal
 * loops. RunModal arms a zero timer before DoModal blocks, so the script runs as an event of that
 * loop, and the waits the script makes process further events nested inside it.
 */
#include "tests/window/modal_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/window/qt/toolkit_start_guard.h"
#include "tests/window/qt_widgets.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "window_layer_tests";
    static char* argv[] = {name, nullptr};
    application_ = StartToolkit(name, argc, argv);
    ASSERT_NE(application_, nullptr);
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& script) {
  QTimer start;
  start.setSingleShot(true);
  QObject::connect(&start, &QTimer::timeout, [&dialog, &script] {
    QWidget* window = WindowWidget(dialog);
    if (window == nullptr) {
      ADD_FAILURE() << "the dialog has no window inside its modal loop";
      return;
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, kWaitForMs));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, kWaitForMs));
    script(dialog);
    // A script that ended the dialog keeps its own result. Otherwise this lets DoModal return,
    // also after a failed ASSERT, which leaves only the script.
    if (dialog.IsModalLoopRunning() && WindowWidget(dialog) != nullptr) {
      dialog.EndDialog(kEndedByTest);
    }
  });
  start.start(0);
  const INT_PTR result = dialog.DoModal();
  start.stop();
  return result;
}

void Pump(int ms) {
  QTest::qWait(ms);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  return QTest::qWaitFor(condition, timeoutMs);
}

bool RepaintAndWait(CWnd& wnd, const std::function<std::uint64_t()>& paints, int timeoutMs) {
  // Read before the request, so that even a paint run at once counts as growth.
  const std::uint64_t before = paints();
  wnd.InvalidateRect(nullptr, TRUE);
  return WaitFor([&paints, before] { return paints() > before; }, timeoutMs);
}

QWidget* FocusWidget() {
  return QApplication::focusWidget();
}
