/*
 * Sets the main window up once at start: startUp runs a fixed sequence of steps, each under an
 * ErrorTrap with its own StartUpLine number. The steps apply an optional skin, load an optional
 * hand pointer, may open the home page and build the sample list when no snapshot is stored. They
 * then set the caption, icon and application title, attach the file and result models to their
 * views and size their columns, and restore the term, the find sets and four options from the
 * settings store. The views get their models before their columns are sized, since a header takes
 * its sections from its model.
 */
#include "app/MainWindow.h"

#include "app/ApplicationTitle.h"
#include "app/HomePage.h"
#include "app/Twips.h"
#include "platform/CursorFile.h"
#include "platform/DesignedNames.h"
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

// Turns a settings key name into the text the store is read with.
QString key(const char16_t* name) {
  return QString::fromUtf16(name);
}

// Adds the icon at four sizes from the program's resources, so each place that shows it can take
// the nearest one.
QIcon programIcon() {
  QIcon icon;
  for (int size : {32, 48, 128, 256}) icon.addFile(u":/ferrowend/icon-%1.png"_s.arg(size), QSize(size, size));
  return icon;
}

}  // namespace

// Each value names a step for the trap, so a failure is reported with the number of the step it
// came from.
enum class StartUpLine : int {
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
void MainWindow::startUp() {
  ErrorTrap trap(WindowLocation(designed::StartUp), services_.errors);
  trap.line(StartUpLine::ApplySkin, [&] { ApplySkinIfPresent(); });
  const QString handFile = services_.programFolder + u"/HAND-M.CUR"_s;
  // When the test does not hold, handPointer_ keeps the value it had.
  if (trap.test(StartUpLine::HasHandCursor, [&] { return FileHasDate(handFile); })) {
    trap.line(StartUpLine::LoadHandCursor, [&] { handPointer_ = LoadCursorFile(handFile); });
  }
  trap.line(StartUpLine::MaybeOpenHomePage, [&] { MaybeOpenHomePage(services_.random, services_.launcher); });
  // An absent snapshot reads as the empty default and counts as no snapshot.
  if (trap.test(StartUpLine::HasNoSnapshot,
                [&] { return services_.settings.read(key(keys::Snapshot), QString()).isEmpty(); })) {
    trap.line(StartUpLine::BuildSampleList, [&] { BuildSampleList(sampleServices()); });
  }
  trap.line(StartUpLine::SetCaption, [&] { setWindowTitle(QString::fromUtf16(ProductName)); });
  trap.line(StartUpLine::SetIcon, [&] { setWindowIcon(programIcon()); });
  trap.line(StartUpLine::SetApplicationTitle,
            [&] { services_.setApplicationTitle(MakeApplicationTitle(QString::fromUtf16(ProductName))); });
  trap.line(StartUpLine::ShowFileList, [&] { ui_.fileListView->setModel(&fileList_); });
  trap.line(StartUpLine::SizeFileColumn,
            [&] { ui_.fileListView->header()->resizeSection(0, TwipsToPixels(7000)); });
  trap.line(StartUpLine::ShowResults, [&] { ui_.resultsTable->setModel(&results_); });
  trap.line(StartUpLine::SizeResultsFileColumn,
            [&] { ui_.resultsTable->header()->resizeSection(0, TwipsToPixels(3500)); });
  trap.line(StartUpLine::SizeResultsValueColumn,
            [&] { ui_.resultsTable->header()->resizeSection(1, TwipsToPixels(3000)); });
  trap.line(StartUpLine::RestoreTerm,
            [&] { ui_.termBox->setText(services_.settings.read(key(keys::Term), QString())); });
  QString findSets;
  // The test stores what it read in findSets, which the next step parses; an empty stored value
  // adds nothing to the box.
  if (trap.test(StartUpLine::ReadFindSets, [&] {
        return !(findSets = services_.settings.read(key(keys::FindSets), QString())).isEmpty();
      })) {
    trap.line(StartUpLine::FillFindSets, [&] { ui_.termSetBox->addItems(ParseFindSets(findSets)); });
  }
  // Only a stored true value selects a button, so with the defaults "0", "1", "1", "0" and nothing
  // stored, ignoring case and searching for a single term are selected; a false value leaves its
  // button as it was.
  restoreOption(StartUpLine::RestoreMatchCase, keys::MatchCase, u"0", ui_.matchCase);
  restoreOption(StartUpLine::RestoreIgnoreCase, keys::IgnoreCase, u"1", ui_.ignoreCase);
  restoreOption(StartUpLine::RestoreSingleTerm, keys::SearchForThis, u"1", ui_.searchForThis);
  restoreOption(StartUpLine::RestoreMultipleTerms, keys::SearchForMultiple, u"0", ui_.searchForMultiple);
}

// A stored text that is no truth value is reported, and the option keeps its state.
void MainWindow::restoreOption(StartUpLine line, const char16_t* name, const char16_t* defaultValue,
                               QRadioButton* button) {
  ErrorTrap trap(WindowLocation(designed::StartUp), services_.errors);
  trap.line(line, [&] {
    if (TruthValue(services_.settings.read(key(name), QString::fromUtf16(defaultValue))))
      selectOption(button);
  });
}

void MainWindow::ApplySkinIfPresent() {
  const QString skinFile = services_.programFolder + u"/x/o.cjs"_s;
  // Without the skin file nothing changes, neither palettes nor style sheet.
  if (!QFileInfo(skinFile).isFile()) return;
  // The Window role of the window and its option frames and buttons takes the window's button
  // colour before the style sheet is set; when the file then cannot be opened, these colours stay
  // and the Failure goes to the ApplySkin step's trap.
  const QColor buttonFace = palette().color(QPalette::Button);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{this, ui_.searchOptionsFrame, ui_.caseOptionsFrame, ui_.matchCase,
                                       ui_.ignoreCase, ui_.searchForThis, ui_.searchForMultiple}) {
    QPalette face = widget->palette();
    face.setColor(QPalette::Window, buttonFace);
    widget->setPalette(face);
  }
  QFile skin(skinFile);
  if (!skin.open(QIODevice::ReadOnly)) throw Failure(skin.errorString());
  setStyleSheet(QString::fromUtf8(skin.readAll()));
}

}  // namespace ferrowend
