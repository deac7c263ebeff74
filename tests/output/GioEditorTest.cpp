/*
 * Runs the real GioEditor against a throwaway desktop: each test writes a recorder shell script, a
 * desktop entry that runs it, and a mimeapps.list making it the default, then points XDG_DATA_HOME
 * and XDG_CONFIG_HOME at the temporary folder. The recorder writes what it received to a .part
 * file and then renames it, so the polling loops only ever read complete records. The tests check
 * that a path full of shell syntax arrives as one argument, how launches groups files for
 * list-taking (%F) and single-file (%f) entries, and that when the text editor cannot start, the
 * pages' own application starts at most once with every page while ReportingEditor tells each
 * failure.
 */
#include "TempFiles.h"
#include "fakes/FakeServices.h"
#include "platform/GioEditor.h"
#include "platform/OutputFile.h"
#include "platform/ReportingLaunches.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::RecordingMessages;
using testing::TempFiles;

// A desktop of its own: a text/plain default whose program records its arguments and working folder.
TEST(GioEditor, StartsTheDefaultTextApplicationWithThePathAsOneArgument) {
  TempFiles desktop;
  const QString record = desktop.path(u"recorded"_s);
  // The script prints its working folder, its argument count and each argument on its own line,
  // then renames the .part file into place.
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

  // The file name holds a space, a semicolon and $(...), so any shell splitting or substitution
  // would change the recorded count or text.
  const QString file = desktop.write(u"a folder/my notes; $(echo x).txt"_s, "text");
  GioEditor().open(file);
  // The application starts apart from the test, so the record is polled for up to 100 times 50 ms.
  for (int i = 0; i < 100 && !QFile::exists(record); ++i) QThread::msleep(50);
  QFile recorded(record);
  ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << "the recorder never ran";
  // pwd printing "/" shows the program was started in the root folder, and a count of 1 shows the
  // path arrived whole.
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
  // The shell expands $$ to the script's process id, so each start writes a record file of its
  // own.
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
  // The files are listed out of alphabetical order so a launch that sorted them would show in the
  // check of launches below.
  const QStringList files{desktop.write(u"b notes.txt"_s, "b"), desktop.write(u"a.txt"_s, "a"),
                          desktop.write(u"c; $(x).txt"_s, "c")};

  GioEditor editor;
  const QList<QStringList> launches = editor.launches(files);
  for (const QStringList& launch : launches) {
    // openTogether returns one LaunchFailure per file; a list of launch.size() default values
    // means none of them failed.
    EXPECT_EQ(editor.openTogether(launch), QList<LaunchFailure>(launch.size()));
  }
  const qsizetype expected = GetParam().launches.size();
  QDir folder(starts, u"*.start"_s);
  // Waits until as many .start files exist as launches are expected, up to 100 times 50 ms.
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
  // launches must keep the order the files were given; only afterwards is the list sorted to match
  // the records.
  EXPECT_EQ(launches, wanted);
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(recorded, wanted);
}

INSTANTIATE_TEST_SUITE_P(Entries, GioEditorLaunches,
                         ::testing::Values(ListOrSingle{"%F", {{0, 1, 2}}},
                                           ListOrSingle{"%f", {{0}, {1}, {2}}}),
                         [](const ::testing::TestParamInfo<ListOrSingle>& entry) {
                           // Names come from the index because gtest test names may hold only
                           // letters, digits and underscores, and the fields hold a percent sign.
                           return entry.index == 0 ? "List" : "Single";
                         });

// A desktop whose text editor takes a list (%F) but runs in a terminal, and none is on PATH, so it cannot
// start; the pages' own application records, per start, its arguments and the signals it ignores.
struct BrokenEditorCase {
  const char* name;
  const char* pageApplication;  // the text/html default
  int starts;                   // of the recorder, each with every page in order
  bool told;                    // each page named in a message with the editor's reason
};

class BrokenEditor : public ::testing::TestWithParam<BrokenEditorCase> {};

TEST_P(BrokenEditor, FallbackNoLongerStartsTheListTakingApplicationOncePerFileAndAFailureIsTold) {
  TempFiles desktop;
  const QString starts = desktop.path(u"starts"_s);
  QDir().mkpath(starts);
  // This empty folder becomes PATH, so no terminal program can be found for the Terminal=true
  // entry and it cannot start.
  QDir().mkpath(desktop.path(u"no terminal"_s));
  const QByteArray record = QFile::encodeName(starts) + "/$$";
  // The script sets its own PATH so grep and mv still run, and appends its SigIgn line from
  // /proc/self/status after the arguments.
  const QString script =
      desktop.write(u"recorder.sh"_s,
                    "#!/bin/sh\nPATH=/usr/bin:/bin\n{ for a in \"$@\"; do echo \"$a\"; done; grep SigIgn "
                    "/proc/self/status; } > \"" +
                        record + ".part\" && /bin/mv \"" + record + ".part\" \"" + record + ".start\"\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray exec = QFile::encodeName(script) + " %F\n";
  desktop.write(u"data/applications/terminal-editor.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=Terminal Editor\nTerminal=true\n"
                "MimeType=text/plain;text/html;\nExec=" +
                    exec);
  desktop.write(u"data/applications/recorder.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/html;\nExec=" + exec);
  desktop.write(u"config/mimeapps.list"_s,
                "[Default Applications]\ntext/plain=terminal-editor.desktop\n"
                "text/html=" +
                    QByteArray(GetParam().pageApplication) + "\n");
  const QByteArray path = qgetenv("PATH");
  qputenv("XDG_DATA_HOME", desktop.path(u"data"_s).toUtf8());
  qputenv("XDG_CONFIG_HOME", desktop.path(u"config"_s).toUtf8());
  qputenv("PATH", QFile::encodeName(desktop.path(u"no terminal"_s)));
  // The programs ignore these signals; what they start must not.
  ReportFailedWritesAsFailures();
  const QStringList pages{desktop.write(u"b page.html"_s, "b"), desktop.write(u"a.html"_s, "a"),
                          desktop.write(u"c; $(x).html"_s, "c")};

  GioEditor editor;
  RecordingMessages messages;
  ReportingEditor reporting(editor, messages);
  QList<LaunchFailure> failures;
  // Each launch's failures are appended in turn, so failures lines up with pages by index.
  for (const QStringList& launch : reporting.launches(pages)) failures += reporting.openTogether(launch);
  // Signals and PATH are restored before polling, leaving the process as it was for later tests.
  RestoreWriteSignals();
  qputenv("PATH", path);

  QDir folder(starts, u"*.start"_s);
  // Waits for the expected number of starts, up to 40 times 50 ms.
  for (int i = 0; i < 40 && folder.entryList().size() < GetParam().starts; ++i) {
    QThread::msleep(50);
    folder.refresh();
  }
  QThread::msleep(GetParam().starts == 0 ? 500 : 200);  // a start too many would show by now
  folder.refresh();
  ASSERT_EQ(folder.entryList().size(), GetParam().starts);
  for (const QString& name : folder.entryList()) {
    QFile start(folder.filePath(name));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(start.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Each start receives every page in the given order, followed by exactly one SigIgn line.
    EXPECT_EQ(lines.mid(0, pages.size()), pages);
    ASSERT_EQ(lines.size(), pages.size() + 1);
    // The SigIgn line is a name, a tab and a hexadecimal mask in which bit n-1 stands for signal
    // n, so the two bits tested must be clear in the started program.
    const qulonglong ignored = lines.last().section(u'\t', 1).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & ((1ULL << (SIGPIPE - 1)) | (1ULL << (SIGXFSZ - 1))), 0U)
        << lines.last().toStdString();
  }
  ASSERT_EQ(failures.size(), pages.size());
  QStringList told;
  for (qsizetype i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(failures[i].has_value(), GetParam().told);
    // Each failed page expects one message built from NoApplicationMessage with the page and its
    // reason, in page order.
    if (failures[i]) told.append(QString::fromUtf16(NoApplicationMessage).arg(pages[i], *failures[i]));
  }
  EXPECT_EQ(messages.shown, told);
}

INSTANTIATE_TEST_SUITE_P(
    PageApplications, BrokenEditor,
    ::testing::Values(BrokenEditorCase{"OneStartForEveryPage", "recorder.desktop", 1, false},
                      BrokenEditorCase{"NoneStartsAndEachPageIsTold", "terminal-editor.desktop", 0, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ferrowend
