#include "app/Form1.h"

#include "app/ApplicationTitle.h"
#include "app/HomePage.h"
#include "app/Twips.h"
#include "platform/CursorFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Failure.h"
#include "platform/FileChecks.h"
#include "platform/SettingsKeys.h"
#include "termsets/TermSets.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

QString key(const char16_t* name) {
  return QString::fromUtf16(name);
}

QIcon programIcon() {
  QIcon icon;
  for (int size : {32, 48, 128, 256}) icon.addFile(u":/ferrowend/icon-%1.png"_s.arg(size), QSize(size, size));
  return icon;
}

}  // namespace

// Each step runs under the trap: a failing step is reported and start-up goes on with the next.
void Form1::Form_Load() {
  ErrorTrap trap(FormLocation("Form_Load"), services_.errors);
  trap.line(100, [&] { ApplySkinIfPresent(); });
  const QString handFile = services_.programFolder + u"/HAND-M.CUR"_s;
  if (trap.test(102, [&] { return FileHasDate(handFile); })) {
    trap.line(104, [&] { handPointer_ = LoadCursorFile(handFile); });
  }
  trap.line(106, [&] { MaybeOpenHomePage(services_.random, services_.launcher); });
  if (trap.test(108, [&] { return services_.settings.read(key(keys::Snapshot), QString()).isEmpty(); })) {
    trap.line(110, [&] { BuildSampleList(sampleServices()); });
  }
  trap.line(112, [&] { setWindowTitle(QString::fromUtf16(ProductName)); });
  trap.line(114, [&] { setWindowIcon(programIcon()); });
  trap.line(116,
            [&] { services_.setApplicationTitle(MakeApplicationTitle(QString::fromUtf16(ProductName))); });
  trap.line(118, [&] { ui_.ListView1->setModel(&fileList_); });
  trap.line(120, [&] { ui_.ListView1->header()->resizeSection(0, TwipsToPixels(7000)); });
  trap.line(122, [&] { ui_.ListView2->setModel(&results_); });
  trap.line(124, [&] { ui_.ListView2->header()->resizeSection(0, TwipsToPixels(3500)); });
  trap.line(126, [&] { ui_.ListView2->header()->resizeSection(1, TwipsToPixels(3000)); });
  trap.line(128, [&] { ui_.Text1->setText(services_.settings.read(key(keys::Text1), QString())); });
  QString findSets;
  if (trap.test(130, [&] {
        return !(findSets = services_.settings.read(key(keys::FindSets), QString())).isEmpty();
      })) {
    trap.line(132, [&] { ui_.Combo1->addItems(ParseFindSets(findSets)); });
  }
  restoreOption(134, keys::Option1, u"0", ui_.Option1);
  restoreOption(136, keys::Option2, u"1", ui_.Option2);
  restoreOption(138, keys::Option3, u"1", ui_.Option3);
  restoreOption(140, keys::Option4, u"0", ui_.Option4);
}

// A stored text that is no truth value is reported, and the option keeps its state.
void Form1::restoreOption(int line, const char16_t* name, const char16_t* defaultValue,
                          QRadioButton* button) {
  ErrorTrap trap(FormLocation("Form_Load"), services_.errors);
  trap.line(line, [&] {
    if (TruthValue(services_.settings.read(key(name), QString::fromUtf16(defaultValue))))
      selectOption(button);
  });
}

void Form1::ApplySkinIfPresent() {
  const QString skinFile = services_.programFolder + u"/x/o.cjs"_s;
  if (!QFileInfo(skinFile).isFile()) return;
  const QColor buttonFace = palette().color(QPalette::Button);
  for (QWidget* widget : std::initializer_list<QWidget*>{this, ui_.Frame1, ui_.Frame2, ui_.Option1,
                                                         ui_.Option2, ui_.Option3, ui_.Option4}) {
    QPalette face = widget->palette();
    face.setColor(QPalette::Window, buttonFace);
    widget->setPalette(face);
  }
  QFile skin(skinFile);
  if (!skin.open(QIODevice::ReadOnly)) throw Failure(skin.errorString());
  setStyleSheet(QString::fromUtf8(skin.readAll()));
}

}  // namespace ferrowend
