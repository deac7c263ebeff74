#include "MainWindowFixture.h"
#include "results/SnippetDisplay.h"

#include <QAbstractItemView>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

constexpr qsizetype ChunkUnits = 65536;

enum class Encoding { Utf8, Utf16 };

// A page whose one match sits after a line break, `before` characters into the text: "é" filler, then
// "of", the line end and "creating <em>deadlocks</em> and more text é" (so a short page is UTF-8 too).
struct MarkCase {
  const char* name;
  Encoding encoding;
  QString lineEnd;
  qsizetype before;
  QString value;  // the row's Value
};

QByteArray page(const MarkCase& c) {
  const QString text = QString(c.before, u'\u00e9') + u"of"_s + c.lineEnd +
                       u"creating <em>deadlocks</em> and more text \u00e9"_s;
  if (c.encoding == Encoding::Utf8) return text.toUtf8();
  QByteArray bytes("\xff\xfe", 2);
  for (const QChar unit : text)
    bytes.append(static_cast<char>(unit.unicode() & 0xFF)).append(static_cast<char>(unit.unicode() >> 8));
  return bytes;
}

QString shown(const QString& value) {
  QString marked = value;
  return marked.replace(u"\r\n"_s, QString(QChar(LineBreakMark))).replace(u'\n', QChar(LineBreakMark));
}

// A page that keeps the texts drawn on it, in order.
class TextRecorder : public QPaintDevice, private QPaintEngine {
 public:
  TextRecorder() : QPaintEngine(AllFeatures) {}
  QString drawn;

  QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(this); }

 private:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return 4000;
      case PdmHeight:
        return 100;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 1;
    }
  }
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawTextItem(const QPointF&, const QTextItem& text) override { drawn += text.text(); }
  Type type() const override { return User; }
};

// What the results list draws for a cell given room enough for all of it.
QString drawnValue(const QAbstractItemView& view, const QModelIndex& cell) {
  TextRecorder page;
  QPainter painter(&page);
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.rect = QRect(0, 0, 4000, 20);
  view.itemDelegate()->paint(&painter, option, cell);
  return page.drawn;
}

// Each row is searched by the window, then its Value cell painted: the texts drawn hold one mark per
// line break, in UTF-8 and UTF-16 pages, with and without leading "...", and where a chunk ends.
class SnippetMarksTable : public testing::MainWindowFixture,
                          public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SnippetMarksTable, LineBreakDrawsAsItsMarkNotAsALineSeparator) {
  const MarkCase& c = GetParam();
  start();
  form->fileList().append(files.write(u"page.html"_s, page(c)));
  QTest::keyClicks(ui().termBox, u"deadlocks"_s);
  QTest::mouseClick(ui().startStop, Qt::LeftButton);

  ASSERT_EQ(form->results().size(), 1);
  EXPECT_EQ(form->results().value(0).toStdString(), c.value.toStdString());
  EXPECT_EQ(drawnValue(*ui().resultsTable, ui().resultsTable->model()->index(0, 1)).toStdString(),
            shown(c.value).toStdString());
}

const QString LF = u"\n"_s;
const QString CRLF = u"\r\n"_s;

// The match ends where the first chunk ends, so its snippet ends there too.
constexpr qsizetype endsChunk(qsizetype lead) {
  return ChunkUnits - lead - 9;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SnippetMarksTable,
    ::testing::Values(
        MarkCase{"Utf8LfInside", Encoding::Utf8, LF, 1000, u"...f\ncreating <em>deadlocks</em> ..."_s},
        MarkCase{"Utf8CrLfInside", Encoding::Utf8, CRLF, 1000, u"...\r\ncreating <em>deadlocks</em> ..."_s},
        MarkCase{"Utf16LfInside", Encoding::Utf16, LF, 1000, u"...f\ncreating <em>deadlocks</em> ..."_s},
        MarkCase{"Utf16CrLfInside", Encoding::Utf16, CRLF, 1000, u"...\r\ncreating <em>deadlocks</em> ..."_s},
        MarkCase{"Utf8LfSnippetEndsTheChunk", Encoding::Utf8, LF, endsChunk(16),
                 u"...f\ncreating <em>deadlocks..."_s},
        MarkCase{"Utf8CrLfSnippetEndsTheChunk", Encoding::Utf8, CRLF, endsChunk(17),
                 u"...\r\ncreating <em>deadlocks..."_s},
        MarkCase{"Utf16LfSnippetEndsTheChunk", Encoding::Utf16, LF, endsChunk(16),
                 u"...f\ncreating <em>deadlocks..."_s},
        MarkCase{"Utf16CrLfSnippetEndsTheChunk", Encoding::Utf16, CRLF, endsChunk(17),
                 u"...\r\ncreating <em>deadlocks..."_s},
        // The line break opens the second chunk; CR LF split by the border leaves its LF there.
        MarkCase{"Utf8LfOpensTheChunk", Encoding::Utf8, LF, ChunkUnits - 2,
                 u"\ncreating <em>deadlocks</em> a..."_s},
        MarkCase{"Utf8CrLfOpensTheChunk", Encoding::Utf8, CRLF, ChunkUnits - 2,
                 u"...\r\ncreating <em>deadlocks</em> ..."_s},
        MarkCase{"Utf8CrLfSplitByTheBorder", Encoding::Utf8, CRLF, ChunkUnits - 3,
                 u"\ncreating <em>deadlocks</em> a..."_s},
        MarkCase{"Utf16LfOpensTheChunk", Encoding::Utf16, LF, ChunkUnits - 2,
                 u"\ncreating <em>deadlocks</em> a..."_s},
        MarkCase{"Utf16CrLfSplitByTheBorder", Encoding::Utf16, CRLF, ChunkUnits - 3,
                 u"\ncreating <em>deadlocks</em> a..."_s}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ferrowend
