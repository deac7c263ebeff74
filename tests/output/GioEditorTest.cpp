#include "TempFiles.h"
#include "platform/GioEditor.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::TempFiles;

// A desktop of its own: a text/plain default whose program records its arguments and working folder.
TEST(GioEditor, StartsTheDefaultTextApplicationWithThePathAsOneArgument) {
  TempFiles desktop;
  const QString record = desktop.path(u"recorded"_s);
  const QString script = desktop.write(
      u"recorder.sh"_s, "#!/bin/sh\n{ pwd; echo $#; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                            QFile::encodeName(record) + ".part\" && mv \"" + QFile::encodeName(record) +
                            ".part\" \"" + QFile::encodeName(record) + "\"\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  desktop.write(u"data/applications/recorder.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/plain;\nExec=" +
                    QFile::encodeName(script) + " %f\n");
  desktop.write(u"config/mimeapps.list"_s, "[Default Applications]\ntext/plain=recorder.desktop\n");
  qputenv("XDG_DATA_HOME", desktop.path(u"data"_s).toUtf8());
  qputenv("XDG_CONFIG_HOME", desktop.path(u"config"_s).toUtf8());

  const QString file = desktop.write(u"a folder/my notes; $(echo x).txt"_s, "text");
  GioEditor().open(file);
  for (int i = 0; i < 100 && !QFile::exists(record); ++i) QThread::msleep(50);
  QFile recorded(record);
  ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << "the recorder never ran";
  EXPECT_EQ(QString::fromUtf8(recorded.readAll()), u"/\n1\n"_s + file + u'\n');
}

}  // namespace
}  // namespace ferrowend
