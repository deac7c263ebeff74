/*
 * Puts results on the system clipboard as a lazy QMimeData: the plain text is stored, and the HTML
 * is built by the given callback only when a paste asks for text/html, then kept for later
 * requests. The clipboard takes ownership of the mime data.
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

// Holds the text as UTF-8 and renders the HTML only on request: a million rows as HTML are large, and
// most pastes never ask for them.
class ResultsMimeData : public QMimeData {
 public:
  ResultsMimeData(QByteArray text, std::function<QByteArray()> html)
      : text_(std::move(text)), html_(std::move(html)) {}

  QStringList formats() const override {
    QStringList list{u"text/plain"_s};
    // An empty callback means no HTML form is offered at all.
    if (html_) list << u"text/html"_s;
    return list;
  }
  bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    if (mimeType == u"text/plain"_s) {
      // Converted on each request for callers that want a QString; others get the UTF-8 bytes.
      if (type.id() == QMetaType::QString) return QString::fromUtf8(text_);
      return text_;
    }
    if (mimeType == u"text/html"_s && html_) {
      if (html_cache_.isNull()) html_cache_ = html_();
      if (type.id() == QMetaType::QString) return QString::fromUtf8(html_cache_);
      return html_cache_;
    }
    return {};
  }

 private:
  QByteArray text_;
  std::function<QByteArray()> html_;
  mutable QByteArray html_cache_;
};

}  // namespace

bool QtClipboard::clear() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A missing clipboard is reported as false rather than used.
  if (!clipboard) return false;
  clipboard->clear();
  return true;
}

bool QtClipboard::setText(const QByteArray& utf8Text, std::function<QByteArray()> html) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setMimeData(new ResultsMimeData(utf8Text, std::move(html)));
  return true;
}

}  // namespace ferrowend
