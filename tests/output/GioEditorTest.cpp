#include "TempFiles.h"
#include "platform/GioEditor.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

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

// A desktop whose text/plain default records, per start, its arguments into a file of their own. An
// entry taking a list (%F) is started once with every file in order; one taking a single file (%f) once
// per file.
struct ListOrSingle {
  const char* field;
  QList<QList<int>> launches;  // of the three files, by index
};

class GioEditorLaunches : public ::testing::TestWithParam<ListOrSingle> {};

TEST_P(GioEditorLaunches, StartsAnEntryOnceForAListOncePerFileOtherwise) {
  TempFiles desktop;
  const QString starts = desktop.path(u"starts"_s);
  QDir().mkpath(starts);
  const QByteArray record = QFile::encodeName(starts) + "/$$";
  const QString script =
      desktop.write(u"recorder.sh"_s, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + record +
                                          ".part\" && mv \"" + record + ".part\" \"" + record + ".start\"\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  desktop.write(u"data/applications/recorder.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/plain;\nExec=" +
                    QFile::encodeName(script) + " " + GetParam().field + "\n");
  desktop.write(u"config/mimeapps.list"_s, "[Default Applications]\ntext/plain=recorder.desktop\n");
  qputenv("XDG_DATA_HOME", desktop.path(u"data"_s).toUtf8());
  qputenv("XDG_CONFIG_HOME", desktop.path(u"config"_s).toUtf8());
  const QStringList files{desktop.write(u"b notes.txt"_s, "b"), desktop.write(u"a.txt"_s, "a"),
                          desktop.write(u"c; $(x).txt"_s, "c")};

  GioEditor editor;
  const QList<QStringList> launches = editor.launches(files);
  for (const QStringList& launch : launches) {
    EXPECT_EQ(editor.openTogether(launch), QList<LaunchFailure>(launch.size()));
  }
  const qsizetype expected = GetParam().launches.size();
  QDir folder(starts, u"*.start"_s);
  for (int i = 0; i < 100 && folder.entryList().size() < expected; ++i) {
    QThread::msleep(50);
    folder.refresh();
  }
  QList<QStringList> recorded;
  for (const QString& name : folder.entryList()) {
    QFile start(folder.filePath(name));
    EXPECT_TRUE(start.open(QIODevice::ReadOnly));
    recorded.append(QString::fromUtf8(start.readAll()).split(u'\n', Qt::SkipEmptyParts));
  }
  // Separate starts run side by side: their order is the processes', not the editor's.
  std::sort(recorded.begin(), recorded.end());
  QList<QStringList> wanted;
  for (const QList<int>& launch : GetParam().launches) {
    QStringList paths;
    for (int index : launch) paths.append(files[index]);
    wanted.append(paths);
  }
  EXPECT_EQ(launches, wanted);
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(recorded, wanted);
}

INSTANTIATE_TEST_SUITE_P(Entries, GioEditorLaunches,
                         ::testing::Values(ListOrSingle{"%F", {{0, 1, 2}}},
                                           ListOrSingle{"%f", {{0}, {1}, {2}}}),
                         [](const ::testing::TestParamInfo<ListOrSingle>& entry) {
                           return entry.index == 0 ? "List" : "Single";
                         });

}  // namespace
}  // namespace ferrowend
