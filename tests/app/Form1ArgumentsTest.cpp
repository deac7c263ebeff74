#include "AsAnotherUser.h"
#include "DragAndDrop.h"
#include "Form1Fixture.h"
#include "app/ProgramArguments.h"

#include <QDir>
#include <QMimeData>

#include <sys/stat.h>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;
using Action = ProgramArguments::Action;

struct ArgumentsCase {
  QList<QByteArray> arguments;
  Action action;
  QStringList paths;  // relative to the working folder
};

class ReadProgramArgumentsTable : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadProgramArgumentsTable, TellsTheActionAndTheAbsolutePaths) {
  const ArgumentsCase& c = GetParam();
  const ProgramArguments read = ReadProgramArguments(c.arguments);
  EXPECT_EQ(read.action, c.action);
  QStringList expected;
  for (const QString& path : c.paths) expected << QDir::currentPath() + u'/' + path;
  EXPECT_EQ(read.paths, expected);
  EXPECT_EQ(read.refusal.isEmpty(), c.action != Action::Refuse) << read.refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadProgramArgumentsTable,
    ::testing::Values(ArgumentsCase{{}, Action::Run, {}},
                      ArgumentsCase{{"a b;$(x)&.html", "site/../c.htm", "./d.htm"},
                                    Action::Run,
                                    {u"a b;$(x)&.html"_s, u"site/../c.htm"_s, u"./d.htm"_s}},
                      ArgumentsCase{{"page.html", "--help"}, Action::Help, {}},
                      ArgumentsCase{{"-h"}, Action::Help, {}},
                      ArgumentsCase{{"--version"}, Action::Version, {}},
                      ArgumentsCase{{"page.html", "--open"}, Action::Refuse, {}},
                      ArgumentsCase{{"-platform", "wayland"}, Action::Refuse, {}},
                      ArgumentsCase{{"--", "--help", "-"}, Action::Run, {u"--help"_s, u"-"_s}}));

TEST(ReadProgramArguments, TheRefusalNamesTheOption) {
  EXPECT_EQ(ReadProgramArguments({"--open"}).refusal,
            u"ferrowend: unknown option '--open'\nTry 'ferrowend --help'.\n"_s);
}

// Paths the search cannot read are noted for the terminal; they are listed all the same.
TEST(GivenPathNote, NamesWhatKeepsAPathFromBeingSearched) {
  testing::TempFiles files;
  const QString page = files.write(u"a b;$(x)&.html"_s, "x");
  const QByteArray pipe = QFile::encodeName(files.path(u"pipe"_s));
  ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
  const QByteArray root = QFile::encodeName(files.root());
  const QByteArray notUtf8 = root + "/caf\xe9.html";
  testing::RawEntries raw(files.root());
  raw.file("caf\xe9.html");

  EXPECT_EQ(GivenPathNote(QFile::encodeName(page)), QString());
  EXPECT_EQ(GivenPathNote(root), QString());
  EXPECT_EQ(GivenPathNote(root + "/missing.html"),
            u"ferrowend: %1/missing.html: No such file or directory"_s.arg(files.root()));
  EXPECT_EQ(
      GivenPathNote(pipe),
      u"ferrowend: %1: not a file or a folder, so it holds no text to search"_s.arg(files.path(u"pipe"_s)));
  EXPECT_TRUE(GivenPathNote(notUtf8).endsWith(u": the name is not UTF-8 and cannot be opened"_s))
      << GivenPathNote(notUtf8).toStdString();
  EXPECT_EQ(ReadProgramArguments({QFile::encodeName(page), pipe, notUtf8}).notes.size(), 2);
}

// Another user's folders, one that may be listed but not entered and one that may not even be listed:
// the first was listed as nothing without a word, the second named and listed as nothing. Each is named
// on standard error and listed as itself, as a drop lists it; the search reports it in its turn.
TEST(ProgramArgumentsAsAnotherUser, AFolderThatCannotBeReadIsNamedAndListedAsItself) {
  const auto user = testing::AsAnotherUser::find();
  if (!user) GTEST_SKIP() << "running as root without setpriv: every folder is readable";
  testing::TempFiles files;
  files.write(u"given/listed only/a.html"_s, "x");
  files.write(u"given/closed/b.html"_s, "x");
  const QString open = files.write(u"given/open/c.html"_s, "x");
  const QString home = files.path(u"home"_s);
  ASSERT_TRUE(QDir().mkpath(home));
  testing::AsAnotherUser::openUp(files.root(), files.path(u"given"_s));
  // The program writes its settings and its list here as the other user.
  QFile::setPermissions(home, testing::AsAnotherUser::Open | QFile::WriteGroup | QFile::WriteOther);
  const QString listedOnly = files.path(u"given/listed only"_s);
  const QString closed = files.path(u"given/closed"_s);
  QFile::setPermissions(listedOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  QFile::setPermissions(closed, {});

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  environment.insert(u"HOME"_s, home);
  environment.insert(u"XDG_CONFIG_HOME"_s, home);
  environment.insert(u"FERROWEND_TEST_WRITE_FILE_LIST"_s, home + u"/listed"_s);
  const auto outcome = user->run(QStringLiteral(FERROWEND_BINARY), {listedOnly, closed, open}, environment);
  QFile::setPermissions(listedOnly, testing::AsAnotherUser::Open);
  QFile::setPermissions(closed, testing::AsAnotherUser::Open);

  EXPECT_EQ(outcome.code, 0) << outcome.err.toStdString();
  const QString err = QString::fromUtf8(outcome.err);
  EXPECT_TRUE(err.contains(u"ferrowend: "_s + listedOnly + u": Permission denied\n"_s)) << err.toStdString();
  EXPECT_TRUE(err.contains(u"ferrowend: "_s + closed + u": Permission denied\n"_s)) << err.toStdString();
  QFile list(home + u"/listed"_s);
  ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << "the program never wrote its file list";
  EXPECT_EQ(QString::fromUtf8(list.readAll()), listedOnly + u'\n' + closed + u'\n' + open + u'\n');
}

class Form1ArgumentsTest : public testing::Form1Fixture {};

// A file manager's "Open With" hands the program what a user could as well have dropped on its list.
TEST_F(Form1ArgumentsTest, StartingWithAPageAndAFolderListsWhatDroppingThemLists) {
  const QString page = files.write(u"loose page.html"_s, "x");
  files.write(u"site/index.html"_s, "x");
  files.write(u"site/notes.txt"_s, "x");
  files.write(u"site/guide/tables.htm"_s, "x");
  const QString folder = files.path(u"site"_s);

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(page), QUrl::fromLocalFile(folder)});
  ASSERT_TRUE(testing::DragAndDrop(start().controls().ListView1->viewport(), data));
  const QStringList dropped = form->fileList().entries();
  ASSERT_EQ(dropped.size(), 4) << dropped.join(u'\n').toStdString();
  ASSERT_EQ(dropped.first(), page);

  form = std::make_unique<Form1>(services());
  form->AddGivenPaths(ReadProgramArguments({QFile::encodeName(page), QFile::encodeName(folder)}).paths);
  EXPECT_EQ(form->fileList().entries(), dropped);
}

// "DIR/lnk/../x.html" once listed DIR/x.html, which does not exist, and "" the working folder's whole
// tree. A path is kept as given, made absolute and nothing else: the system follows the link first.
TEST_F(Form1ArgumentsTest, APathIsKeptAsGivenAndTheEmptyOneIsNotedAndNotListed) {
  const QString page = files.write(u"real/x.html"_s, "x");
  ASSERT_TRUE(QDir().mkpath(files.path(u"real/sub"_s)));
  ASSERT_TRUE(QFile::link(files.path(u"real/sub"_s), files.path(u"lnk"_s)));
  const QString throughLink = files.path(u"lnk/../x.html"_s);

  const ProgramArguments read = ReadProgramArguments({QFile::encodeName(throughLink), "", "/abs//b.html"});
  EXPECT_EQ(read.paths, (QStringList{throughLink, u"/abs//b.html"_s}));
  EXPECT_EQ(read.notes, (QStringList{u"ferrowend: '': No such file or directory"_s,
                                     u"ferrowend: /abs//b.html: No such file or directory"_s}));

  start().AddGivenPaths(read.paths);
  ASSERT_EQ(form->fileList().entries(), read.paths);
  QFile listed(form->fileList().entries().first());
  ASSERT_TRUE(listed.open(QIODevice::ReadOnly)) << listed.errorString().toStdString();
  EXPECT_EQ(QFileInfo(listed).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
}

}  // namespace
}  // namespace ferrowend
