/*
 * Tests PaintPacer, which holds a widget's repaints while it exists. The first repaint paints at
 * once, and later ones wait until the next frame falls due or the pacer is destroyed. An optional
 * callback brings the shown value up to date just before each real paint. PaintCounter records how
 * many paints ran and which value each one showed.
 */
#include "app/PaintPacer.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

// Notes what each paint showed.
class PaintCounter : public QWidget {
 public:
  int value = 0;
  int paints = 0;
  int paintedValue = -1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    ++paints;
    paintedValue = value;
  }
};

class PaintPacerTest : public ::testing::Test {
 protected:
  PaintCounter window;
  void SetUp() override {
    window.resize(50, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Processing events here lets the first exposure paint finish before a test starts counting
    // paints.
    QCoreApplication::processEvents();
  }
  void change(int value) {
    window.value = value;
    window.update();
    // processEvents delivers the queued paint now, so the counters are current when the next line
    // reads them.
    QCoreApplication::processEvents();
  }
};

TEST_F(PaintPacerTest, RepaintsWithinAFrameAreHeldAndTheLatestIsPaintedWhenThePacerEnds) {
  {
    const PaintPacer pacer(window, 60'000);  // no second frame falls due here
    const int before = window.paints;
    change(1);
    EXPECT_EQ(window.paints, before + 1);
    // The 49 further changes within the same frame paint nothing more.
    for (int value = 2; value <= 50; ++value) change(value);
    EXPECT_EQ(window.paints, before + 1);
    EXPECT_EQ(window.paintedValue, 1);
  }
  EXPECT_EQ(window.paintedValue, 50);
}

TEST_F(PaintPacerTest, AHeldRepaintIsPaintedWhenItsFrameIsDueWithoutFurtherRequests) {
  const PaintPacer pacer(window, 1);
  change(1);
  change(2);
  QTRY_COMPARE_WITH_TIMEOUT(window.paintedValue, 2, 5000);
}

TEST_F(PaintPacerTest, RepaintsAfterThePacerEndsAreNotHeld) {
  {
    const PaintPacer pacer(window, 60'000);
    change(1);
  }
  for (int value = 2; value <= 4; ++value) {
    change(value);
    EXPECT_EQ(window.paintedValue, value);
  }
}

// What a frame shows is brought up to date just before it is painted, and only then: not for a
// repaint that is held.
TEST_F(PaintPacerTest, EachFrameIsBroughtUpToDateJustBeforeItIsPainted) {
  int latest = 0;
  int updates = 0;
  {
    const PaintPacer pacer(window, 60'000, [&] {
      ++updates;
      window.value = latest;
    });
    latest = 1;
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.paintedValue, 1);
    EXPECT_EQ(updates, 1);
    for (latest = 2; latest <= 5; ++latest) {
      window.update();
      QCoreApplication::processEvents();
    }
    // The loop leaves latest at 6; resetting it to 5 makes the final paint at the pacer's end show
    // 5.
    latest = 5;
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(window.paintedValue, 1);
  }
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(window.paintedValue, 5);
}

}  // namespace
}  // namespace ferrowend
