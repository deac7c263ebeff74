/*
 * Runs the main window's start-up. Form_Load takes a fixed series of steps under an ErrorTrap,
 * each tagged with a Form_LoadLine label. It loads an optional skin and hand cursor, may open a
 * home page, and builds samples when no snapshot is stored. It then sets caption, icon and
 * application title, attaches the models, sizes the columns and restores the term, term sets and
 * options from settings. Options are restored through selectOption, so their handlers write the
 * settings back.
 */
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

// The labels step by two from 100; a failing step is reported under its own label.
enum class Form_LoadLine : int {
  ApplySkin = 100,
  HasHandCursor = 102,
  LoadHandCursor = 104,
  MaybeOpenHomePage = 106,
  HasNoSnapshot = 108,
  BuildSampleList = 110,
  SetCaption = 112,
  SetIcon = 114,
  SetApplicationTitle = 116,
  ShowFileList = 118,
  SizeFileColumn = 120,
  ShowResults = 122,
  SizeResultsFileColumn = 124,
  SizeResultsValueColumn = 126,
  RestoreTerm = 128,
  ReadFindSets = 130,
  FillFindSets = 132,
  RestoreMatchCase = 134,
  RestoreIgnoreCase = 136,
  RestoreSingleTerm = 138,
  RestoreMultipleTerms = 140,
};

// Each step runs under the trap: a failing step is reported and start-up goes on with the next.
void Form1::Form_Load() {
  ErrorTrap trap(FormLocation("Form_Load"), services_.errors);
  trap.line(Form_LoadLine::ApplySkin, [&] { ApplySkinIfPresent(); });
  const QString handFile = services_.programFolder + u"/HAND-M.CUR"_s;
  // The hand pointer is loaded only when FileHasDate accepts the file; otherwise handPointer_
  // keeps Qt's pointing-hand cursor.
  if (trap.test(Form_LoadLine::HasHandCursor, [&] { return FileHasDate(handFile); })) {
    trap.line(Form_LoadLine::LoadHandCursor, [&] { handPointer_ = LoadCursorFile(handFile); });
  }
  trap.line(Form_LoadLine::MaybeOpenHomePage,
            [&] { MaybeOpenHomePage(services_.random, services_.launcher); });
  // An empty or missing snapshot setting both count as none and lead to building the sample list.
  if (trap.test(Form_LoadLine::HasNoSnapshot,
                [&] { return services_.settings.read(key(keys::Snapshot), QString()).isEmpty(); })) {
    trap.line(Form_LoadLine::BuildSampleList, [&] { BuildSampleList(sampleServices()); });
  }
  trap.line(Form_LoadLine::SetCaption, [&] { setWindowTitle(QString::fromUtf16(ProductName)); });
  trap.line(Form_LoadLine::SetIcon, [&] { setWindowIcon(programIcon()); });
  trap.line(Form_LoadLine::SetApplicationTitle,
            [&] { services_.setApplicationTitle(MakeApplicationTitle(QString::fromUtf16(ProductName))); });
  // Each model is attached before its columns are sized, since a header gets its sections from the
  // model.
  trap.line(Form_LoadLine::ShowFileList, [&] { ui_.ListView1->setModel(&fileList_); });
  trap.line(Form_LoadLine::SizeFileColumn,
            [&] { ui_.ListView1->header()->resizeSection(0, TwipsToPixels(7000)); });
  trap.line(Form_LoadLine::ShowResults, [&] { ui_.ListView2->setModel(&results_); });
  trap.line(Form_LoadLine::SizeResultsFileColumn,
            [&] { ui_.ListView2->header()->resizeSection(0, TwipsToPixels(3500)); });
  trap.line(Form_LoadLine::SizeResultsValueColumn,
            [&] { ui_.ListView2->header()->resizeSection(1, TwipsToPixels(3000)); });
  trap.line(Form_LoadLine::RestoreTerm,
            [&] { ui_.Text1->setText(services_.settings.read(key(keys::Text1), QString())); });
  QString findSets;
  // The assignment inside the test keeps the read text for the fill step; an empty value skips the
  // fill.
  if (trap.test(Form_LoadLine::ReadFindSets, [&] {
        return !(findSets = services_.settings.read(key(keys::FindSets), QString())).isEmpty();
      })) {
    trap.line(Form_LoadLine::FillFindSets, [&] { ui_.Combo1->addItems(ParseFindSets(findSets)); });
  }
  // The defaults match the design. When both options of a pair read true, the later call wins,
  // because options in one frame exclude each other.
  restoreOption(Form_LoadLine::RestoreMatchCase, keys::Option1, u"0", ui_.Option1);
  restoreOption(Form_LoadLine::RestoreIgnoreCase, keys::Option2, u"1", ui_.Option2);
  restoreOption(Form_LoadLine::RestoreSingleTerm, keys::Option3, u"1", ui_.Option3);
  restoreOption(Form_LoadLine::RestoreMultipleTerms, keys::Option4, u"0", ui_.Option4);
}

// A stored text that is no truth value is reported, and the option keeps its state.
void Form1::restoreOption(Form_LoadLine line, const char16_t* name, const char16_t* defaultValue,
                          QRadioButton* button) {
  // Each option gets its own trap, so one bad stored value does not skip the others; it is
  // reported under Form_Load's location with the given label.
  ErrorTrap trap(FormLocation("Form_Load"), services_.errors);
  trap.line(line, [&] {
    // A false value never unchecks, and selectOption ignores an option already checked, so
    // restoring the design state writes nothing.
    if (TruthValue(services_.settings.read(key(name), QString::fromUtf16(defaultValue))))
      selectOption(button);
  });
}

void Form1::ApplySkinIfPresent() {
  const QString skinFile = services_.programFolder + u"/x/o.cjs"_s;
  // Without the skin file the design colours stay as they are.
  if (!QFileInfo(skinFile).isFile()) return;
  // The form, frames and options take the button-face colour as background before the style sheet
  // is applied.
  const QColor buttonFace = palette().color(QPalette::Button);
  for (QWidget* widget : std::initializer_list<QWidget*>{this, ui_.Frame1, ui_.Frame2, ui_.Option1,
                                                         ui_.Option2, ui_.Option3, ui_.Option4}) {
    QPalette face = widget->palette();
    face.setColor(QPalette::Window, buttonFace);
    widget->setPalette(face);
  }
  QFile skin(skinFile);
  // The throw reaches Form_Load's trap and is reported under ApplySkin; the palette change already
  // made stays.
  if (!skin.open(QIODevice::ReadOnly)) throw Failure(skin.errorString());
  setStyleSheet(QString::fromUtf8(skin.readAll()));
}

}  // namespace ferrowend
