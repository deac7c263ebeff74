/*
 * Turns a row's Value into what the results list and its tooltip show. Both functions go through
 * walk(), which classifies each character or CR LF pair and says whether the match touches it.
 * SnippetDisplayRuns swaps breaks, tabs and controls for visible marks and groups the text into
 * runs, while SnippetToolTip keeps breaks and tabs as whitespace and puts matched pieces in bold.
 */
#include "results/SnippetDisplay.h"

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

// Control pictures sit at U+2400 plus the control code, so 0x01 maps to U+2401; DEL has U+2421,
// outside that run.
constexpr char16_t ControlPictures = u'\u2400';
constexpr char16_t DeletePicture = u'\u2421';

bool inSpan(qsizetype i, TextSpan span) {
  return i >= span.start && i < span.start + span.length;
}

enum class Shape { Plain, LineBreak, Tab, Control };

// Walks the value a character at a time, a CR LF pair as one line break; tells each step's shape, the
// character and whether the match covers any of it.
template <typename Step>
void walk(QStringView value, TextSpan match, Step step) {
  for (qsizetype i = 0; i < value.size();) {
    const char16_t c = value[i].unicode();
    // A CR directly before LF is one step of width 2, matched if either half is in the span: in
    // "a\r\nb" with match {2, 1} the pair is matched.
    const qsizetype width = c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n' ? 2 : 1;
    Shape shape = Shape::Plain;
    if (c == u'\r' || c == u'\n') {
      shape = Shape::LineBreak;
    } else if (c == u'\t') {
      shape = Shape::Tab;
    } else if (c < 0x20 || c == 0x7F) {
      shape = Shape::Control;
    }
    step(shape, c, inSpan(i, match) || (width == 2 && inSpan(i + 1, match)));
    i += width;
  }
}

QChar controlPicture(char16_t c) {
  return c == 0x7F ? QChar(DeletePicture) : QChar(char16_t(ControlPictures + c));
}

}  // namespace

QList<DisplayRun> SnippetDisplayRuns(QStringView value, TextSpan match) {
  QList<DisplayRun> runs;
  walk(value, match, [&](Shape shape, char16_t c, bool matched) {
    const bool mark = shape != Shape::Plain;
    // A run ends only where matching or marking changes, so neighbouring marks of different kinds
    // share one run.
    if (runs.isEmpty() || runs.back().match != matched || runs.back().mark != mark) {
      runs.append({QString(), matched, mark});
    }
    QString& text = runs.back().text;
    switch (shape) {
      case Shape::Plain:
        text.append(QChar(c));
        break;
      case Shape::LineBreak:
        text.append(QChar(LineBreakMark));
        break;
      case Shape::Tab:
        text.append(QChar(TabMark));
        break;
      case Shape::Control:
        text.append(controlPicture(c));
        break;
    }
  });
  return runs;
}

QString SnippetToolTip(QStringView file, QStringView value, TextSpan match) {
  QString html = u"<qt><p style=\"white-space:pre\">"_s + file.toString().toHtmlEscaped() +
                 u"</p><p style=\"white-space:pre-wrap\">"_s;
  QString piece;
  bool inMatch = false;
  // Each piece is escaped before joining the HTML; a flush before any character adds only an empty
  // piece.
  const auto flush = [&] {
    html += inMatch ? u"<b>"_s + piece.toHtmlEscaped() + u"</b>"_s : piece.toHtmlEscaped();
    piece.clear();
  };
  walk(value, match, [&](Shape shape, char16_t c, bool matched) {
    if (matched != inMatch) {
      flush();
      inMatch = matched;
    }
    // Rich text ends a line at LF only; a tab keeps its own width there.
    if (shape == Shape::LineBreak) {
      piece.append(u'\n');
    } else if (shape == Shape::Control) {
      piece.append(controlPicture(c));
    } else {
      piece.append(QChar(c));
    }
  });
  flush();
  return html + u"</p></qt>"_s;
}

}  // namespace ferrowend
