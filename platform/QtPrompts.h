#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QWidget>

namespace ferrowend {

// Input and Yes/No boxes over the main window, titled with the application title.
class QtPrompts : public Prompts {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  void setTitle(const QString& title) { title_ = title; }
  QString inputBox(const QString& prompt, const QString& defaultText) override;
  bool askYesNo(const QString& text) override;

 private:
  QPointer<QWidget> owner_;
  QString title_;
};

}  // namespace ferrowend
