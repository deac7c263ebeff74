/*
 * Builds every control of the main window on the given form from a fixed design in twips,
 * converted to pixels by TwipsRect, and returns their pointers in a MainWindowControls. Buttons
 * come from a table whose member pointers name the field each new button fills. Buttons flagged
 * inSearchOptions, the option buttons and the term controls are children of a group box, so their
 * coordinates are relative to that frame. Each control is parented to the form or a frame and so
 * is deleted with it. The two frames share one FrameStyle that the form owns.
 */
#include "app/MainWindowControls.h"

#include "app/FrameStyle.h"
#include "app/ReportViewSnippets.h"
#include "app/TermSetBox.h"
#include "app/Twips.h"
#include "platform/DesignedNames.h"

#include <QFont>
#include <QStyleFactory>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

// The one font family for every font the builder sets.
const QString Arial = u"Arial"_s;

// Bold Arial at the given point size; setPointSizeF keeps fractional sizes such as 11.25.
QFont arialBold(double points) {
  QFont font(Arial);
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

// One button's design: the field it fills, its designed name, its caption and its rectangle in
// twips.
struct ButtonDesign {
  // Member pointer: c.*control = button stores the new button into the matching MainWindowControls
  // field.
  QPushButton* MainWindowControls::*control;
  const DesignedName* name;
  const char16_t* caption;
  // In twips; for a button in the search options frame these are measured from that frame's
  // top-left, not the form's.
  int left, top, width, height;
  // Picks the parent: true places the button inside the search options frame.
  bool inSearchOptions;
};

// Table order is only creation order; focus order comes from setTabOrder. The two "Clear List"
// captions are told apart by their designed names.
constexpr ButtonDesign Buttons[] = {
    {&MainWindowControls::help, &designed::Help, u"Help", 120, 120, 7800, 405, false},
    {&MainWindowControls::addFiles, &designed::AddFiles, u"Add HTML File(s)", 120, 2290, 3840, 405, false},
    {&MainWindowControls::addFolder, &designed::AddFolder, u"Add All HTML File(s) In Folder", 4080, 2290,
     3840, 405, false},
    {&MainWindowControls::clearFileList, &designed::ClearFileList, u"Clear List", 120, 2800, 3840, 405,
     false},
    {&MainWindowControls::loadSamples, &designed::LoadSamples, u"Load Sample/Example Files", 4080, 2800, 3840,
     405, false},
    {&MainWindowControls::addTermSet, &designed::AddTermSet, u"+", 5280, 765, 360, 345, true},
    {&MainWindowControls::removeTermSet, &designed::RemoveTermSet, u"-", 5760, 765, 360, 345, true},
    {&MainWindowControls::loadTermSets, &designed::LoadTermSets, u"Load", 6240, 765, 750, 345, true},
    {&MainWindowControls::clearTermSets, &designed::ClearTermSets, u"Clr", 7100, 765, 460, 345, true},
    {&MainWindowControls::startStop, &designed::StartStop, u"Start Searching", 240, 1260, 7320, 405, true},
    {&MainWindowControls::openSelectedFile, &designed::OpenSelectedFile, u"Open Selected File", 8040, 3940,
     3840, 405, false},
    {&MainWindowControls::openAllFiles, &designed::OpenAllFiles, u"Open All Files", 12000, 3940, 3840, 405,
     false},
    {&MainWindowControls::saveAsText, &designed::SaveAsText, u"Save Results As Text File", 8040, 4450, 3840,
     405, false},
    {&MainWindowControls::exportToSpreadsheet, &designed::ExportToSpreadsheet, u"Save Results As Excel File",
     12000, 4450, 3840, 405, false},
    {&MainWindowControls::copyResults, &designed::CopyResults, u"Copy Results To Clipboard", 8040, 4960, 3840,
     405, false},
    {&MainWindowControls::clearResults, &designed::ClearResults, u"Clear List", 12000, 4960, 3840, 405,
     false},
};

// Creates a child of parent at the given pixel rectangle and gives it the designed object name.
template <class Control>
Control* place(QWidget* parent, const QRect& geometry, const DesignedName& name) {
  auto* control = new Control(parent);
  control->setGeometry(geometry);
  control->setObjectName(QString::fromUtf16(name.objectName));
  return control;
}

// Both report views use the window's 9-point bold Arial.
ReportView* reportList(QWidget& form, const QRect& geometry, const DesignedName& name) {
  auto* list = place<ReportView>(&form, geometry, name);
  list->setFont(arialBold(9));
  return list;
}

// Radio buttons with the same parent are exclusive with each other, so the frame chosen here also
// decides each option's group.
QRadioButton* option(QWidget* frame, const QRect& geometry, const DesignedName& name,
                     const QString& caption) {
  auto* button = place<QRadioButton>(frame, geometry, name);
  button->setText(caption);
  // Buttons paint with the button colour by default; the design paints options like their frame.
  button->setBackgroundRole(QPalette::Window);
  // Without auto-fill the Window background role set above would not be painted.
  button->setAutoFillBackground(true);
  return button;
}

// Tab follows the screen: the left column top to bottom, each row left to right, then the right column.
void setTabOrder(const MainWindowControls& c) {
  // 24 widgets; each must already exist, so this runs after every control is built.
  QWidget* const order[] = {
      c.help,        c.fileListView,        c.addFiles,     c.addFolder,         c.clearFileList,
      c.loadSamples, c.searchForThis,       c.termBox,      c.searchForMultiple, c.termSetBox,
      c.addTermSet,  c.removeTermSet,       c.loadTermSets, c.clearTermSets,     c.startStop,
      c.ignoreCase,  c.matchCase,           c.resultsTable, c.openSelectedFile,  c.openAllFiles,
      c.saveAsText,  c.exportToSpreadsheet, c.copyResults,  c.clearResults};
  // Starts at 1 so order[i - 1] is valid; 24 entries make 23 links, each from one widget to the
  // next.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}

}  // namespace

MainWindowControls BuildMainWindowControls(QWidget& form) {
  MainWindowControls c;
  // Set first so that children without a font of their own take the 9-point bold font.
  form.setFont(arialBold(9));
  // Auto-fill makes the form paint its Window colour, set to white here.
  form.setAutoFillBackground(true);
  QPalette white = form.palette();
  white.setColor(QPalette::Window, Qt::white);
  form.setPalette(white);

  c.searchOptionsFrame =
      place<QGroupBox>(&form, TwipsRect(120, 3260, 7800, 1875), designed::SearchOptionsFrame);
  c.searchOptionsFrame->setTitle(u"Search Options"_s);
  c.caseOptionsFrame = place<QGroupBox>(&form, TwipsRect(120, 5170, 7800, 720), designed::CaseOptionsFrame);
  c.caseOptionsFrame->setTitle(u"Case Options"_s);
  // A fresh instance of the form's current style, wrapped by FrameStyle; parenting it to the form
  // deletes it along with the form.
  auto* frameStyle = new FrameStyle(QStyleFactory::create(form.style()->name()));
  frameStyle->setParent(&form);
  for (QGroupBox* frame : {c.searchOptionsFrame, c.caseOptionsFrame}) {
    frame->setAutoFillBackground(true);
    // The frames get the same white palette, so their inside matches the form.
    frame->setPalette(white);
    frame->setStyle(frameStyle);
  }

  for (const ButtonDesign& design : Buttons) {
    // Buttons in the search options frame are placed relative to it, as their table rectangles
    // assume.
    QWidget* parent = design.inSearchOptions ? static_cast<QWidget*>(c.searchOptionsFrame) : &form;
    auto* button = place<QPushButton>(parent, TwipsRect(design.left, design.top, design.width, design.height),
                                      *design.name);
    button->setText(QString::fromUtf16(design.caption));
    // Buttons use 11.25-point bold, larger than the form's 9-point font.
    button->setFont(arialBold(11.25));
    button->setAutoDefault(true);  // Enter on the focused button presses it, as Space does
    // Fills the field the table row names through its member pointer.
    c.*design.control = button;
  }

  c.fileListView = reportList(form, TwipsRect(120, 630, 7800, 1575), designed::FileList);
  c.fileListView->setToolTip(
      u"Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to "
      u"reveal "
      "full names."_s);
  // Its entries are reordered by the window's own rules: the list neither starts a drag of them nor
  // scrolls by itself while a button is held.
  c.fileListView->setDragEnabled(false);
  c.fileListView->setAutoScroll(false);
  c.resultsTable = reportList(form, TwipsRect(8040, 120, 7800, 3720), designed::ResultsTable);
  // The delegate is parented to the table, so it is deleted with it.
  c.resultsTable->setItemDelegate(new SnippetDelegate(c.resultsTable));

  c.searchForThis = option(c.searchOptionsFrame, TwipsRect(240, 360, 1695, 255), designed::SearchForThis,
                           u"Search for this:"_s);
  c.termBox = place<QLineEdit>(c.searchOptionsFrame, TwipsRect(2400, 300, 5160, 345), designed::TermBox);
  c.searchForMultiple = option(c.searchOptionsFrame, TwipsRect(240, 810, 2055, 255),
                               designed::SearchForMultiple, u"Search for multiple:"_s);
  c.termSetBox =
      place<TermSetBox>(c.searchOptionsFrame, TwipsRect(2400, 765, 2760, 345), designed::TermSetBox);
  c.ignoreCase =
      option(c.caseOptionsFrame, TwipsRect(240, 300, 1365, 285), designed::IgnoreCase, u"Ignore case"_s);
  c.matchCase =
      option(c.caseOptionsFrame, TwipsRect(1800, 300, 1365, 300), designed::MatchCase, u"Match case"_s);
  // Each checked option clears its partner in the same frame: ignoreCase against matchCase,
  // searchForThis against searchForMultiple.
  c.ignoreCase->setChecked(true);
  c.searchForThis->setChecked(true);

  c.progressBar = place<QProgressBar>(&form, TwipsRect(8040, 5480, 7800, 405), designed::ProgressBar);
  // One unit of value is a hundredth of a percent: 3725 fills 37.25 percent of the bar.
  c.progressBar->setRange(0, ProgressScale);
  c.progressBar->setValue(0);
  c.progressBar->setTextVisible(true);
  c.progressBar->setAlignment(Qt::AlignCenter);
  // The format has no %p placeholder, so the bar always shows this fixed text rather than a
  // percentage.
  c.progressBar->setFormat(u"Progress Bar"_s);
  setTabOrder(c);
  return c;
}

}  // namespace ferrowend
