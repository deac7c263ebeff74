/*
 * Builds the main window's controls from a fixed design laid out in twips: a table of push
 * buttons, two framed groups of options, two report lists, a term box, a term-set box and a
 * progress bar. Each control is made by place, which parents, positions and names it, so Qt's
 * parent ownership deletes it with the form. The filled Form1Controls comes back with tab order
 * set, two options checked and the bar at zero.
 */
#include "app/Form1Controls.h"

#include "app/FrameStyle.h"
#include "app/ReportViewSnippets.h"
#include "app/TermSetBox.h"
#include "app/Twips.h"

#include <QFont>
#include <QStyleFactory>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString Arial = u"Arial"_s;

// Every font in the design is bold Arial; only the size varies, 9 points for the form and lists
// and 11.25 for buttons.
QFont arialBold(double points) {
  QFont font(Arial);
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

// number is both the slot in Form1Controls::pushButtons and the suffix of the object name; the
// geometry is in twips relative to the parent, which is Frame1 when inFrame1 is set and the form
// otherwise.
struct ButtonDesign {
  int number;
  const char16_t* caption;
  int left, top, width, height;
  bool inFrame1;
};

// The numbers 1 to 16 each appear once, so every slot but [0] is filled. Frame1 buttons use
// coordinates inside the frame: button 7 at 240,1260 sits below the term-set row.
constexpr ButtonDesign Buttons[] = {
    {5, u"Help", 120, 120, 7800, 405, false},
    {1, u"Add HTML File(s)", 120, 2290, 3840, 405, false},
    {6, u"Add All HTML File(s) In Folder", 4080, 2290, 3840, 405, false},
    {9, u"Clear List", 120, 2800, 3840, 405, false},
    {10, u"Load Sample/Example Files", 4080, 2800, 3840, 405, false},
    {12, u"+", 5280, 765, 360, 345, true},
    {14, u"-", 5760, 765, 360, 345, true},
    {16, u"Load", 6240, 765, 750, 345, true},
    {15, u"Clr", 7100, 765, 460, 345, true},
    {7, u"Start Searching", 240, 1260, 7320, 405, true},
    {3, u"Open Selected File", 8040, 3940, 3840, 405, false},
    {11, u"Open All Files", 12000, 3940, 3840, 405, false},
    {4, u"Save Results As Text File", 8040, 4450, 3840, 405, false},
    {13, u"Save Results As Excel File", 12000, 4450, 3840, 405, false},
    {8, u"Copy Results To Clipboard", 8040, 4960, 3840, 405, false},
    {2, u"Clear List", 12000, 4960, 3840, 405, false},
};

// The caller passes pixel geometry, already converted through TwipsRect; the parent takes
// ownership of the new control.
template <class Control>
Control* place(QWidget* parent, const QRect& geometry, const QString& objectName) {
  auto* control = new Control(parent);
  control->setGeometry(geometry);
  control->setObjectName(objectName);
  return control;
}

ReportView* reportList(QWidget& form, const QRect& geometry, const QString& name) {
  auto* list = place<ReportView>(&form, geometry, name);
  list->setFont(arialBold(9));
  return list;
}

QRadioButton* option(QWidget* frame, const QRect& geometry, const QString& name, const QString& caption) {
  auto* button = place<QRadioButton>(frame, geometry, name);
  button->setText(caption);
  // Buttons paint with the button colour by default; the design paints options like their frame.
  button->setBackgroundRole(QPalette::Window);
  button->setAutoFillBackground(true);
  return button;
}

// Tab follows the screen: the left column top to bottom, each row left to right, then the right column.
void setTabOrder(const Form1Controls& c) {
  QWidget* const order[] = {c.button(5),  c.ListView1,  c.button(1), c.button(6),  c.button(9),  c.button(10),
                            c.Option3,    c.Text1,      c.Option4,   c.Combo1,     c.button(12), c.button(14),
                            c.button(16), c.button(15), c.button(7), c.Option2,    c.Option1,    c.ListView2,
                            c.button(3),  c.button(11), c.button(4), c.button(13), c.button(8),  c.button(2)};
  // Linking each pair in turn sets the whole order: 24 widgets give 23 links.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}

}  // namespace

Form1Controls BuildForm1Controls(QWidget& form) {
  Form1Controls c;
  // Children that set no font inherit this one, as the options and term box do; buttons override
  // it with 11.25 points.
  form.setFont(arialBold(9));
  form.setAutoFillBackground(true);
  // One white palette serves the form and both frames, so the group boxes do not show the style's
  // own window colour.
  QPalette white = form.palette();
  white.setColor(QPalette::Window, Qt::white);
  form.setPalette(white);

  c.Frame1 = place<QGroupBox>(&form, TwipsRect(120, 3260, 7800, 1875), u"Frame1"_s);
  c.Frame1->setTitle(u"Search Options"_s);
  c.Frame2 = place<QGroupBox>(&form, TwipsRect(120, 5170, 7800, 720), u"Frame2"_s);
  c.Frame2->setTitle(u"Case Options"_s);
  // A fresh style of the current style's name is wrapped in FrameStyle and given the form as
  // parent, so the style is deleted with the form.
  auto* frameStyle = new FrameStyle(QStyleFactory::create(form.style()->name()));
  frameStyle->setParent(&form);
  for (QGroupBox* frame : {c.Frame1, c.Frame2}) {
    frame->setAutoFillBackground(true);
    frame->setPalette(white);
    frame->setStyle(frameStyle);
  }

  for (const ButtonDesign& design : Buttons) {
    QWidget* parent = design.inFrame1 ? static_cast<QWidget*>(c.Frame1) : &form;
    auto* button = place<QPushButton>(parent, TwipsRect(design.left, design.top, design.width, design.height),
                                      u"PushButton"_s + QString::number(design.number));
    button->setText(QString::fromUtf16(design.caption));
    button->setFont(arialBold(11.25));
    button->setAutoDefault(true);  // Enter on the focused button presses it, as Space does
    // Stored by its number, so button(7) finds "Start Searching" whatever its place in the table.
    c.pushButtons[static_cast<std::size_t>(design.number)] = button;
  }

  c.ListView1 = reportList(form, TwipsRect(120, 630, 7800, 1575), u"ListView1"_s);
  c.ListView1->setToolTip(
      u"Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to "
      u"reveal "
      "full names."_s);
  // Its entries are reordered by the window's own rules: the list neither starts a drag of them nor
  // scrolls by itself while a button is held.
  c.ListView1->setDragEnabled(false);
  c.ListView1->setAutoScroll(false);
  c.ListView2 = reportList(form, TwipsRect(8040, 120, 7800, 3720), u"ListView2"_s);
  c.ListView2->setItemDelegate(new SnippetDelegate(c.ListView2));

  c.Option3 = option(c.Frame1, TwipsRect(240, 360, 1695, 255), u"Option3"_s, u"Search for this:"_s);
  c.Text1 = place<QLineEdit>(c.Frame1, TwipsRect(2400, 300, 5160, 345), u"Text1"_s);
  c.Option4 = option(c.Frame1, TwipsRect(240, 810, 2055, 255), u"Option4"_s, u"Search for multiple:"_s);
  c.Combo1 = place<TermSetBox>(c.Frame1, TwipsRect(2400, 765, 2760, 345), u"Combo1"_s);
  c.Option2 = option(c.Frame2, TwipsRect(240, 300, 1365, 285), u"Option2"_s, u"Ignore case"_s);
  c.Option1 = option(c.Frame2, TwipsRect(1800, 300, 1365, 300), u"Option1"_s, u"Match case"_s);
  // The design state is "Ignore case" and "Search for this:"; Form_Load may change both from
  // stored settings.
  c.Option2->setChecked(true);
  c.Option3->setChecked(true);

  c.ProgressBar1 = place<QProgressBar>(&form, TwipsRect(8040, 5480, 7800, 405), u"ProgressBar1"_s);
  // The range lets a percentage keep two decimals: 42.37 percent becomes value 4237.
  c.ProgressBar1->setRange(0, ProgressScale);
  c.ProgressBar1->setValue(0);
  c.ProgressBar1->setTextVisible(true);
  c.ProgressBar1->setAlignment(Qt::AlignCenter);
  // The format holds no placeholder, so the bar shows this caption text in place of a percentage.
  c.ProgressBar1->setFormat(u"Progress Bar"_s);
  setTabOrder(c);
  return c;
}

}  // namespace ferrowend
