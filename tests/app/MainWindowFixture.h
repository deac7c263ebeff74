#pragma once

#include "TempFiles.h"
#include "app/MainWindow.h"
#include "fakes/FakeMainWindowServices.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace ferrowend::testing {

// A main window over fakes; start() creates it, so a test can store settings first.
class MainWindowFixture : public ::testing::Test, protected FakeMainWindowServices {
 protected:
  TempFiles files;
  std::unique_ptr<MainWindow> form;

  MainWindow& start(const QString& programFolder = QString()) {
    form = std::make_unique<MainWindow>(services(programFolder));
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return *form;
  }
  const MainWindowControls& ui() const { return form->controls(); }

  // Runs `action` at the next yield of the window, as if the user did it while a run goes on.
  static void duringNextYield(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

  static void moveOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }
};

}  // namespace ferrowend::testing
