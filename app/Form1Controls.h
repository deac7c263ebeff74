#pragma once

#include "app/ReportView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <array>

namespace ferrowend {

// The main window's controls, named as the window knows them.
struct Form1Controls {
  std::array<QPushButton*, 17> pushButtons{};  // PushButton1 .. PushButton16; [0] unused
  ReportView* ListView1 = nullptr;
  ReportView* ListView2 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QLineEdit* Text1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  QPushButton* button(int number) const { return pushButtons.at(static_cast<std::size_t>(number)); }
};

// Creates every control on the window at its designed place, caption and font, in the design state.
Form1Controls BuildForm1Controls(QWidget& form);

inline constexpr int ProgressScale = 10000;  // the bar's 0..100 with two decimals

}  // namespace ferrowend
